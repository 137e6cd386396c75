// Scenario playback and stop, as the natives see them.
#include "scenarios/playback.h"
#include "menu/page_stack.h"
#include "scenarios/start_reasons.h"
#include "system/harness.h"

#include <string_view>

namespace {

const std::string CHARACTER = "PLAYER_PED_ID";

class PlaybackTest : public SystemTest {
protected:
    void SetUp() override {
        SystemTest::SetUp();
        session("answer PLAYER_PED_ID = 77");
        session("answer GET_ENTITY_COORDS 77 1 = 12.5 -40.25 7");
        session("answer GET_ENTITY_HEADING 77 = 181.5");
        session("answer DOES_ENTITY_EXIST 77 = 1");
    }

    // A start at tick 5000 of the row of `list`, its calls taken.
    static void startAt5000(const ScenarioList& list, std::uint16_t row) {
        session("clock 5000");
        menuState.currentOption = row;
        playSelectedScenario(list);
        calls();
    }

    // The check due at tick 6000: its calls.
    static std::vector<std::string> checkAt6000() {
        session("clock 6000");
        checkScenarioStarted();
        return calls();
    }
};

std::vector<std::string> playCalls(const std::string& name, int skipEntryAnimation) {
    return {
        CHARACTER,
        "GET_ENTITY_COORDS 77 1",
        CHARACTER,
        "GET_ENTITY_HEADING 77",
        CHARACTER,
        "DOES_ENTITY_EXIST 77",
        CHARACTER,
        "CLEAR_PED_TASKS 77",
        CHARACTER,
        "TASK_START_SCENARIO_AT_POSITION 77 \"" + name + "\" 12.5 -40.25 7 181.5 0 0 " +
            std::to_string(skipEntryAnimation),
        "BEGIN_TEXT_COMMAND_PRINT \"STRING\"",
        "ADD_TEXT_COMPONENT_SUBSTRING_PLAYER_NAME \"Playing scenario: ~b~" + name + "\"",
        "END_TEXT_COMMAND_PRINT 3000 1",
    };
}

struct RowCase {
    const ScenarioList* list;
    std::uint16_t row;
    const char* name;
};

const RowCase ROW_CASES[] = {
    {&allScenarios, 1, "BBQ_REGISTERED"},
    {&allScenarios, 457, "WORLD_WHALE_SWIM"},
    {&humanScenarios, 111, "EAR_TO_TEXT_FAT"},
    {&humanScenarios, 52, "WORLD_HUMAN_STAND_IMPATIENT"},
    {&humanScenarios, 98, "PROP_HUMAN_STAND_IMPATIENT"},
    {&animalScenarios, 36, "PROP_BIRD_TELEGRAPH_POLE"},
};

TEST_F(PlaybackTest, PlaysTheRowsScenarioWhereTheCharacterStands) {
    for (const RowCase& c : ROW_CASES) {
        SCOPED_TRACE(c.name);
        menuState.currentOption = c.row;
        playSelectedScenario(*c.list);
        EXPECT_TRUE(callsMatch(calls(), playCalls(c.name, 1)));
    }
}

TEST_F(PlaybackTest, WithTheEntryAnimationTheLastArgumentIsZero) {
    menuState.playEnterAnim = true;
    menuState.currentOption = 1;
    playSelectedScenario(humanScenarios);
    EXPECT_TRUE(callsMatch(calls(), playCalls("WORLD_HUMAN_AA_COFFEE", 0)));
}

TEST_F(PlaybackTest, ACharacterThatFailsTheTestIsLeftAlone) {
    session("answer DOES_ENTITY_EXIST 77 = 0");
    menuState.currentOption = 3;
    playSelectedScenario(animalScenarios);
    // Position, heading and the test, then nothing: no clear, no start, no message.
    const std::vector<std::string> played = playCalls("WORLD_CAT_SLEEPING_LEDGE", 1);
    EXPECT_TRUE(callsMatch(calls(), {played.begin(), played.begin() + 6}));
}

TEST_F(PlaybackTest, ARowOutsideTheListPlaysNothing) {
    const std::uint16_t rows[] = {0, 37, 65535};
    for (std::uint16_t row : rows) {
        menuState.currentOption = row;
        playSelectedScenario(animalScenarios);
        EXPECT_TRUE(calls().empty()) << row;
    }
}

TEST_F(PlaybackTest, StopEndsARunningScenarioSilently) {
    session("answer IS_PED_USING_ANY_SCENARIO 77 = 1");
    stopScenario();
    EXPECT_TRUE(callsMatch(calls(), {
                                        CHARACTER,
                                        "IS_PED_USING_ANY_SCENARIO 77",
                                        CHARACTER,
                                        "CLEAR_PED_TASKS 77",
                                    }));
}

TEST_F(PlaybackTest, StopWithoutAScenarioShowsTheErrorOnly) {
    stopScenario();
    EXPECT_TRUE(callsMatch(
        calls(),
        {
            CHARACTER,
            "IS_PED_USING_ANY_SCENARIO 77",
            "BEGIN_TEXT_COMMAND_PRINT \"STRING\"",
            "ADD_TEXT_COMPONENT_SUBSTRING_PLAYER_NAME \"~r~Error: ~s~You are not using any "
            "Scenario\"",
            "END_TEXT_COMMAND_PRINT 3000 1",
        }));
}

// The row of `name` in `list`, as the menu counts; 0 when it has none.
std::uint16_t rowOf(const ScenarioList& list, std::string_view name) {
    for (std::uint16_t n = 1; n <= list.length; ++n) {
        if (list.entries[n - 1].scenarioName == name) return n;
    }
    return 0;
}

const std::string DID_NOT_START =
    "ADD_TEXT_COMPONENT_SUBSTRING_PLAYER_NAME \"~r~Did not start: ~s~";

// The check a second after a start: nothing at all before it is due, and
// when due, the character's test and, for a character in no scenario, the
// message with the whole name and reason, though it is the longest of all.
TEST_F(PlaybackTest, TheStartIsCheckedOnceASecondLaterWithTheWholeMessage) {
    const std::string longest = "PROP_HUMAN_SEAT_BUS_STOP_WAIT_MALE_LEFT_ELBOW_ON_KNEE";
    const std::uint16_t row = rowOf(allScenarios, longest);
    ASSERT_NE(row, 0);
    session("clock 5000");
    menuState.currentOption = row;
    playSelectedScenario(allScenarios);
    calls();
    session("clock 5999");
    checkScenarioStarted();
    EXPECT_TRUE(calls().empty()) << "not due yet";
    session("clock 6000");
    checkScenarioStarted();
    const std::string message =
        "~r~Did not start: ~s~" + longest + " (an animation of PROP_HUMAN_SEAT_BUS_STOP_WAIT)";
    EXPECT_EQ(message.size() + 1, DID_NOT_START_CAPACITY) << "the longest message of all";
    EXPECT_TRUE(
        callsMatch(calls(), {
                                CHARACTER,
                                "IS_PED_USING_ANY_SCENARIO 77",
                                "BEGIN_TEXT_COMMAND_PRINT \"STRING\"",
                                "ADD_TEXT_COMPONENT_SUBSTRING_PLAYER_NAME \"" + message + "\"",
                                "END_TEXT_COMMAND_PRINT 3000 1",
                            }));
    checkScenarioStarted();
    EXPECT_TRUE(calls().empty()) << "once";
}

// "Did not start" says why where the game's data knows: one name of each
// reason, and names the data says play, or knows no reason for, without one.
TEST_F(PlaybackTest, ANameThatDidNotStartIsGivenTheReasonTheGamesDataKnows) {
    struct Case {
        const ScenarioList* list;
        const char* name;
        bool playEnterAnim;
        const char* reason;  // after the name; empty: none
    };
    const Case cases[] = {
        {&allScenarios, "WORLD_VEHICLE_AMBULANCE", false, " (needs a vehicle)"},
        {&allScenarios, "WORLD_VEHICLE_AMBULANCE", true, " (needs a vehicle)"},
        {&animalScenarios, "WORLD_BOAR_GRAZING", false, " (an animal's scenario)"},
        {&allScenarios, "WORLD_DOLPHIN_SWIM", false, " (an animal's scenario)"},
        {&allScenarios, "WORLD_HUMAN_SMOKING_MALE_A", false,
         " (an animation of WORLD_HUMAN_SMOKING)"},
        {&allScenarios, "WORLD_HUMAN_STAND_MOBILE_CALL_MALE", true,
         " (an animation of WORLD_HUMAN_STAND_MOBILE)"},
        {&allScenarios, "PROP_HUMAN_SEAT_BENCH_ALL", false, " (a group of scenarios)"},
        {&allScenarios, "BBQ_REGISTERED", true, " (an effect, not a scenario)"},
        {&humanScenarios, "WORLD_HUMAN_AA_COFFEE", true,
         " (no entry animation: turn Play enter anim off)"},
        {&animalScenarios, "WORLD_CAT_SLEEPING_LEDGE", true,
         " (no entry animation: turn Play enter anim off)"},
        {&animalScenarios, "WORLD_BOAR_GRAZING", true, " (an animal's scenario)"},
        {&humanScenarios, "WORLD_HUMAN_AA_COFFEE", false, ""},
        {&humanScenarios, "WORLD_HUMAN_SMOKING", true, ""},
        {&humanScenarios, "WORLD_HUMAN_STAND_IMPATIENT", false, ""},
        {&humanScenarios, "CODE_HUMAN_PARK_CAR", false, ""},
        {&allScenarios, "CODE_HUMAN_COWER_STAND", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.playEnterAnim ? " with" : " without") +
                     " its entry animation");
        const std::uint16_t row = rowOf(*c.list, c.name);
        ASSERT_NE(row, 0);
        menuState.playEnterAnim = c.playEnterAnim;
        startAt5000(*c.list, row);
        const std::vector<std::string> checked = checkAt6000();
        ASSERT_EQ(checked.size(), 5u);
        EXPECT_EQ(checked[3], DID_NOT_START + c.name + c.reason + "\"");
    }
}

// The reason follows how the name was started, not the toggle at the check.
TEST_F(PlaybackTest, TheReasonFollowsTheEntryAnimationOfTheStart) {
    for (const bool atStart : {true, false}) {
        menuState.playEnterAnim = atStart;
        startAt5000(humanScenarios, 1);
        menuState.playEnterAnim = !atStart;
        const std::vector<std::string> checked = checkAt6000();
        ASSERT_EQ(checked.size(), 5u);
        EXPECT_EQ(checked[3],
                  DID_NOT_START + "WORLD_HUMAN_AA_COFFEE" +
                      (atStart ? " (no entry animation: turn Play enter anim off)" : "") + "\"");
    }
}

TEST_F(PlaybackTest, APlayThatStartsNothingLeavesThePendingCheck) {
    session("clock 5000");
    menuState.currentOption = 1;
    playSelectedScenario(humanScenarios);
    session("answer DOES_ENTITY_EXIST 77 = 0");
    session("clock 5500");
    menuState.currentOption = 2;
    playSelectedScenario(humanScenarios);
    calls();
    session("clock 6000");
    checkScenarioStarted();
    const std::vector<std::string> checked = calls();
    ASSERT_EQ(checked.size(), 5u);
    EXPECT_EQ(checked[3], DID_NOT_START + "WORLD_HUMAN_AA_COFFEE\"");
}

}  // namespace

// Scenario playback and stop, as the natives see them.
#include "scenarios/playback.h"
#include "menu/page_stack.h"
#include "system/harness.h"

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

// The check a second after a start: nothing at all before it is due, and
// when due, the character's test and, for a character in no scenario, the
// message with the whole name, however long.
TEST_F(PlaybackTest, TheStartIsCheckedOnceASecondLaterWithTheWholeName) {
    const std::string longest = "PROP_HUMAN_SEAT_BUS_STOP_WAIT_MALE_LEFT_ELBOW_ON_KNEE";
    std::uint16_t row = 0;
    for (std::uint16_t n = 1; n <= allScenarios.length; ++n) {
        if (allScenarios.entries[n - 1].scenarioName == longest) row = n;
    }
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
    EXPECT_TRUE(callsMatch(calls(), {
                                        CHARACTER,
                                        "IS_PED_USING_ANY_SCENARIO 77",
                                        "BEGIN_TEXT_COMMAND_PRINT \"STRING\"",
                                        "ADD_TEXT_COMPONENT_SUBSTRING_PLAYER_NAME \"~r~Did not "
                                        "start: ~s~" +
                                            longest + "\"",
                                        "END_TEXT_COMMAND_PRINT 3000 1",
                                    }));
    checkScenarioStarted();
    EXPECT_TRUE(calls().empty()) << "once";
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
    EXPECT_EQ(checked[3],
              "ADD_TEXT_COMPONENT_SUBSTRING_PLAYER_NAME \"~r~Did not start: "
              "~s~WORLD_HUMAN_AA_COFFEE\"");
}

}  // namespace

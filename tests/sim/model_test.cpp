// The game model: off unless a session turns it on, the character and its
// scenario as the task natives leave it, the menu's texture dictionary a
// frame after its request, and the session's answers over all of it.
#include "sim/model/model.h"
#include "test_support.h"

#include "host/native_list.h"

#include <bit>
#include <cstring>

namespace {

using native::Id;
using simtest::callNative;
using simtest::floatSlot;
using simtest::HostTest;
using simtest::textSlot;

std::uint64_t hashOf(Id id) { return native::signature(id).hash; }

std::uint32_t ask(Id id, std::initializer_list<std::uint64_t> arguments = {}) {
    return static_cast<std::uint32_t>(callNative(hashOf(id), arguments)[0]);
}

float floatOf(std::uint64_t slot) { return std::bit_cast<float>(static_cast<std::uint32_t>(slot)); }

void startScenario(std::uint64_t ped, const char* name, float x, std::uint64_t withoutEntry) {
    callNative(hashOf(Id::TASK_START_SCENARIO_AT_POSITION),
               {ped, textSlot(name), floatSlot(x), floatSlot(2.5f), floatSlot(3.0f),
                floatSlot(90.0f), 0, 0, withoutEntry});
}

std::string answerLine(const char* command, Id id, const std::string& rest) {
    return std::string(command) + " " + support::hashText(id) + " " + rest;
}

using ModelTest = HostTest;

TEST_F(ModelTest, IsOffUntilTurnedOnAndOffAgainAfterAReset) {
    EXPECT_EQ(ask(Id::PLAYER_PED_ID), 0u);
    run("model on");
    const std::uint32_t ped = ask(Id::PLAYER_PED_ID);
    EXPECT_NE(ped, 0u);
    EXPECT_EQ(ask(Id::DOES_ENTITY_EXIST, {ped}), 1u);
    run("model off");
    EXPECT_EQ(ask(Id::PLAYER_PED_ID), 0u);
    run("model on");
    ASSERT_EQ(sim::reset(), "");
    EXPECT_FALSE(sim::model::enabled());
    EXPECT_EQ(ask(Id::PLAYER_PED_ID), 0u);
}

TEST_F(ModelTest, ThePlayersCharacterStandsSomewhereAndNoOtherExists) {
    run("model on");
    const std::uint32_t ped = ask(Id::PLAYER_PED_ID);
    EXPECT_EQ(ask(Id::DOES_ENTITY_EXIST, {ped + 1}), 0u);
    const std::uint64_t* at = callNative(hashOf(Id::GET_ENTITY_COORDS), {ped, 1});
    const float x = floatOf(at[0]), y = floatOf(at[1]), z = floatOf(at[2]);
    EXPECT_TRUE(x != 0.0f || y != 0.0f || z != 0.0f);
    const float heading = floatOf(callNative(hashOf(Id::GET_ENTITY_HEADING), {ped})[0]);
    EXPECT_GE(heading, 0.0f);
    EXPECT_LT(heading, 360.0f);
    const auto* version = reinterpret_cast<const char*>(
        static_cast<std::uintptr_t>(callNative(hashOf(Id::GET_ONLINE_VERSION))[0]));
    ASSERT_NE(version, nullptr);
    // The online version, a short number such as "1.70", not a build's
    // "1.0.3411.0".
    const std::string text = version;
    const std::size_t dot = text.find('.');
    ASSERT_NE(dot, std::string::npos) << text;
    EXPECT_EQ(text.find('.', dot + 1), std::string::npos) << text;
    EXPECT_GT(dot, 0u) << text;
    EXPECT_LT(dot + 1, text.size()) << text;
    EXPECT_EQ(text.find_first_not_of("0123456789."), std::string::npos) << text;
}

TEST_F(ModelTest, TheCharacterPlaysAScenarioUntilItsTasksAreCleared) {
    run("model on");
    const std::uint32_t ped = ask(Id::PLAYER_PED_ID);
    EXPECT_EQ(sim::model::caption(), "idle");
    EXPECT_EQ(ask(Id::IS_PED_USING_ANY_SCENARIO, {ped}), 0u);

    startScenario(ped + 1, "WORLD_HUMAN_SMOKING", 1.0f, 1);
    EXPECT_EQ(sim::model::caption(), "idle") << "another character's task";

    startScenario(ped, "WORLD_HUMAN_SMOKING", 7.5f, 1);
    EXPECT_EQ(ask(Id::IS_PED_USING_ANY_SCENARIO, {ped}), 1u);
    EXPECT_EQ(ask(Id::IS_PED_USING_ANY_SCENARIO, {ped + 1}), 0u);
    EXPECT_EQ(sim::model::caption(), "WORLD_HUMAN_SMOKING");
    EXPECT_EQ(floatOf(callNative(hashOf(Id::GET_ENTITY_COORDS), {ped, 1})[0]), 7.5f);
    EXPECT_EQ(floatOf(callNative(hashOf(Id::GET_ENTITY_HEADING), {ped})[0]), 90.0f);

    // The ninth argument 0 asks for the entry animation.
    startScenario(ped, "PROP_HUMAN_SEAT_BENCH", 1.0f, 0);
    EXPECT_EQ(sim::model::caption(), "PROP_HUMAN_SEAT_BENCH (entry animation)");

    callNative(hashOf(Id::CLEAR_PED_TASKS), {ped + 1});
    EXPECT_EQ(ask(Id::IS_PED_USING_ANY_SCENARIO, {ped}), 1u);
    callNative(hashOf(Id::CLEAR_PED_TASKS), {ped});
    EXPECT_EQ(ask(Id::IS_PED_USING_ANY_SCENARIO, {ped}), 0u);
    EXPECT_EQ(sim::model::caption(), "idle");
}

TEST_F(ModelTest, TheMenusTexturesLoadTheFrameAfterTheirFirstRequest) {
    run("model on");
    const Id loaded = Id::HAS_STREAMED_TEXTURE_DICT_LOADED;
    const Id request = Id::REQUEST_STREAMED_TEXTURE_DICT;
    run("frame");
    EXPECT_EQ(ask(loaded, {textSlot("CommonMenu")}), 0u) << "not requested yet";
    ask(request, {textSlot("CommonMenu"), 1});
    ask(request, {textSlot("OtherDictionary"), 1});
    EXPECT_EQ(ask(loaded, {textSlot("CommonMenu")}), 0u) << "in the frame of the request";
    run("frame");
    // A later request does not put the loading off.
    ask(request, {textSlot("CommonMenu"), 1});
    EXPECT_EQ(ask(loaded, {textSlot("CommonMenu")}), 1u);
    run("frame 5");
    EXPECT_EQ(ask(loaded, {textSlot("CommonMenu")}), 1u);
    EXPECT_EQ(ask(loaded, {textSlot("OtherDictionary")}), 0u) << "the game has no such dictionary";
}

TEST_F(ModelTest, TheSessionsAnswersAndPulsesWinOverTheModel) {
    run("model on");
    const std::uint32_t ped = ask(Id::PLAYER_PED_ID);
    startScenario(ped, "WORLD_HUMAN_SMOKING", 1.0f, 1);
    run(answerLine("pulse", Id::IS_PED_USING_ANY_SCENARIO, "* = 0"));
    EXPECT_EQ(ask(Id::IS_PED_USING_ANY_SCENARIO, {ped}), 0u);
    run("frame");
    EXPECT_EQ(ask(Id::IS_PED_USING_ANY_SCENARIO, {ped}), 1u) << "the pulse is over";

    run(answerLine("answer", Id::PLAYER_PED_ID, "= 77"));
    EXPECT_EQ(ask(Id::PLAYER_PED_ID), 77u);
    EXPECT_EQ(ask(Id::DOES_ENTITY_EXIST, {77}), 0u) << "the model knows only its own character";

    // A task still changes the world when a session answer stands for the test.
    run(answerLine("answer", Id::IS_PED_USING_ANY_SCENARIO, "* = 1"));
    callNative(hashOf(Id::CLEAR_PED_TASKS), {ped});
    EXPECT_EQ(ask(Id::IS_PED_USING_ANY_SCENARIO, {ped}), 1u);
    EXPECT_EQ(sim::model::caption(), "idle");
}

// What the game's scenario table says of a name decides whether the
// character plays it, with its entry animation or without; when it does
// not, it stands as it was, and the caption says why.
TEST_F(ModelTest, TheCharacterPlaysOnlyWhatTheScenarioTableLetsItPlay) {
    using sim::model::Character;
    constexpr bool ENTRY = true, NO_ENTRY = false;
    struct Case {
        const char* name;
        Character character;
        bool entryAnimation;  // asked for: the ninth argument 0
        const char* why;      // empty: it plays
    };
    const Case cases[] = {
        {"WORLD_HUMAN_SMOKING", Character::Human, NO_ENTRY, ""},
        {"WORLD_HUMAN_SMOKING", Character::Human, ENTRY, ""},
        {"PROP_HUMAN_SEAT_BENCH", Character::Human, NO_ENTRY, ""},
        {"WORLD_HUMAN_AA_COFFEE", Character::Human, NO_ENTRY, ""},
        {"WORLD_HUMAN_AA_COFFEE", Character::Human, ENTRY, "no entry animation"},
        {"WORLD_VEHICLE_POLICE_CAR", Character::Human, NO_ENTRY, "needs a vehicle"},
        {"WORLD_VEHICLE_POLICE_CAR", Character::Human, ENTRY, "needs a vehicle"},
        {"WORLD_VEHICLE_POLICE", Character::Human, NO_ENTRY,
         "an animation of WORLD_VEHICLE_POLICE_CAR, not a scenario"},
        {"WORLD_HUMAN_SMOKING_MALE_A", Character::Human, NO_ENTRY,
         "an animation of WORLD_HUMAN_SMOKING, not a scenario"},
        {"WORLD_HUMAN_STAND_MOBILE_CALL_MALE", Character::Human, NO_ENTRY,
         "an animation of WORLD_HUMAN_STAND_MOBILE or WORLD_HUMAN_STAND_MOBILE_UPRIGHT, not a "
         "scenario"},
        {"WORLD_DOG_SITTING_SMALL", Character::Human, NO_ENTRY, "an animal's scenario"},
        {"WORLD_DOLPHIN_SWIM", Character::Human, NO_ENTRY, "an animal's scenario"},
        {"WORLD_CAT_SLEEPING_LEDGE", Character::Human, ENTRY, "no entry animation"},
        {"BBQ_REGISTERED", Character::Human, NO_ENTRY, "a particle effect, not a scenario"},
        {"PROP_HUMAN_SEAT_BENCH_ALL", Character::Human, ENTRY,
         "a group of scenarios, not a scenario"},
        {"CODE_HUMAN_COWER_STAND", Character::Human, NO_ENTRY, "not a scenario type"},
        {"WORLD_HUMAN_JOG", Character::Human, NO_ENTRY, "moves the character"},
        {"CODE_HUMAN_PARK_CAR", Character::Human, NO_ENTRY, "has no animation"},
        {"PROP_HUMAN_SEAT_SEWING", Character::Human, NO_ENTRY, "for female characters only"},
        {"WORLD_HUMAN_SUPERHERO", Character::Human, NO_ENTRY, "needs a model the player never has"},
        {"PROP_HUMAN_SEAT_CHAIR_MP_PLAYER", Character::Human, NO_ENTRY,
         "not for the story character"},
        {"WORLD_HUMAN_NO_SUCH_THING", Character::Human, NO_ENTRY, "not a scenario of the game"},
        {"WORLD_DOG_SITTING_SMALL", Character::Animal, NO_ENTRY, ""},
        {"WORLD_DOG_SITTING_SMALL", Character::Animal, ENTRY, ""},
        {"WORLD_CROW_FEEDING", Character::Animal, NO_ENTRY, ""},
        {"WORLD_CAT_SLEEPING_LEDGE", Character::Animal, NO_ENTRY, ""},
        {"WORLD_CAT_SLEEPING_LEDGE", Character::Animal, ENTRY, "no entry animation"},
        {"PROP_BIRD_TELEGRAPH_POLE", Character::Animal, NO_ENTRY,
         "an animal's scenario with no animation"},
        {"WORLD_FISH_IDLE", Character::Animal, NO_ENTRY, "an animal's scenario with no animation"},
        {"WORLD_SHARK_SWIM", Character::Animal, NO_ENTRY, "an animal's scenario with no animation"},
        {"WORLD_DOLPHIN_SWIM", Character::Animal, NO_ENTRY,
         "an animal's scenario that moves the character"},
        {"WORLD_FISH_FLEE", Character::Animal, NO_ENTRY,
         "an animal's scenario that moves the character"},
        {"WORLD_HUMAN_SMOKING", Character::Animal, NO_ENTRY, "not an animal's scenario"},
        {"WORLD_VEHICLE_POLICE_CAR", Character::Animal, NO_ENTRY, "needs a vehicle"},
        {"WORLD_HUMAN_SMOKING_MALE_A", Character::Animal, NO_ENTRY,
         "an animation of WORLD_HUMAN_SMOKING, not a scenario"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.entryAnimation ? " with" : " without") +
                     " its entry animation");
        ASSERT_EQ(sim::reset(), "");
        run(c.character == Character::Animal ? "model animal" : "model human");
        EXPECT_TRUE(sim::model::enabled());
        const std::uint32_t ped = ask(Id::PLAYER_PED_ID);
        startScenario(ped, c.name, 7.5f, c.entryAnimation ? 0 : 1);
        const bool plays = *c.why == '\0';
        EXPECT_EQ(sim::model::whyNotPlayed(c.name, c.character, c.entryAnimation), c.why);
        EXPECT_EQ(ask(Id::IS_PED_USING_ANY_SCENARIO, {ped}), plays ? 1u : 0u);
        const std::string played =
            std::string(c.name) + (c.entryAnimation ? " (entry animation)" : "");
        EXPECT_EQ(sim::model::caption(), plays ? played : std::string(c.name) + ": " + c.why);
        const float x = floatOf(callNative(hashOf(Id::GET_ENTITY_COORDS), {ped, 1})[0]);
        EXPECT_EQ(x == 7.5f, plays) << "a refused start does not move the character";
    }
}

TEST_F(ModelTest, ARefusedStartLeavesTheCharacterAsItWasUntilTheNextStartOrClear) {
    run("model on");
    const std::uint32_t ped = ask(Id::PLAYER_PED_ID);
    startScenario(ped, "WORLD_HUMAN_SMOKING", 1.0f, 1);
    startScenario(ped, "WORLD_VEHICLE_POLICE_CAR", 2.0f, 1);
    EXPECT_EQ(ask(Id::IS_PED_USING_ANY_SCENARIO, {ped}), 1u) << "still smoking";
    EXPECT_EQ(sim::model::caption(), "WORLD_VEHICLE_POLICE_CAR: needs a vehicle");
    startScenario(ped, "PROP_HUMAN_SEAT_BENCH", 1.0f, 1);
    EXPECT_EQ(sim::model::caption(), "PROP_HUMAN_SEAT_BENCH");
    startScenario(ped, "WORLD_DOG_SITTING_SMALL", 1.0f, 1);
    callNative(hashOf(Id::CLEAR_PED_TASKS), {ped});
    EXPECT_EQ(sim::model::caption(), "idle");

    // The character's kind lasts until a reset, which makes it a human again.
    run("model animal");
    run("model off");
    run("model on");
    EXPECT_EQ(sim::model::character(), sim::model::Character::Animal);
    ASSERT_EQ(sim::reset(), "");
    EXPECT_EQ(sim::model::character(), sim::model::Character::Human);
}

}  // namespace

void displayKeyboard(const char* title, const char* text, std::uint64_t maxLength) {
    callNative(hashOf(Id::DISPLAY_ONSCREEN_KEYBOARD),
               {0, textSlot(title), textSlot(""), textSlot(text), textSlot(""), textSlot(""),
                textSlot(""), maxLength});
}

const char* keyboardResult() {
    return reinterpret_cast<const char*>(
        static_cast<std::uintptr_t>(callNative(hashOf(Id::GET_ONSCREEN_KEYBOARD_RESULT), {})[0]));
}

// Editing until typed into or cancelled; done or cancelled answered once, the
// result only in the frame of the update that answered done; then inactive.
TEST_F(ModelTest, TheKeyboardAnswersEditingThenDoneOrCancelledOnce) {
    run("model on");
    EXPECT_EQ(ask(Id::UPDATE_ONSCREEN_KEYBOARD), 3u) << "no keyboard yet";
    EXPECT_FALSE(sim::model::finishKeyboard("x"));
    displayKeyboard("FMMC_KEY_TIP8", "seat", 6);
    ASSERT_TRUE(sim::model::keyboard());
    EXPECT_EQ(sim::model::keyboard()->title, "Enter Message");
    EXPECT_EQ(sim::model::keyboard()->text, "seat");
    EXPECT_EQ(ask(Id::UPDATE_ONSCREEN_KEYBOARD), 0u);
    EXPECT_EQ(keyboardResult(), nullptr) << "no result while editing";
    EXPECT_TRUE(sim::model::typeIntoKeyboard('s'));
    EXPECT_TRUE(sim::model::typeIntoKeyboard('!'));
    EXPECT_FALSE(sim::model::typeIntoKeyboard('?')) << "six characters at most";
    EXPECT_TRUE(sim::model::eraseFromKeyboard());
    EXPECT_EQ(sim::model::keyboard()->text, "seats");
    EXPECT_TRUE(sim::model::finishKeyboard("bench and more"));
    EXPECT_FALSE(sim::model::cancelKeyboard()) << "already done";
    run("frame");
    EXPECT_EQ(ask(Id::UPDATE_ONSCREEN_KEYBOARD), 1u);
    ASSERT_NE(keyboardResult(), nullptr);
    EXPECT_STREQ(keyboardResult(), "bench ") << "cut to what the keyboard takes";
    EXPECT_FALSE(sim::model::keyboard());
    EXPECT_EQ(ask(Id::UPDATE_ONSCREEN_KEYBOARD), 3u);
    run("frame");
    EXPECT_EQ(keyboardResult(), nullptr) << "a later frame has no result";

    displayKeyboard("OTHER_LABEL", nullptr, 60);
    EXPECT_EQ(sim::model::keyboard()->title, "OTHER_LABEL");
    EXPECT_EQ(sim::model::keyboard()->text, "");
    EXPECT_TRUE(sim::model::cancelKeyboard());
    EXPECT_FALSE(sim::model::typeIntoKeyboard('a'));
    EXPECT_EQ(ask(Id::UPDATE_ONSCREEN_KEYBOARD), 2u);
    EXPECT_EQ(keyboardResult(), nullptr);
    EXPECT_EQ(ask(Id::UPDATE_ONSCREEN_KEYBOARD), 3u);
}

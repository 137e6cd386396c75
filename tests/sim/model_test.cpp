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
    // The system shows at most 17 characters of it.
    EXPECT_GT(std::strlen(version), 0u);
    EXPECT_LE(std::strlen(version), 17u);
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

}  // namespace

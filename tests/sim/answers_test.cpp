// Answers to natives: matching with `*`, the most specific and the latest
// answer, pulses for one frame, and each result type in the result area.
#include "test_support.h"

#include <bit>
#include <cstring>

namespace {

using simtest::callNative;
using simtest::HostTest;
using simtest::textSlot;

using native::Id;

std::uint64_t pressed(std::uint64_t group, std::uint64_t control) {
    return callNative(Id::IS_CONTROL_JUST_PRESSED, {group, control})[0];
}

using AnswerTest = HostTest;

TEST_F(AnswerTest, AnUnansweredNativeFindsItsResultAreaAllZero) {
    run("answer GET_ENTITY_COORDS * * = 1 2 3");
    callNative(Id::GET_ENTITY_COORDS, {1, 1});
    const std::uint64_t* area = callNative(Id::DRAW_RECT, {0, 0, 0, 0, 0, 0, 0, 0, 0});
    for (int slot = 0; slot < 8; ++slot) EXPECT_EQ(area[slot], 0u) << "slot " << slot;
    EXPECT_EQ(pressed(2, 206), 0u);
}

TEST_F(AnswerTest, AnswersOnlyCallsWhoseArgumentsMatch) {
    run("answer IS_CONTROL_JUST_PRESSED 2 206 = 1");
    EXPECT_EQ(pressed(2, 206), 1u);
    EXPECT_EQ(pressed(2, 207), 0u);
    EXPECT_EQ(pressed(0, 206), 0u);
    // Arguments compare as 32-bit values, however they were written.
    run("answer IS_CONTROL_JUST_PRESSED 0xFFFFFFFF * = 4");
    EXPECT_EQ(pressed(0xFFFFFFFFULL, 5), 4u);
    // A call with another number of arguments is another call.
    EXPECT_EQ(callNative(Id::IS_CONTROL_JUST_PRESSED, {2, 206, 0})[0], 0u);
}

TEST_F(AnswerTest, TheMostSpecificMatchingAnswerWinsWhateverTheOrder) {
    const std::vector<const char*> answers = {
        "answer IS_CONTROL_JUST_PRESSED * * = 1",
        "answer IS_CONTROL_JUST_PRESSED 2 * = 2",
        "answer IS_CONTROL_JUST_PRESSED 2 206 = 3",
    };
    for (const bool reversed : {false, true}) {
        ASSERT_EQ(sim::reset(), "");
        for (std::size_t i = 0; i < answers.size(); ++i) {
            run(answers[reversed ? answers.size() - 1 - i : i]);
        }
        EXPECT_EQ(pressed(2, 206), 3u) << reversed;
        EXPECT_EQ(pressed(2, 5), 2u) << reversed;
        EXPECT_EQ(pressed(0, 206), 1u) << reversed;
    }
}

TEST_F(AnswerTest, AmongEquallySpecificAnswersTheLaterWins) {
    run("answer IS_CONTROL_JUST_PRESSED 2 * = 1");
    run("answer IS_CONTROL_JUST_PRESSED * 206 = 2");
    EXPECT_EQ(pressed(2, 206), 2u);
    EXPECT_EQ(pressed(2, 5), 1u);
    run("answer IS_CONTROL_JUST_PRESSED 2 * = 5");
    EXPECT_EQ(pressed(2, 206), 5u);
}

TEST_F(AnswerTest, ALaterAnswerForTheSameArgumentsReplacesTheEarlier) {
    run("answer IS_CONTROL_JUST_PRESSED 2 206 = 1");
    run("answer IS_CONTROL_JUST_PRESSED 2 206 = 0");
    EXPECT_EQ(pressed(2, 206), 0u);
    run("answer IS_CONTROL_JUST_PRESSED 2 * = 7");
    EXPECT_EQ(pressed(2, 206), 0u);
    // By hash or by name, it is the same native.
    run("answer " + support::hashText(Id::IS_CONTROL_JUST_PRESSED) + " 2 206 = 3");
    EXPECT_EQ(pressed(2, 206), 3u);
    run("answer IS_CONTROL_JUST_PRESSED 2 206 = 4");
    EXPECT_EQ(pressed(2, 206), 4u);
}

TEST_F(AnswerTest, TextArgumentsMatchByContentAndNullByAddress) {
    run("answer HAS_STREAMED_TEXTURE_DICT_LOADED \"CommonMenu\" = 1");
    run("answer HAS_STREAMED_TEXTURE_DICT_LOADED null = 2");
    char buffer[] = "CommonMenu";
    EXPECT_EQ(callNative(Id::HAS_STREAMED_TEXTURE_DICT_LOADED, {textSlot(buffer)})[0], 1u);
    EXPECT_EQ(callNative(Id::HAS_STREAMED_TEXTURE_DICT_LOADED, {textSlot("commonmenu")})[0], 0u);
    EXPECT_EQ(callNative(Id::HAS_STREAMED_TEXTURE_DICT_LOADED, {textSlot("CommonMenu2")})[0], 0u);
    EXPECT_EQ(callNative(Id::HAS_STREAMED_TEXTURE_DICT_LOADED, {0})[0], 2u);
}

TEST_F(AnswerTest, WritesIntegersAndFloatsAs32BitsInTheLowHalf) {
    run("answer IS_CONTROL_JUST_PRESSED 2 206 = -1");
    EXPECT_EQ(pressed(2, 206), 0x00000000FFFFFFFFULL);
    run("answer GET_ENTITY_HEADING * = -90.5");
    const std::uint64_t* area = callNative(Id::GET_ENTITY_HEADING, {1});
    EXPECT_EQ(area[0], std::bit_cast<std::uint32_t>(-90.5f));
    float heading;
    std::memcpy(&heading, area, sizeof heading);
    EXPECT_EQ(heading, -90.5f);
}

TEST_F(AnswerTest, WritesACoordinateAsThreeFloatsEightBytesApart) {
    run("answer GET_ENTITY_COORDS 7 1 = 1.5 -2 300.25");
    const std::uint64_t* area = callNative(Id::GET_ENTITY_COORDS, {7, 1});
    const auto* bytes = reinterpret_cast<const unsigned char*>(area);
    const float expected[] = {1.5f, -2.0f, 300.25f};
    for (int axis = 0; axis < 3; ++axis) {
        float value;
        std::memcpy(&value, bytes + 8 * axis, sizeof value);
        EXPECT_EQ(value, expected[axis]) << "axis " << axis;
        for (int pad = 4; pad < 8; ++pad) EXPECT_EQ(bytes[8 * axis + pad], 0) << axis;
    }
}

TEST_F(AnswerTest, HandsOverTextAsTheAddressOfACopyThatStaysAlive) {
    run("answer GET_ONLINE_VERSION = \"1.0.3095.0 \\\"x\\\"\"");
    const char* first = reinterpret_cast<const char*>(callNative(Id::GET_ONLINE_VERSION)[0]);
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first, "1.0.3095.0 \"x\"");
    run("answer GET_ONLINE_VERSION = \"other\"");
    run("frame 2");
    EXPECT_STREQ(reinterpret_cast<const char*>(callNative(Id::GET_ONLINE_VERSION)[0]), "other");
    EXPECT_STREQ(first, "1.0.3095.0 \"x\"");
    run("answer GET_ONLINE_VERSION = null");
    EXPECT_EQ(callNative(Id::GET_ONLINE_VERSION)[0], 0u);
}

TEST_F(AnswerTest, APulseHoldsForTheNextFrameOnly) {
    run("answer IS_CONTROL_JUST_PRESSED 2 206 = 1");
    run("pulse IS_CONTROL_JUST_PRESSED 2 206 = 9");
    run("pulse IS_CONTROL_JUST_PRESSED 2 5 = 4");
    EXPECT_EQ(pressed(2, 206), 9u);
    EXPECT_EQ(pressed(2, 5), 4u);
    run("frame");
    EXPECT_EQ(pressed(2, 206), 1u);
    EXPECT_EQ(pressed(2, 5), 0u);

    run("pulse IS_CONTROL_JUST_PRESSED 2 206 = 8");
    run("frame 3");
    EXPECT_EQ(pressed(2, 206), 1u);
}

// The same pulse twice before a frame is one pulse, and goes with it; a
// reset drops a pulse still to come.
TEST_F(AnswerTest, APulseGivenTwiceGoesAtTheFrameAndAResetDropsAPendingOne) {
    run("pulse IS_CONTROL_JUST_PRESSED 2 206 = 9");
    run("pulse IS_CONTROL_JUST_PRESSED 2 206 = 9");
    EXPECT_EQ(pressed(2, 206), 9u);
    run("frame");
    EXPECT_EQ(pressed(2, 206), 0u);
    run("answer IS_CONTROL_JUST_PRESSED 2 206 = 1");
    run("frame");
    EXPECT_EQ(pressed(2, 206), 1u);

    // The pulse's session goes after the reset, as a session replaced does:
    // a pulse kept would be read at the next frame (the sanitizer build sees it).
    {
        const sim::ParsedSession pending =
            sim::parseSession("pulse IS_CONTROL_JUST_PRESSED 2 5 = 4\n");
        ASSERT_FALSE(pending.error);
        sim::setAnswer(pending, pending.answer(pending.commands.front()), true);
        EXPECT_EQ(pressed(2, 5), 4u);
        ASSERT_EQ(sim::reset(), "");
    }
    EXPECT_EQ(pressed(2, 5), 0u);
    run("answer IS_CONTROL_JUST_PRESSED 2 5 = 3");
    run("frame");
    EXPECT_EQ(pressed(2, 5), 3u);
}

// A pulse that goes leaves the answers of its native as they were, of every
// shape: the more specific answer set before it wins again.
TEST_F(AnswerTest, APulseThatGoesLeavesTheOtherShapesOfItsNative) {
    run("answer IS_CONTROL_JUST_PRESSED 2 206 = 1");
    run("answer IS_CONTROL_JUST_PRESSED * 206 = 2");
    run("pulse IS_CONTROL_JUST_PRESSED 2 206 = 3");
    run("pulse IS_CONTROL_JUST_PRESSED * * = 4");
    EXPECT_EQ(pressed(2, 206), 3u);
    EXPECT_EQ(pressed(0, 206), 2u);
    EXPECT_EQ(pressed(0, 5), 4u);
    run("frame");
    EXPECT_EQ(pressed(2, 206), 1u);
    EXPECT_EQ(pressed(0, 206), 2u);
    EXPECT_EQ(pressed(0, 5), 0u);
}

// Many answers of one native, each for its own arguments, as a long
// recorded session sets them: each call finds its own, and a text argument
// its own text.
TEST_F(AnswerTest, EachOfManyDistinctAnswersAnswersItsOwnCall) {
    constexpr std::uint64_t ANSWERS = 20000;
    for (std::uint64_t control = 0; control < ANSWERS; ++control) {
        run("answer IS_CONTROL_JUST_PRESSED 2 " + std::to_string(control) + " = " +
            std::to_string(control + 1));
        run("answer HAS_STREAMED_TEXTURE_DICT_LOADED \"dictionary " + std::to_string(control) +
            "\" = " + std::to_string(control + 7));
    }
    for (const std::uint64_t control :
         {std::uint64_t{0}, std::uint64_t{1}, ANSWERS / 2, ANSWERS - 1}) {
        EXPECT_EQ(pressed(2, control), control + 1) << control;
        const std::string dictionary = "dictionary " + std::to_string(control);
        EXPECT_EQ(
            callNative(Id::HAS_STREAMED_TEXTURE_DICT_LOADED, {textSlot(dictionary.c_str())})[0],
            control + 7)
            << dictionary;
    }
    EXPECT_EQ(pressed(2, ANSWERS), 0u);
    EXPECT_EQ(pressed(3, 1), 0u);
}

TEST_F(AnswerTest, AnswersHoldAcrossFramesUntilReset) {
    run("answer IS_CONTROL_JUST_PRESSED 2 206 = 1");
    run("frame 5");
    EXPECT_EQ(pressed(2, 206), 1u);
    ASSERT_EQ(sim::reset(), "");
    EXPECT_EQ(pressed(2, 206), 0u);
}

TEST_F(AnswerTest, RunLineReportsMalformedLinesAndRunsNothing) {
    EXPECT_NE(sim::runLine("answer IS_CONTROL_JUST_PRESSED 2 = 1"), "");
    EXPECT_NE(sim::runLine("frame 0"), "");
    EXPECT_EQ(sim::currentFrame(), 0u);
    EXPECT_EQ(pressed(2, 206), 0u);
    EXPECT_EQ(sim::runLine("# nothing"), "");
    EXPECT_NE(sim::runLine("reload"), "");
}

}  // namespace

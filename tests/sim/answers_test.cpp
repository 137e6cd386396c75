// Answers to natives: matching with `*`, the most specific and the latest
// answer, pulses for one frame, and each result type in the result area.
#include "test_support.h"

#include <bit>
#include <cstring>

namespace {

using simtest::callNative;
using simtest::HostTest;
using simtest::textSlot;

constexpr std::uint64_t IS_JUST_PRESSED = 0x580417101DDB492FULL;  // (I,I)->I
constexpr std::uint64_t HAS_DICT_LOADED = 0x0145F696AAAAD2E4ULL;  // (S)->I
constexpr std::uint64_t ENTITY_POSITION = 0x3FEF770D40960D5AULL;  // (I,I)->C
constexpr std::uint64_t ENTITY_HEADING = 0xE83D4F9BA2A38914ULL;   // (I)->F
constexpr std::uint64_t VERSION_TEXT = 0xFCA9373EF340AC0AULL;     // ()->S
constexpr std::uint64_t DRAW_RECT = 0x3A618A217E5154F0ULL;        // no result

std::uint64_t pressed(std::uint64_t group, std::uint64_t control) {
    return callNative(IS_JUST_PRESSED, {group, control})[0];
}

using AnswerTest = HostTest;

TEST_F(AnswerTest, AnUnansweredNativeFindsItsResultAreaAllZero) {
    run("answer 0x3FEF770D40960D5A * * = 1 2 3");
    callNative(ENTITY_POSITION, {1, 1});
    const std::uint64_t* area = callNative(DRAW_RECT, {0, 0, 0, 0, 0, 0, 0, 0});
    for (int slot = 0; slot < 8; ++slot) EXPECT_EQ(area[slot], 0u) << "slot " << slot;
    EXPECT_EQ(pressed(2, 206), 0u);
}

TEST_F(AnswerTest, AnswersOnlyCallsWhoseArgumentsMatch) {
    run("answer 0x580417101DDB492F 2 206 = 1");
    EXPECT_EQ(pressed(2, 206), 1u);
    EXPECT_EQ(pressed(2, 207), 0u);
    EXPECT_EQ(pressed(0, 206), 0u);
    // Arguments compare as 32-bit values, however they were written.
    run("answer 0x580417101DDB492F 0xFFFFFFFF * = 4");
    EXPECT_EQ(pressed(0xFFFFFFFFULL, 5), 4u);
    // A call with another number of arguments is another call.
    EXPECT_EQ(callNative(IS_JUST_PRESSED, {2, 206, 0})[0], 0u);
}

TEST_F(AnswerTest, TheMostSpecificMatchingAnswerWinsWhateverTheOrder) {
    const std::vector<const char*> answers = {
        "answer 0x580417101DDB492F * * = 1",
        "answer 0x580417101DDB492F 2 * = 2",
        "answer 0x580417101DDB492F 2 206 = 3",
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
    run("answer 0x580417101DDB492F 2 * = 1");
    run("answer 0x580417101DDB492F * 206 = 2");
    EXPECT_EQ(pressed(2, 206), 2u);
    EXPECT_EQ(pressed(2, 5), 1u);
    run("answer 0x580417101DDB492F 2 * = 5");
    EXPECT_EQ(pressed(2, 206), 5u);
}

TEST_F(AnswerTest, ALaterAnswerForTheSameArgumentsReplacesTheEarlier) {
    run("answer 0x580417101DDB492F 2 206 = 1");
    run("answer 0x580417101DDB492F 2 206 = 0");
    EXPECT_EQ(pressed(2, 206), 0u);
    run("answer 0x580417101DDB492F 2 * = 7");
    EXPECT_EQ(pressed(2, 206), 0u);
}

TEST_F(AnswerTest, TextArgumentsMatchByContentAndNullByAddress) {
    run("answer 0x0145F696AAAAD2E4 \"CommonMenu\" = 1");
    run("answer 0x0145F696AAAAD2E4 null = 2");
    char buffer[] = "CommonMenu";
    EXPECT_EQ(callNative(HAS_DICT_LOADED, {textSlot(buffer)})[0], 1u);
    EXPECT_EQ(callNative(HAS_DICT_LOADED, {textSlot("commonmenu")})[0], 0u);
    EXPECT_EQ(callNative(HAS_DICT_LOADED, {textSlot("CommonMenu2")})[0], 0u);
    EXPECT_EQ(callNative(HAS_DICT_LOADED, {0})[0], 2u);
}

TEST_F(AnswerTest, WritesIntegersAndFloatsAs32BitsInTheLowHalf) {
    run("answer 0x580417101DDB492F 2 206 = -1");
    EXPECT_EQ(pressed(2, 206), 0x00000000FFFFFFFFULL);
    run("answer 0xE83D4F9BA2A38914 * = -90.5");
    const std::uint64_t* area = callNative(ENTITY_HEADING, {1});
    EXPECT_EQ(area[0], std::bit_cast<std::uint32_t>(-90.5f));
    float heading;
    std::memcpy(&heading, area, sizeof heading);
    EXPECT_EQ(heading, -90.5f);
}

TEST_F(AnswerTest, WritesACoordinateAsThreeFloatsEightBytesApart) {
    run("answer 0x3FEF770D40960D5A 7 1 = 1.5 -2 300.25");
    const std::uint64_t* area = callNative(ENTITY_POSITION, {7, 1});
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
    run("answer 0xFCA9373EF340AC0A = \"1.0.3095.0 \\\"x\\\"\"");
    const char* first = reinterpret_cast<const char*>(callNative(VERSION_TEXT)[0]);
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first, "1.0.3095.0 \"x\"");
    run("answer 0xFCA9373EF340AC0A = \"other\"");
    run("frame 2");
    EXPECT_STREQ(reinterpret_cast<const char*>(callNative(VERSION_TEXT)[0]), "other");
    EXPECT_STREQ(first, "1.0.3095.0 \"x\"");
    run("answer 0xFCA9373EF340AC0A = null");
    EXPECT_EQ(callNative(VERSION_TEXT)[0], 0u);
}

TEST_F(AnswerTest, APulseHoldsForTheNextFrameOnly) {
    run("answer 0x580417101DDB492F 2 206 = 1");
    run("pulse 0x580417101DDB492F 2 206 = 9");
    run("pulse 0x580417101DDB492F 2 5 = 4");
    EXPECT_EQ(pressed(2, 206), 9u);
    EXPECT_EQ(pressed(2, 5), 4u);
    run("frame");
    EXPECT_EQ(pressed(2, 206), 1u);
    EXPECT_EQ(pressed(2, 5), 0u);

    run("pulse 0x580417101DDB492F 2 206 = 8");
    run("frame 3");
    EXPECT_EQ(pressed(2, 206), 1u);
}

TEST_F(AnswerTest, AnswersHoldAcrossFramesUntilReset) {
    run("answer 0x580417101DDB492F 2 206 = 1");
    run("frame 5");
    EXPECT_EQ(pressed(2, 206), 1u);
    ASSERT_EQ(sim::reset(), "");
    EXPECT_EQ(pressed(2, 206), 0u);
}

TEST_F(AnswerTest, RunLineReportsMalformedLinesAndRunsNothing) {
    EXPECT_NE(sim::runLine("answer 0x580417101DDB492F 2 = 1"), "");
    EXPECT_NE(sim::runLine("frame 0"), "");
    EXPECT_EQ(sim::currentFrame(), 0u);
    EXPECT_EQ(pressed(2, 206), 0u);
    EXPECT_EQ(sim::runLine("# nothing"), "");
    EXPECT_NE(sim::runLine("reload"), "");
}

}  // namespace

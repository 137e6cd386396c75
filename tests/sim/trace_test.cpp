// The trace: how arguments of each type print, unknown natives, frame
// numbers and host events.
#include "test_support.h"

#include <bit>
#include <set>

namespace {

using simtest::callNative;
using simtest::floatSlot;
using simtest::HostTest;
using simtest::textSlot;

constexpr std::uint64_t ADD_INTEGER = 0x03B504CF259931BCULL;     // (I)
constexpr std::uint64_t SET_TEXT_SCALE = 0x07C837F9A01C34C9ULL;  // (F,F)
constexpr std::uint64_t ADD_STRING = 0x6C188BE134E074AAULL;      // (S)
constexpr std::uint64_t PLAY_SOUND = 0x67C540AA08E4A6F5ULL;      // (I,S,S,I)
constexpr std::uint64_t DRAW_SPRITE = 0xE7FFAE5EBF23D890ULL;     // (S,S,F,F,F,F,F,I,I,I,I)
constexpr std::uint64_t IS_JUST_PRESSED = 0x580417101DDB492FULL;  // (I,I)->I

using TraceTest = HostTest;

TEST_F(TraceTest, PrintsIntegersAsSigned32BitsOfTheLowHalf) {
    const std::pair<std::uint64_t, const char*> cases[] = {
        {0, "0"},
        {206, "206"},
        {0x00000000FFFFFFFFULL, "-1"},
        {0x0000000080000000ULL, "-2147483648"},
        {0x000000007FFFFFFFULL, "2147483647"},
        {0xFFFFFFFF00000005ULL, "5"},
        {0xFFFFFFFFFFFFFFFEULL, "-2"},
    };
    for (const auto& [slot, expected] : cases) {
        callNative(ADD_INTEGER, {slot});
        EXPECT_EQ(sim::takeTrace(), std::vector<std::string>{std::string("0 0x03B504CF259931BC ") +
                                                             expected});
    }
}

TEST_F(TraceTest, PrintsFloatsInTheShortestTextThatReadsBack) {
    const std::pair<std::uint64_t, const char*> cases[] = {
        {floatSlot(0.16f), "0.16"},
        {floatSlot(0.1765f), "0.1765"},
        {floatSlot(0.3f), "0.3"},
        {0x3E99999BULL, "0.30000004"},
        {0x3DD70A3EULL, "0.105000004"},  // three row heights, as the menu computes them
        {floatSlot(1.0f), "1"},
        {floatSlot(-0.5f), "-0.5"},
        {floatSlot(0.0f), "0"},
        {floatSlot(-0.0f), "-0"},
        {floatSlot(1e10f), "1e+10"},
        {0xFFFFFFFF00000000ULL | floatSlot(2.5f), "2.5"},
    };
    for (const auto& [slot, expected] : cases) {
        callNative(SET_TEXT_SCALE, {slot, floatSlot(0.25f)});
        EXPECT_EQ(sim::takeTrace(),
                  std::vector<std::string>{std::string("0 0x07C837F9A01C34C9 ") + expected + " 0.25"});
    }
}

TEST_F(TraceTest, PrintsTextsQuotedWithCEscapes) {
    const std::pair<const char*, const char*> cases[] = {
        {"SELECT", "\"SELECT\""},
        {"", "\"\""},
        {"~b~Playing: WORLD_HUMAN_YOGA", "\"~b~Playing: WORLD_HUMAN_YOGA\""},
        {"say \"hi\" \\o/", "\"say \\\"hi\\\" \\\\o/\""},
        {"two\nlines", "\"two\\nlines\""},
        {"\x01\t\x1F\x7F", "\"\\x01\\x09\\x1F\\x7F\""},
        {"caf\xC3\xA9", "\"caf\\xC3\\xA9\""},
        {nullptr, "null"},
    };
    for (const auto& [text, expected] : cases) {
        callNative(ADD_STRING, {textSlot(text)});
        EXPECT_EQ(sim::takeTrace(),
                  std::vector<std::string>{std::string("0 0x6C188BE134E074AA ") + expected});
    }
}

TEST_F(TraceTest, DecodesEachArgumentByItsPlaceInTheNativesSignature) {
    run("frame");
    callNative(PLAY_SOUND, {0xFFFFFFFFULL, textSlot("SELECT"),
                            textSlot("HUD_FRONTEND_DEFAULT_SOUNDSET"), 0});
    callNative(DRAW_SPRITE,
               {textSlot("CommonMenu"), textSlot("gradient_bgd"), floatSlot(0.16f),
                floatSlot(0.1765f), floatSlot(0.23f), floatSlot(0.035f), floatSlot(0.0f), 255,
                255, 255, 200});
    EXPECT_EQ(sim::takeTrace(),
              (std::vector<std::string>{
                  "1 0x67C540AA08E4A6F5 -1 \"SELECT\" \"HUD_FRONTEND_DEFAULT_SOUNDSET\" 0",
                  "1 0xE7FFAE5EBF23D890 \"CommonMenu\" \"gradient_bgd\" 0.16 0.1765 0.23 0.035 0 "
                  "255 255 255 200"}));
}

TEST_F(TraceTest, PrintsArgumentsOfUnknownNativesAndSurplusArgumentsRaw) {
    callNative(0x0123456789ABCDEFULL, {1, 0xFFFFFFFFFFFFFFFFULL});
    callNative(0x0123456789ABCDEFULL);
    callNative(IS_JUST_PRESSED, {2, 206, 0xABCULL});
    callNative(IS_JUST_PRESSED, {2});
    EXPECT_EQ(sim::takeTrace(),
              (std::vector<std::string>{
                  "0 0x0123456789ABCDEF 0x0000000000000001 0xFFFFFFFFFFFFFFFF",
                  "0 0x0123456789ABCDEF",
                  "0 0x580417101DDB492F 2 206 0x0000000000000ABC",
                  "0 0x580417101DDB492F 2",
              }));
}

TEST_F(TraceTest, NumbersEachLineWithTheFrameItHappenedIn) {
    callNative(ADD_INTEGER, {0});
    run("frame 3");
    callNative(ADD_INTEGER, {3});
    run("key 119 down");
    run("wait 100");
    callNative(ADD_INTEGER, {3});
    run("frame");
    callNative(ADD_INTEGER, {4});
    EXPECT_EQ(sim::currentFrame(), 4u);
    EXPECT_EQ(sim::takeTrace(),
              (std::vector<std::string>{"0 0x03B504CF259931BC 0", "3 0x03B504CF259931BC 3",
                                        "3 0x03B504CF259931BC 3", "4 0x03B504CF259931BC 4"}));
}

void ignoreScript() {}
void ignoreKey(DWORD, WORD, BYTE, BOOL, BOOL, BOOL, BOOL) {}

TEST_F(TraceTest, WritesHostEventsAndNotTheTickClock) {
    scriptRegister(nullptr, ignoreScript);
    keyboardHandlerRegister(ignoreKey);
    EXPECT_EQ(GetTickCount(), sim::START_CLOCK);
    const HINSTANCE opened =
        ShellExecuteA(nullptr, nullptr, "https://korvandel.example/releases", nullptr, nullptr,
                      SW_SHOW);
    ShellExecuteA(nullptr, "open", "a \"b\"", "-x", "C:\\", 1);
    keyboardHandlerUnregister(ignoreKey);
    scriptUnregister(ignoreScript);
    EXPECT_GT(reinterpret_cast<std::uintptr_t>(opened), 32u);
    EXPECT_EQ(sim::takeTrace(),
              (std::vector<std::string>{
                  "0 scriptRegister",
                  "0 keyboardHandlerRegister",
                  "0 ShellExecuteA null null \"https://korvandel.example/releases\" null null 5",
                  "0 ShellExecuteA null \"open\" \"a \\\"b\\\"\" \"-x\" \"C:\\\\\" 1",
                  "0 keyboardHandlerUnregister",
                  "0 scriptUnregister",
              }));
}

TEST_F(TraceTest, TheTickClockStartsAt1000000AndWrapsModulo2To32) {
    EXPECT_EQ(GetTickCount(), 1000000u);
    run("wait 250");
    EXPECT_EQ(GetTickCount(), 1000250u);
    run("clock 4294967295");
    run("wait 2");
    EXPECT_EQ(GetTickCount(), 1u);
    sim::setTickClock(77);
    EXPECT_EQ(sim::tickClock(), 77u);
    EXPECT_EQ(GetTickCount(), 77u);
    ASSERT_EQ(sim::reset(), "");
    EXPECT_EQ(GetTickCount(), sim::START_CLOCK);
    EXPECT_TRUE(sim::takeTrace().empty());
}

TEST(NativeTable, HoldsEveryNativeOnceWithValidTypes) {
    std::set<std::uint64_t> hashes;
    for (const sim::NativeInfo& native : sim::nativeTable()) {
        EXPECT_TRUE(hashes.insert(native.hash).second) << native.name;
        EXPECT_NE(std::string(native.name), "");
        for (const char* type = native.arguments; *type != '\0'; ++type) {
            EXPECT_TRUE(*type == sim::ARG_INT || *type == sim::ARG_FLOAT ||
                        *type == sim::ARG_TEXT)
                << native.name;
        }
        EXPECT_EQ(sim::findNative(native.hash), &native);
    }
    EXPECT_EQ(hashes.size(), 41u);
    EXPECT_EQ(sim::findNative(0x0123456789ABCDEFULL), nullptr);
}

}  // namespace

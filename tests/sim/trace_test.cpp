// The trace: natives by hash or by name, how arguments of each type print,
// unknown natives, frame numbers and host events.
#include "test_support.h"

#include <bit>

namespace {

using simtest::callNative;
using simtest::floatSlot;
using simtest::HostTest;
using simtest::textSlot;

using native::Id;

// Natives by name, as --names writes them; the test of the hash form says so.
class TraceTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        sim::setTraceNames(true);
    }
};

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
        callNative(Id::ADD_TEXT_COMPONENT_INTEGER, {slot});
        EXPECT_EQ(sim::takeTrace(), std::vector<std::string>{
                                        std::string("0 ADD_TEXT_COMPONENT_INTEGER ") + expected});
    }
}

TEST_F(TraceTest, PrintsFloatsInTheShortestTextThatReadsBack) {
    const std::pair<std::uint64_t, const char*> cases[] = {
        {floatSlot(0.16f), "0.16"},     {floatSlot(0.1765f), "0.1765"},
        {floatSlot(0.3f), "0.3"},       {0x3E99999BULL, "0.30000004"},
        {0x3DD70A3EULL, "0.105000004"},  // three row heights, as the menu computes them
        {floatSlot(1.0f), "1"},         {floatSlot(-0.5f), "-0.5"},
        {floatSlot(0.0f), "0"},         {floatSlot(-0.0f), "-0"},
        {floatSlot(1e10f), "1e+10"},    {0xFFFFFFFF00000000ULL | floatSlot(2.5f), "2.5"},
    };
    for (const auto& [slot, expected] : cases) {
        callNative(Id::SET_TEXT_SCALE, {slot, floatSlot(0.25f)});
        EXPECT_EQ(sim::takeTrace(),
                  std::vector<std::string>{std::string("0 SET_TEXT_SCALE ") + expected + " 0.25"});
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
        callNative(Id::ADD_TEXT_COMPONENT_SUBSTRING_PLAYER_NAME, {textSlot(text)});
        EXPECT_EQ(sim::takeTrace(),
                  std::vector<std::string>{
                      std::string("0 ADD_TEXT_COMPONENT_SUBSTRING_PLAYER_NAME ") + expected});
    }
}

TEST_F(TraceTest, DecodesEachArgumentByItsPlaceInTheNativesSignature) {
    run("frame");
    callNative(Id::PLAY_SOUND_FRONTEND,
               {0xFFFFFFFFULL, textSlot("SELECT"), textSlot("HUD_FRONTEND_DEFAULT_SOUNDSET"), 0});
    callNative(Id::DRAW_SPRITE, {textSlot("CommonMenu"), textSlot("gradient_bgd"), floatSlot(0.16f),
                                 floatSlot(0.1765f), floatSlot(0.23f), floatSlot(0.035f),
                                 floatSlot(0.0f), 255, 255, 255, 200, 1, 0xFFFFFFFFULL});
    EXPECT_EQ(sim::takeTrace(),
              (std::vector<std::string>{
                  "1 PLAY_SOUND_FRONTEND -1 \"SELECT\" \"HUD_FRONTEND_DEFAULT_SOUNDSET\" 0",
                  "1 DRAW_SPRITE \"CommonMenu\" \"gradient_bgd\" 0.16 0.1765 0.23 0.035 0 "
                  "255 255 255 200 1 -1"}));
}

TEST_F(TraceTest, NamesANativeByItsHashByDefaultAndByItsNameWithNames) {
    sim::setTraceNames(false);
    callNative(Id::IS_CONTROL_JUST_PRESSED, {2, 206});
    callNative(Id::IS_PAUSE_MENU_ACTIVE);
    sim::setTraceNames(true);
    callNative(Id::IS_CONTROL_JUST_PRESSED, {2, 206});
    callNative(Id::IS_PAUSE_MENU_ACTIVE);
    // A native the table does not know has no name to print.
    callNative(0x0123456789ABCDEFULL, {1});
    EXPECT_EQ(sim::takeTrace(),
              (std::vector<std::string>{
                  "0 " + support::hashText(Id::IS_CONTROL_JUST_PRESSED) + " 2 206",
                  "0 " + support::hashText(Id::IS_PAUSE_MENU_ACTIVE),
                  "0 IS_CONTROL_JUST_PRESSED 2 206",
                  "0 IS_PAUSE_MENU_ACTIVE",
                  "0 0x0123456789ABCDEF 0x0000000000000001",
              }));
}

TEST_F(TraceTest, PrintsArgumentsOfUnknownNativesAndSurplusArgumentsRaw) {
    callNative(0x0123456789ABCDEFULL, {1, 0xFFFFFFFFFFFFFFFFULL});
    callNative(0x0123456789ABCDEFULL);
    callNative(Id::IS_CONTROL_JUST_PRESSED, {2, 206, 0xABCULL});
    callNative(Id::IS_CONTROL_JUST_PRESSED, {2});
    EXPECT_EQ(sim::takeTrace(), (std::vector<std::string>{
                                    "0 0x0123456789ABCDEF 0x0000000000000001 0xFFFFFFFFFFFFFFFF",
                                    "0 0x0123456789ABCDEF",
                                    "0 IS_CONTROL_JUST_PRESSED 2 206 0x0000000000000ABC",
                                    "0 IS_CONTROL_JUST_PRESSED 2",
                                }));
}

TEST_F(TraceTest, NumbersEachLineWithTheFrameItHappenedIn) {
    callNative(Id::ADD_TEXT_COMPONENT_INTEGER, {0});
    run("frame 3");
    callNative(Id::ADD_TEXT_COMPONENT_INTEGER, {3});
    run("key 119 down");
    run("wait 100");
    callNative(Id::ADD_TEXT_COMPONENT_INTEGER, {3});
    run("frame");
    callNative(Id::ADD_TEXT_COMPONENT_INTEGER, {4});
    EXPECT_EQ(sim::currentFrame(), 4u);
    EXPECT_EQ(sim::takeTrace(),
              (std::vector<std::string>{
                  "0 ADD_TEXT_COMPONENT_INTEGER 0", "3 ADD_TEXT_COMPONENT_INTEGER 3",
                  "3 ADD_TEXT_COMPONENT_INTEGER 3", "4 ADD_TEXT_COMPONENT_INTEGER 4"}));
}

void ignoreScript() {}
void ignoreKey(DWORD, WORD, BYTE, BOOL, BOOL, BOOL, BOOL) {}

TEST_F(TraceTest, WritesHostEventsAndNotTheTickClock) {
    scriptRegister(nullptr, ignoreScript);
    keyboardHandlerRegister(ignoreKey);
    EXPECT_EQ(GetTickCount(), sim::START_CLOCK);
    const HINSTANCE opened = ShellExecuteA(nullptr, nullptr, "https://korvandel.example/releases",
                                           nullptr, nullptr, SW_SHOW);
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

}  // namespace

// Reading trace lines back, and what a frame's calls leave on the screen:
// composed texts, the next-text style, messages and their lifetimes.
#include "sim/render/trace_line.h"
#include "sim/render/render.h"
#include "sim/trace/codec.h"
#include "src/host/native_list.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using sim::render::DrawKind;
using sim::render::feedFrame;
using sim::render::NativeCall;
using sim::render::parseNativeCall;
using sim::render::Screen;
using sim::render::TraceArg;

constexpr std::uint32_t T0 = 1000000;

TEST(TraceLine, DecodesEveryKindOfArgument) {
    const auto call = parseNativeCall(
        R"(12 DRAW_SPRITE "CommonMenu" "a\"b\\c\nd\x7E" 0.16 -0.0099999998 1e-05 -1 null 0x00000000FFFFFFFF)");
    ASSERT_TRUE(call.has_value());
    EXPECT_EQ(call->frame, 12u);
    EXPECT_EQ(call->hash, native::signature(native::Id::DRAW_SPRITE).hash);
    ASSERT_EQ(call->args.size(), 8u);
    EXPECT_EQ(call->args[0].kind, TraceArg::Kind::Text);
    EXPECT_EQ(call->args[0].text, "CommonMenu");
    EXPECT_EQ(call->args[1].text, "a\"b\\c\nd~");
    EXPECT_FLOAT_EQ(static_cast<float>(call->args[2].number), 0.16f);
    EXPECT_FLOAT_EQ(static_cast<float>(call->args[3].number), -0.0099999998f);
    EXPECT_FLOAT_EQ(static_cast<float>(call->args[4].number), 1e-05f);
    EXPECT_EQ(call->args[5].number, -1.0);
    EXPECT_EQ(call->args[6].kind, TraceArg::Kind::Null);
    EXPECT_EQ(call->args[7].number, 4294967295.0);
}

TEST(TraceLine, ReadsANativeByItsHashOrByItsName) {
    for (const native::Signature& signature : native::NATIVES) {
        for (const std::string& name :
             {sim::codec::hex64Text(signature.hash), std::string(signature.name)}) {
            const auto call = parseNativeCall("7 " + name + " 1");
            ASSERT_TRUE(call.has_value()) << name;
            EXPECT_EQ(call->hash, signature.hash) << name;
            EXPECT_EQ(call->args.size(), 1u) << name;
        }
    }
    EXPECT_FALSE(parseNativeCall("3 DRAW_RECTANGLE 0.16").has_value());
}

TEST(TraceLine, RefusesWhatIsNoNativeCall) {
    const std::vector<std::string> lines = {
        "0 scriptRegister",
        R"(0 GetPrivateProfileIntA "Controls" "OpenKey" 119 "./Korvandel.ini" = 119)",
        "1 0x3A618A217E5154F",                           // hash one digit short
        "x DRAW_RECT 1",                                 // no frame number
        "1 DRAW_RECTANGLE 1",                            // no native's name
        "1 draw_rect 1",                                 // names are upper-case
        "1 DRAW_RECT 0.1.2",                             // no number
        R"(1 BEGIN_TEXT_COMMAND_DISPLAY_TEXT "STRING)",  // text not closed
        R"(1 BEGIN_TEXT_COMMAND_DISPLAY_TEXT "a\q")",    // unknown escape
        R"(1 BEGIN_TEXT_COMMAND_DISPLAY_TEXT "\x4")",    // one hex digit
        R"(1 BEGIN_TEXT_COMMAND_DISPLAY_TEXT "a"b)",     // text runs into a word
    };
    for (const std::string& line : lines) EXPECT_FALSE(parseNativeCall(line).has_value()) << line;
}

std::vector<std::string> textLines(const std::vector<std::string>& components,
                                   const std::string& label) {
    std::vector<std::string> lines{"3 BEGIN_TEXT_COMMAND_DISPLAY_TEXT \"" + label + "\""};
    lines.insert(lines.end(), components.begin(), components.end());
    lines.push_back("3 END_TEXT_COMMAND_DISPLAY_TEXT 0.5 0.5 0");
    return lines;
}

TEST(ScreenText, LabelsComposeTheirComponents) {
    struct Case {
        const char* label;
        std::vector<std::string> components;
        const char* shown;
    };
    const std::vector<Case> cases = {
        {"STRING",
         {R"(3 ADD_TEXT_COMPONENT_SUBSTRING_PLAYER_NAME "Play enter anim")"},
         "Play enter anim"},
        {"STRING",
         {R"(3 ADD_TEXT_COMPONENT_SUBSTRING_PLAYER_NAME "Settings")",
          R"(3 ADD_TEXT_COMPONENT_SUBSTRING_PLAYER_NAME "  ~b~")"},
         "Settings  ~b~"},
        {"STRING", {"3 ADD_TEXT_COMPONENT_SUBSTRING_PLAYER_NAME null"}, ""},
        {"CM_ITEM_COUNT",
         {"3 ADD_TEXT_COMPONENT_INTEGER 3", "3 ADD_TEXT_COMPONENT_INTEGER 457"},
         "3 / 457"},
        {"CM_ITEM_COUNT",
         {"3 ADD_TEXT_COMPONENT_INTEGER 20", "3 ADD_TEXT_COMPONENT_INTEGER -1"},
         "20 / -1"},
        {"NUMBER", {"3 ADD_TEXT_COMPONENT_FLOAT 3 0"}, "3"},
        {"NUMBER", {"3 ADD_TEXT_COMPONENT_FLOAT 12.6 0"}, "13"},
        {"NUMBER", {"3 ADD_TEXT_COMPONENT_FLOAT -0.99999994 0"}, "-1"},
        {"NUMBER", {"3 ADD_TEXT_COMPONENT_FLOAT -0.0099999998 0"}, "0"},
        {"NUMBER", {"3 ADD_TEXT_COMPONENT_FLOAT 2.25 1"}, "2.2"},
        {"FE_HLP3", {}, "FE_HLP3"},
    };
    for (const Case& c : cases) {
        Screen screen;
        feedFrame(screen, textLines(c.components, c.label), T0);
        ASSERT_EQ(screen.calls.size(), 1u) << c.label;
        EXPECT_EQ(screen.calls[0].kind, DrawKind::Text);
        EXPECT_EQ(screen.calls[0].text, c.shown) << c.label;
    }
}

TEST(ScreenText, StyleHoldsForTheNextTextOnly) {
    Screen screen;
    feedFrame(screen,
              {
                  "4 SET_TEXT_FONT 1", "4 SET_TEXT_SCALE 0.8 0.8", "4 SET_TEXT_COLOUR 0 0 0 255",
                  "4 SET_TEXT_WRAP 0.1 0.9", "4 SET_TEXT_CENTRE 1",
                  "4 SET_TEXT_DROPSHADOW 0 0 0 0 0", "4 BEGIN_TEXT_COMMAND_DISPLAY_TEXT \"STRING\"",
                  "4 ADD_TEXT_COMPONENT_SUBSTRING_PLAYER_NAME \"styled\"",
                  "4 END_TEXT_COMMAND_DISPLAY_TEXT 0.16 0.085 0",
                  "4 BEGIN_TEXT_COMMAND_DISPLAY_TEXT \"STRING\"",
                  "4 ADD_TEXT_COMPONENT_SUBSTRING_PLAYER_NAME \"plain\"",
                  "4 END_TEXT_COMMAND_DISPLAY_TEXT 0.2 0.3 0",
                  "4 SET_TEXT_FONT 1",  // set, but no text follows in this frame
              },
              T0);
    ASSERT_EQ(screen.calls.size(), 2u);
    const auto& styled = screen.calls[0].style;
    EXPECT_EQ(styled.font, 1);
    EXPECT_FLOAT_EQ(styled.scale, 0.8f);
    EXPECT_EQ(styled.colour.r + styled.colour.g + styled.colour.b, 0);
    EXPECT_TRUE(styled.centred);
    EXPECT_FLOAT_EQ(styled.wrapStart, 0.1f);
    EXPECT_FLOAT_EQ(styled.wrapEnd, 0.9f);
    EXPECT_FLOAT_EQ(screen.calls[0].x, 0.16f);
    EXPECT_FLOAT_EQ(screen.calls[0].y, 0.085f);

    const sim::render::TextStyle defaults;
    const auto& plain = screen.calls[1].style;
    EXPECT_EQ(plain.font, defaults.font);
    EXPECT_FLOAT_EQ(plain.scale, defaults.scale);
    EXPECT_EQ(plain.colour.r + plain.colour.g + plain.colour.b, 3 * 255);
    EXPECT_FALSE(plain.centred);
    EXPECT_FLOAT_EQ(plain.wrapEnd, defaults.wrapEnd);

    feedFrame(screen,
              textLines({"5 ADD_TEXT_COMPONENT_SUBSTRING_PLAYER_NAME \"next frame\""}, "STRING"),
              T0 + 16);
    ASSERT_EQ(screen.calls.size(), 1u);
    EXPECT_EQ(screen.calls[0].style.font, 0) << "a frame starts from the default style";
}

TEST(ScreenFrame, EachFrameReplacesTheLastOnesCalls) {
    Screen screen;
    feedFrame(
        screen,
        {
            "6 DRAW_RECT 0.16 0.1765 0.22 0.035 255 255 255 200 0",
            R"(6 DRAW_SPRITE "CommonMenu" "gradient_bgd" 0.16 0.2465 0.22 0.175 0 0 0 0 255 0 0)",
            "6 DRAW_RECT 0.16 0.1765 0.22",                  // too few arguments
            R"(6 DRAW_RECT 0.16 "x" 0.22 0.035 1 2 3 4 0)",  // text for a float
            "6 IS_CONTROL_JUST_PRESSED 2 206",               // a control test draws nothing
        },
        T0);
    ASSERT_EQ(screen.calls.size(), 2u);
    EXPECT_EQ(screen.calls[0].kind, DrawKind::Rect);
    EXPECT_EQ(screen.calls[0].colour.a, 200);
    EXPECT_EQ(screen.calls[1].kind, DrawKind::Sprite);
    EXPECT_EQ(screen.calls[1].sprite, "gradient_bgd");
    EXPECT_FLOAT_EQ(screen.calls[1].height, 0.175f);

    feedFrame(screen, {}, T0 + 16);
    EXPECT_TRUE(screen.calls.empty());
}

TEST(ScreenMessages, EndMustMatchTheCommandBegun) {
    Screen screen;
    feedFrame(
        screen,
        {
            R"(7 BEGIN_TEXT_COMMAND_PRINT "STRING")",
            R"(7 ADD_TEXT_COMPONENT_SUBSTRING_PLAYER_NAME "lost")",
            "7 END_TEXT_COMMAND_DISPLAY_TEXT 0.5 0.5 0",  // a text's end does not show a subtitle
            R"(7 ADD_TEXT_COMPONENT_SUBSTRING_PLAYER_NAME "stray")",
            "7 END_TEXT_COMMAND_PRINT 3000 1",  // nothing begun any more
        },
        T0);
    EXPECT_TRUE(screen.calls.empty());
    EXPECT_FALSE(screen.subtitle.has_value());
}

TEST(ScreenMessages, SubtitleIsReplacedAndTimedOnTheTickClock) {
    Screen screen;
    const auto subtitle = [](const char* text, int ms) {
        return std::vector<std::string>{
            R"(8 BEGIN_TEXT_COMMAND_PRINT "STRING")",
            std::string("8 ADD_TEXT_COMPONENT_SUBSTRING_PLAYER_NAME \"") + text + "\"",
            "8 END_TEXT_COMMAND_PRINT " + std::to_string(ms) + " 1"};
    };
    feedFrame(screen, subtitle("first", 3000), T0);
    feedFrame(screen, subtitle("second", 3000), T0 + 500);
    ASSERT_TRUE(screen.subtitle.has_value());
    EXPECT_EQ(screen.subtitle->text, "second");
    EXPECT_EQ(screen.subtitle->shownAt, T0 + 500);

    feedFrame(screen, {}, T0 + 1000);
    EXPECT_EQ(screen.subtitle->text, "second") << "messages outlast the frame that showed them";

    const std::uint32_t nearWrap = 0xFFFFFC00u;
    feedFrame(screen, subtitle("wraps", 3000), nearWrap);
    EXPECT_TRUE(isShowing(*screen.subtitle, nearWrap));
    EXPECT_TRUE(isShowing(*screen.subtitle, nearWrap + 2999u));
    EXPECT_FALSE(isShowing(*screen.subtitle, nearWrap + 3000u));
    EXPECT_FALSE(isShowing(*screen.subtitle, nearWrap - 1u));
}

TEST(ScreenMessages, NotificationsStackExpireAndAreCapped) {
    Screen screen;
    const auto note = [](int n, const char* add, const char* end) {
        return std::vector<std::string>{
            R"(9 BEGIN_TEXT_COMMAND_THEFEED_POST "STRING")",
            std::string("9 ") + add + " \"note " + std::to_string(n) + "\"",
            std::string("9 ") + end};
    };
    feedFrame(screen,
              note(1, "ADD_TEXT_COMPONENT_SUBSTRING_KEYBOARD_DISPLAY",
                   "END_TEXT_COMMAND_THEFEED_POST_TICKER 1 1"),
              T0);
    feedFrame(screen,
              note(2, "ADD_TEXT_COMPONENT_SUBSTRING_PLAYER_NAME",
                   "END_TEXT_COMMAND_THEFEED_POST_TICKER_FORCED 0 1"),
              T0 + 1000);
    ASSERT_EQ(screen.notifications.size(), 2u);
    EXPECT_EQ(screen.notifications[0].text, "note 1");
    EXPECT_EQ(screen.notifications[1].text, "note 2");

    feedFrame(screen, {}, T0 + sim::render::NOTIFICATION_SHOW_MS);
    ASSERT_EQ(screen.notifications.size(), 1u);
    EXPECT_EQ(screen.notifications[0].text, "note 2");

    for (int n = 3; n < 10; ++n)
        feedFrame(screen,
                  note(n, "ADD_TEXT_COMPONENT_SUBSTRING_PLAYER_NAME",
                       "END_TEXT_COMMAND_THEFEED_POST_TICKER_FORCED 0 1"),
                  T0 + 1100);
    ASSERT_EQ(screen.notifications.size(), sim::render::MAX_NOTIFICATIONS);
    EXPECT_EQ(screen.notifications.front().text, "note 5");
    EXPECT_EQ(screen.notifications.back().text, "note 9");
}

}  // namespace

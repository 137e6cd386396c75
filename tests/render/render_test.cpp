// Pictures of the screen, sampled where the menu's parts and the messages
// must appear: frames written as the host traces the menu's calls, drawn to
// PNG files, read back and tested pixel by pixel.
#include "sim/render/render.h"
#include "render/picture.h"
#include "sim/fonts/glyph_advances.h"
#include "sim/render/png.h"
#include "sim/render/text.h"
#include "support/run.h"
#include "support/scratch.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using sim::render::feedFrame;
using sim::render::Screen;

constexpr std::uint32_t T0 = 1000000;

// ---- Frames as the host traces them -------------------------------------

std::string num(float v) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, result.ptr);
}

struct FrameWriter {
    std::vector<std::string> lines;

    FrameWriter& call(const std::string& hashAndArgs) {
        lines.push_back("5 " + hashAndArgs);
        return *this;
    }
    FrameWriter& sprite(const char* name, float x, float y, float w, float h, const char* rgba) {
        return call(std::string("DRAW_SPRITE \"CommonMenu\" \"") + name + "\" " + num(x) + " " +
                    num(y) + " " + num(w) + " " + num(h) + " 0 " + rgba + " 0 0");
    }
    FrameWriter& rect(float x, float y, float w, float h, const char* rgba) {
        return call("DRAW_RECT " + num(x) + " " + num(y) + " " + num(w) + " " + num(h) + " " +
                    rgba + " 0");
    }
    FrameWriter& baseStyle() {
        return call("SET_TEXT_FONT 0")
            .call("SET_TEXT_SCALE 0.3 0.3")
            .call("SET_TEXT_COLOUR 255 255 255 255")
            .call("SET_TEXT_WRAP 0 1")
            .call("SET_TEXT_CENTRE 0")
            .call("SET_TEXT_DROPSHADOW 0 0 0 0 0")
            .call("SET_TEXT_EDGE 0 0 0 0 0");
    }
    FrameWriter& text(const std::string& s, float x, float y) {
        return call("BEGIN_TEXT_COMMAND_DISPLAY_TEXT \"STRING\"")
            .call("ADD_TEXT_COMPONENT_SUBSTRING_PLAYER_NAME \"" + s + "\"")
            .call("END_TEXT_COMMAND_DISPLAY_TEXT " + num(x) + " " + num(y) + " 0");
    }
};

struct MenuFrame {
    float menuX = 0.0f;
    bool title = true;
};

const std::vector<std::string> MAIN_ROWS = {"Play enter anim", "Stop Scenario", "All  ~b~",
                                            "Human  ~b~",      "Animal  ~b~",   "Settings  ~b~"};

float rowY(int slot) { return static_cast<float>(slot) * 0.035f + 0.125f; }

// The main page at row 1, as the menu draws it: frame, highlight, title,
// six rows, the first a toggle whose box is off.
std::vector<std::string> mainPageFrame(const MenuFrame& m) {
    const float x = m.menuX;
    const float n = static_cast<float>(MAIN_ROWS.size());
    const float footer = (n + 1.0f) * 0.035f + 0.1415f;
    FrameWriter f;
    f.call("HAS_STREAMED_TEXTURE_DICT_LOADED \"CommonMenu\"")
        .sprite("interaction_bgd", x + 0.16f, 0.108f, 0.22f, 0.105f, "30 144 255 255")
        .sprite("gradient_bgd", x + 0.16f, (n * 0.035f) * 0.5f + 0.159f, 0.22f, n * 0.035f,
                "0 0 0 255")
        .sprite("gradient_bgd", x + 0.16f, footer, 0.22f, 0.0345f, "0 0 0 255")
        .rect(x + 0.16f, n * 0.035f + 0.16f, 0.22f, 0.0022f, "255 255 255 255")
        .baseStyle()
        .call("SET_TEXT_FONT 0")
        .call("SET_TEXT_SCALE 0.3 0.3")
        .call("SET_TEXT_COLOUR 255 255 255 255")
        .call("BEGIN_TEXT_COMMAND_DISPLAY_TEXT \"CM_ITEM_COUNT\"")
        .call("ADD_TEXT_COMPONENT_INTEGER 1")
        .call("ADD_TEXT_COMPONENT_INTEGER " + std::to_string(MAIN_ROWS.size()))
        .call("END_TEXT_COMMAND_DISPLAY_TEXT " + num(x + 0.2205f) + " " + num(footer - 0.0124f) +
              " 0")
        .sprite("shop_arrows_upANDdown", x + 0.158f, (footer - 0.0124f) + 0.014f, 0.033f, 0.036f,
                "255 255 255 255")
        .rect(x + 0.16f, 1.0f * 0.035f + 0.1415f, 0.22f, 0.035f, "255 255 255 200");
    if (m.title)
        f.baseStyle()
            .call("SET_TEXT_FONT 1")
            .call("SET_TEXT_COLOUR 255 255 255 255")
            .call("SET_TEXT_CENTRE 1")
            .call("SET_TEXT_SCALE 0.8 0.8")
            .text("Korvandel", x + 0.16f, 0.085f);
    for (std::size_t c = 1; c <= MAIN_ROWS.size(); ++c) {
        const float y = rowY(static_cast<int>(c));
        f.baseStyle().call("SET_TEXT_FONT 0").call("SET_TEXT_COLOUR 255 255 255 255");
        if (c == 1)
            f.call("SET_TEXT_FONT 0")
                .call("SET_TEXT_COLOUR 0 0 0 255")
                .call("IS_CONTROL_JUST_PRESSED 2 201")
                .call("PLAY_SOUND_FRONTEND -1 \"SELECT\" \"HUD_FRONTEND_DEFAULT_SOUNDSET\" 0");
        f.text(MAIN_ROWS[c - 1], x + 0.055f, y);
        if (c == 1)
            f.call("HAS_STREAMED_TEXTURE_DICT_LOADED \"CommonMenu\"")
                .sprite("shop_box_blank", x + 0.233f, y + 0.015f, 0.033f, 0.043f, "255 255 255 255")
                .sprite("shop_box_blankb", x + 0.233f, y + 0.015f, 0.033f, 0.043f,
                        "255 255 255 255");
    }
    return f.lines;
}

std::vector<std::string> subtitleFrame(const std::string& text) {
    return {"5 BEGIN_TEXT_COMMAND_PRINT \"STRING\"",
            "5 ADD_TEXT_COMPONENT_SUBSTRING_PLAYER_NAME \"" + text + "\"",
            "5 END_TEXT_COMMAND_PRINT 3000 1"};
}

std::vector<std::string> welcomeFrame() {
    return {"5 BEGIN_TEXT_COMMAND_THEFEED_POST \"STRING\"",
            "5 ADD_TEXT_COMPONENT_SUBSTRING_KEYBOARD_DISPLAY \"Welcome to "
            "~b~Korvandel~s~.~n~~c~Version 2.1\"",
            "5 END_TEXT_COMMAND_THEFEED_POST_TICKER 1 1"};
}

std::vector<std::string> versionFrame() {
    return {"5 BEGIN_TEXT_COMMAND_THEFEED_POST \"STRING\"",
            "5 ADD_TEXT_COMPONENT_SUBSTRING_PLAYER_NAME \"Game Version: 1.0.3095.0\"",
            "5 END_TEXT_COMMAND_THEFEED_POST_TICKER_FORCED 0 1"};
}

// The scratch folder of the test that runs, made at its first picture and
// gone (or kept, when the test failed) at its end.
std::optional<support::ScratchFolder> testPictures;

struct EndOfTest : testing::EmptyTestEventListener {
    void OnTestEnd(const testing::TestInfo&) override { testPictures.reset(); }
};
[[maybe_unused]] const bool endOfTestListened =
    (testing::UnitTest::GetInstance()->listeners().Append(new EndOfTest), true);

const std::filesystem::path& pictureDir() {
    if (!testPictures) testPictures.emplace();
    return testPictures->path();
}

// Draws into the test's scratch folder, where a failed check can be looked
// at, and reads the file back.
Picture draw(const Screen& screen, std::uint32_t tick, int width = 1280, int height = 720) {
    static int drawn = 0;
    const std::string path = (pictureDir() / (std::to_string(++drawn) + ".png")).string();

    std::string error;
    if (!sim::render::drawPng(screen, tick, path, width, height, &error))
        throw std::runtime_error("drawPng failed: " + error);
    return readPicture(path);
}

Picture drawFrame(const std::vector<std::string>& lines, int width = 1280, int height = 720) {
    Screen screen;
    feedFrame(screen, lines, T0);
    return draw(screen, T0, width, height);
}

// ---- The menu frame ------------------------------------------------------

struct Layout {
    float menuX;
    int width;
    int height;
};

void PrintTo(const Layout& l, std::ostream* os) {
    *os << "menuX " << l.menuX << " at " << l.width << "x" << l.height;
}

std::string layoutName(const testing::TestParamInfo<Layout>& info) {
    std::ostringstream name;
    name << "x" << static_cast<int>(info.param.menuX * 100) << "_" << info.param.width << "x"
         << info.param.height;
    return name.str();
}

class MenuPicture : public testing::TestWithParam<Layout> {
protected:
    void SetUp() override {
        const Layout l = GetParam();
        menu = drawFrame(mainPageFrame({l.menuX, true}), l.width, l.height);
        untitled = drawFrame(mainPageFrame({l.menuX, false}), l.width, l.height);
        empty = drawFrame({}, l.width, l.height);
    }
    // An x of the menu, given as its offset from menuX.
    double atMenu(double offset) const { return GetParam().menuX + offset; }

    static constexpr double FOOTER = 7 * 0.035 + 0.1415;  // six rows
    static constexpr double COUNTER_TOP = FOOTER - 0.0124;
    static constexpr double SLOT1_TOP = 0.159, SLOT1_BOTTOM = 0.194, SLOT2_BOTTOM = 0.229;

    Picture menu, untitled, empty;
};

TEST_P(MenuPicture, BannerShowsItsTintAtItsCentre) {
    EXPECT_TRUE(near(untitled.at(atMenu(0.16), 0.108), Rgb{30, 144, 255}, 2))
        << untitled.at(atMenu(0.16), 0.108);
    EXPECT_TRUE(near(untitled.at(atMenu(0.16), 0.07), Rgb{30, 144, 255}, 2))
        << "plain above the centre too";
    EXPECT_FALSE(near(untitled.at(atMenu(0.16), 0.05), Rgb{30, 144, 255}, 40))
        << "the banner starts at 0.0555";
    EXPECT_GT(menu.count({atMenu(0.08), 0.085, atMenu(0.24), 0.16}, bright),
              menu.enough({atMenu(0.08), 0.085, atMenu(0.24), 0.16}))
        << "the white title over the banner";
}

TEST_P(MenuPicture, HighlightBarFillsTheCurrentRowsSlot) {
    const double mid = (SLOT1_TOP + SLOT1_BOTTOM) / 2;
    // White at alpha 200 over the near-black row block.
    for (const double x : {atMenu(0.0515), atMenu(0.255), atMenu(0.268)}) {
        const Rgb c = menu.at(x, mid);
        EXPECT_TRUE(near(c, Rgb{203, 203, 203}, 8)) << "bar at x " << x << ": " << c;
    }
    EXPECT_TRUE(bright(menu.at(atMenu(0.268), SLOT1_TOP + 0.003)));
    EXPECT_TRUE(bright(menu.at(atMenu(0.268), SLOT1_BOTTOM - 0.003)));
    EXPECT_TRUE(dark(menu.at(atMenu(0.268), SLOT1_BOTTOM + 0.004)))
        << "the row block below the bar";
    EXPECT_TRUE(menu.at(atMenu(0.047), mid) == empty.at(atMenu(0.047), mid))
        << "nothing left of the menu";
    EXPECT_TRUE(menu.at(atMenu(0.273), mid) == empty.at(atMenu(0.273), mid))
        << "nothing right of the menu";
}

struct Ink {
    int top = std::numeric_limits<int>::max();
    int bottom = -1;
    int left = std::numeric_limits<int>::max();
    int count = 0;
};

Ink inkOf(const Picture& p, Area a, bool (*test)(Rgb)) {
    Ink ink;
    p.each(a, [&](int x, int y, Rgb c) {
        if (!test(c)) return;
        ++ink.count;
        ink.top = std::min(ink.top, y);
        ink.bottom = std::max(ink.bottom, y);
        ink.left = std::min(ink.left, x);
    });
    return ink;
}

TEST_P(MenuPicture, RowTextsSitInTheirSlots) {
    const Area current{atMenu(0.055), SLOT1_TOP, atMenu(0.2), SLOT1_BOTTOM};
    const Ink black = inkOf(menu, current, dark);
    EXPECT_GT(black.count, menu.enough(current)) << "the current row's text is black on the bar";
    EXPECT_GE(black.top, rowY(1) * menu.height) << "a text's y is the top of its line";
    EXPECT_LE(black.top, (rowY(1) + 0.008) * menu.height);
    EXPECT_LE(black.left, atMenu(0.06) * menu.width) << "text starts at 0.055";

    // Over the dark block the white text shows its whole height, descenders too.
    const Area next{atMenu(0.055), SLOT1_BOTTOM + 0.001, atMenu(0.2), rowY(3) + 0.004};
    const Ink white = inkOf(menu, next, bright);
    EXPECT_GT(white.count, menu.enough(next)) << "the next row is white on the dark block";
    EXPECT_GE(white.top, rowY(2) * menu.height);
    EXPECT_LE(white.bottom, SLOT2_BOTTOM * menu.height)
        << "a row of scale 0.3 fits the 0.035 pitch";

    const Area box{atMenu(0.233) - 0.003, rowY(1) + 0.015 - 0.012, atMenu(0.233) + 0.003,
                   rowY(1) + 0.015 + 0.012};
    EXPECT_GT(menu.count(box, dark), 0) << "the current row's box is in its dark form";
}

TEST_P(MenuPicture, FooterCarriesCounterArrowsAndSeparator) {
    const Area band{atMenu(0.05), COUNTER_TOP, atMenu(0.27), COUNTER_TOP + 0.03};
    int left = menu.width;
    menu.each(band, [&](int x, int, Rgb c) {
        if (bright(c) && x > atMenu(0.2) * menu.width) left = std::min(left, x);
    });
    EXPECT_GE(left, atMenu(0.2205) * menu.width - 1) << "the counter starts at 0.2205";
    EXPECT_LE(left, atMenu(0.2205) * menu.width + 0.006 * menu.width);
    const Area counter{atMenu(0.2205), COUNTER_TOP, atMenu(0.27), COUNTER_TOP + 0.03};
    EXPECT_GT(menu.count(counter, bright), menu.enough(counter));
    EXPECT_EQ(menu.count({atMenu(0.18), COUNTER_TOP, atMenu(0.218), COUNTER_TOP + 0.03}, bright),
              0);
    EXPECT_EQ(menu.count({atMenu(0.052), COUNTER_TOP, atMenu(0.14), COUNTER_TOP + 0.03}, bright),
              0);

    const double arrowsY = COUNTER_TOP + 0.014;
    EXPECT_GT(
        menu.count({atMenu(0.158) - 0.01, arrowsY - 0.015, atMenu(0.158) + 0.01, arrowsY + 0.015},
                   bright),
        0);

    const double line = 6 * 0.035 + 0.16;
    int brightest = 0;
    menu.each({atMenu(0.1), line - 0.003, atMenu(0.11), line + 0.003},
              [&](int, int, Rgb c) { brightest = std::max(brightest, c.darkest()); });
    EXPECT_GE(brightest, 150) << "the separator line under the last row, 0.0022 high";
    EXPECT_TRUE(dark(menu.at(atMenu(0.1), FOOTER + 0.012))) << "the footer's dark ground";
}

TEST_P(MenuPicture, MenuLeavesTheRestOfTheScreenAlone) {
    EXPECT_TRUE(menu.sameAs(empty, {0.0, 0.45, 1.0, 1.0}));
    const bool moved = GetParam().menuX > 0.3f;
    const Area untouched = moved ? Area{0.0, 0.0, atMenu(0.045), 1.0} : Area{0.3, 0.0, 1.0, 1.0};
    EXPECT_TRUE(menu.sameAs(empty, untouched))
        << (moved ? "moved away, the old place is empty" : "right of the menu");
}

INSTANTIATE_TEST_SUITE_P(Layouts, MenuPicture,
                         testing::Values(Layout{0.0f, 1280, 720}, Layout{0.5f, 1280, 720},
                                         Layout{0.0f, 1024, 768}, Layout{0.5f, 1920, 1080},
                                         Layout{0.68f, 800, 600}),
                         layoutName);

// ---- Drawing order, blending, sprites, text placement ---------------------

TEST(Drawing, LaterCallsBlendOverEarlierOnes) {
    FrameWriter f;
    f.rect(0.3f, 0.5f, 0.2f, 0.2f, "200 0 0 255")
        .rect(0.4f, 0.5f, 0.2f, 0.2f, "0 0 255 128")
        .rect(0.8f, 0.5f, 0.1f, 0.1f, "255 255 0 0");
    const Picture p = drawFrame(f.lines);
    const Picture empty = drawFrame({});
    EXPECT_TRUE(near(p.at(0.25, 0.5), Rgb{200, 0, 0}, 1)) << p.at(0.25, 0.5);
    EXPECT_TRUE(near(p.at(0.35, 0.5), Rgb{100, 0, 128}, 2)) << p.at(0.35, 0.5);
    const Rgb ground = empty.at(0.45, 0.5);
    const Rgb over{(ground.r * 127 + 127) / 255, (ground.g * 127 + 127) / 255,
                   (ground.b * 127 + 255 * 128 + 127) / 255};
    EXPECT_TRUE(near(p.at(0.45, 0.5), over, 2)) << p.at(0.45, 0.5) << " over " << ground;
    EXPECT_TRUE(p.at(0.8, 0.5) == empty.at(0.8, 0.5)) << "alpha 0 leaves the ground";
}

TEST(Drawing, SpriteColourTintsItsArt) {
    // Sprites 0.2 x 0.3 of the screen at its centre; a check box's art is
    // half the shorter side, 108 pixels here, and its tick bends at
    // (-0.08, 0.22) of that from the centre.
    struct Case {
        const char* dictionary;
        const char* sprite;
        const char* rgba;
        double x, y;
        Rgb expected;
    };
    const double bendX = 0.5 - 0.08 * 108 / 1280, bendY = 0.5 + 0.22 * 108 / 720;
    const std::vector<Case> cases = {
        {"CommonMenu", "interaction_bgd", "255 0 0 255", 0.5, 0.5, {255, 0, 0}},
        {"CommonMenu", "interaction_bgd", "30 144 255 255", 0.5, 0.5, {30, 144, 255}},
        {"CommonMenu", "shop_box_tick", "0 255 0 255", bendX, bendY, {0, 255, 0}},
        {"CommonMenu", "shop_box_tickb", "255 255 255 255", bendX, bendY, {20, 20, 20}},
        {"CommonMenu", "no_such_sprite", "200 100 0 255", 0.5, 0.4, {200, 100, 0}},
        {"mpinventory", "shop_box_tick", "200 100 0 255", 0.5, 0.4, {200, 100, 0}},
    };
    for (const Case& c : cases) {
        FrameWriter f;
        f.call(std::string("DRAW_SPRITE \"") + c.dictionary + "\" \"" + c.sprite +
               "\" 0.5 0.5 0.2 0.3 0 " + c.rgba + " 0 0");
        const Picture p = drawFrame(f.lines);
        EXPECT_TRUE(near(p.at(c.x, c.y), c.expected, 3))
            << c.sprite << " " << c.rgba << ": " << p.at(c.x, c.y);
    }

    FrameWriter blank;
    blank.sprite("shop_box_blank", 0.5f, 0.5f, 0.2f, 0.3f, "255 255 255 255");
    const Picture b = drawFrame(blank.lines);
    EXPECT_FALSE(bright(b.at(bendX, bendY))) << "a blank box has no tick";
    EXPECT_TRUE(bright(b.at(0.5 + 54.0 / 1280, 0.5))) << "its rim";
}

TEST(Drawing, SpriteTurnsByItsHeading) {
    FrameWriter f;
    f.call("DRAW_SPRITE \"CommonMenu\" \"interaction_bgd\" 0.5 0.5 0.3 0.02 90 255 0 0 255 0 0");
    const Picture p = drawFrame(f.lines);
    EXPECT_TRUE(near(p.at(0.5, 0.5 + 50.0 / 720), Rgb{255, 0, 0}, 3)) << "stands upright";
    EXPECT_FALSE(near(p.at(0.5 + 50.0 / 1280, 0.5), Rgb{255, 0, 0}, 60)) << "no longer lies flat";
}

// The first and last columns of bright pixels in the area; right is -1
// when there are none.
std::pair<int, int> brightColumns(const Picture& p, Area area) {
    int left = p.width, right = -1;
    p.each(area, [&](int x, int, Rgb px) {
        if (!bright(px)) return;
        left = std::min(left, x);
        right = std::max(right, x);
    });
    return {left, right};
}

TEST(Drawing, TextIsPlacedLeftOrCentred) {
    struct Case {
        bool centred;
        double leftAtLeast, leftAtMost, rightAtMost;  // fractions of the width
    };
    const std::vector<Case> cases = {
        {false, 0.5, 0.505, 0.7},
        {true, 0.3, 0.49, 0.7},
    };
    for (const Case& c : cases) {
        FrameWriter f;
        f.baseStyle()
            .call(std::string("SET_TEXT_CENTRE ") + (c.centred ? "1" : "0"))
            .text("HHHHHHHH", 0.5f, 0.4f);
        const Picture p = drawFrame(f.lines);
        const auto [left, right] = brightColumns(p, {0.0, 0.38, 1.0, 0.46});
        ASSERT_GE(right, 0) << "centred " << c.centred;
        EXPECT_GE(left, c.leftAtLeast * p.width - 1) << "centred " << c.centred;
        EXPECT_LE(left, c.leftAtMost * p.width) << "centred " << c.centred;
        EXPECT_LE(right, c.rightAtMost * p.width) << "centred " << c.centred;
        if (c.centred) {
            EXPECT_NEAR((left + right) / 2.0, 0.5 * p.width, 2.0);
        }
    }
}

// Right-justified text ends at its wrap's end, whatever its x.
TEST(Drawing, RightJustifiedTextEndsAtTheWrapsEnd) {
    FrameWriter f;
    f.baseStyle()
        .call("SET_TEXT_JUSTIFICATION 2")
        .call("SET_TEXT_WRAP 0.1 0.6")
        .text("457 / 457", 0.2f, 0.4f);
    const Picture p = drawFrame(f.lines);
    const auto [left, right] = brightColumns(p, {0.0, 0.38, 1.0, 0.46});
    ASSERT_GE(right, 0);
    EXPECT_LE(right, 0.6 * p.width);
    EXPECT_GE(right, 0.6 * p.width - 4) << "the last glyph's ink, short of its advance";
    EXPECT_GT(left, 0.3 * p.width) << "not drawn from x";
}

// The renderer lays text out by the same advances the game model measures
// texts with (fonts/glyph_advances.h), for each glyph and for whole texts,
// at the sizes of the menu's scales on the screens it is drawn on.
TEST(Drawing, DrawnWidthsAreTheModelsWidths) {
    std::string error;
    ASSERT_TRUE(sim::render::loadFonts(&error)) << error;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
    cairo_t* cr = cairo_create(surface);
    std::vector<std::string> texts = {"PROP_HUMAN_SEAT_MUSCLE_BENCH_PRESS_PRISON",
                                      "457 / 457",
                                      "Korvandel",
                                      "Settings  ~b~",
                                      "two  words",
                                      "lead ~b~blue~s~ and back",
                                      "~r~Error: ~s~none",
                                      "trailing   "};
    std::string everyGlyph;
    for (char c = 0x20; c < 0x7F; ++c) {
        texts.emplace_back(1, c);
        everyGlyph += c;
    }
    texts.push_back(everyGlyph);
    for (const int font : {0, 1}) {
        for (const float scale : {0.2f, 0.3f, 0.8f}) {
            for (const int height : {720, 1024, 1080, 2160}) {
                const double pixels = sim::render::fontPixels(scale, height);
                for (const std::string& text : texts) {
                    SCOPED_TRACE("font " + std::to_string(font) + " at " + std::to_string(pixels) +
                                 " px: \"" + text + "\"");
                    EXPECT_NEAR(sim::render::textWidth(cr, text, font, pixels),
                                sim::fonts::textWidthInEms(text, font) * pixels, 0.01);
                }
            }
        }
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

TEST(Drawing, WrapRangeBreaksLongText) {
    FrameWriter f;
    f.baseStyle()
        .call("SET_TEXT_WRAP 0 0.3")
        .text("one two three four five six seven eight", 0.05f, 0.2f);
    const Picture p = drawFrame(f.lines);
    EXPECT_EQ(p.count({0.31, 0.15, 1.0, 0.5}, bright), 0) << "nothing beyond the wrap end";
    EXPECT_GT(p.count({0.05, 0.235, 0.3, 0.265}, bright), 0) << "a second line below the first";
}

TEST(Drawing, PictureKeepsFractionsOfAnyScreen) {
    for (const auto& [w, h] :
         std::vector<std::pair<int, int>>{{640, 480}, {1920, 800}, {300, 900}}) {
        FrameWriter f;
        f.rect(0.25f, 0.75f, 0.1f, 0.1f, "255 255 255 255");
        const Picture p = drawFrame(f.lines, w, h);
        ASSERT_EQ(p.width, w);
        ASSERT_EQ(p.height, h);
        EXPECT_TRUE(bright(p.at(0.21, 0.71)));
        EXPECT_TRUE(bright(p.at(0.29, 0.79)));
        EXPECT_FALSE(bright(p.at(0.19, 0.75)));
        EXPECT_FALSE(bright(p.at(0.25, 0.81)));
    }
}

// ---- Frames without calls ------------------------------------------------

TEST(EmptyFrame, ShowsOnlyTheWorldBehind) {
    Screen screen;
    const Picture fresh = draw(screen, T0);
    feedFrame(screen, mainPageFrame({}), T0);
    const Picture open = draw(screen, T0);
    feedFrame(screen, {"6 IS_CONTROL_JUST_PRESSED 2 206", "6 IS_CONTROL_JUST_RELEASED 2 175"},
              T0 + 16);
    const Picture closed = draw(screen, T0 + 16);

    EXPECT_FALSE(open.sameAs(fresh, {0.0, 0.0, 1.0, 1.0}));
    EXPECT_TRUE(closed.sameAs(fresh, {0.0, 0.0, 1.0, 1.0}))
        << "the closed menu's frame draws nothing";
    for (const double y : {0.1, 0.5, 0.9})
        EXPECT_TRUE(closed.at(0.16, y) == closed.at(0.9, y))
            << "the world behind is a plain gradient";
    EXPECT_LT(closed.at(0.5, 0.9).b, closed.at(0.5, 0.1).b) << "darker towards the bottom";
}

// ---- Messages ------------------------------------------------------------

const Area SUBTITLE_BAND{0.1, 0.85, 0.9, 0.97};
const Area FEED{0.0, 0.5, 0.3, 0.82};

TEST(Messages, SubtitleShowsForItsDuration) {
    for (const std::uint32_t shown : {T0, 0xFFFFFC00u}) {
        Screen screen;
        feedFrame(screen,
                  subtitleFrame("Note: some scenarios cannot start with their entry animation."),
                  shown);
        const Picture none = draw(Screen{}, shown);
        EXPECT_GT(draw(screen, shown).count(SUBTITLE_BAND, bright), 200) << "shown at " << shown;
        feedFrame(screen, {}, shown + 2999u);
        EXPECT_GT(draw(screen, shown + 2999u).count(SUBTITLE_BAND, bright), 200) << "last moment";
        EXPECT_TRUE(draw(screen, shown + 3000u).sameAs(none, {0.0, 0.0, 1.0, 1.0}))
            << "gone after 3000 ms";
    }
}

TEST(Messages, SubtitleSitsAtTheBottomCentreInItsColours) {
    Screen screen;
    feedFrame(screen, subtitleFrame("~r~Error: ~s~You are not using any Scenario"), T0);
    const Picture p = draw(screen, T0);
    const auto red = [](Rgb c) { return c.r >= 180 && c.g <= 90 && c.b <= 90; };
    double redX = 0, whiteX = 0;
    int reds = 0, whites = 0, left = p.width, right = -1;
    p.each(SUBTITLE_BAND, [&](int x, int, Rgb c) {
        if (red(c)) {
            redX += x;
            ++reds;
        }
        if (bright(c)) {
            whiteX += x;
            ++whites;
        }
        if (red(c) || bright(c)) {
            left = std::min(left, x);
            right = std::max(right, x);
        }
    });
    ASSERT_GT(reds, 50);
    ASSERT_GT(whites, 50);
    EXPECT_LT(redX / reds, whiteX / whites) << "\"Error: \" in red before the white rest";
    EXPECT_NEAR((left + right) / 2.0, p.width / 2.0, 0.02 * p.width) << "centred";
    EXPECT_EQ(p.count({0.0, 0.0, 1.0, 0.8}, bright), 0) << "nothing above the bottom";
}

TEST(Messages, NotificationStacksAtTheLowerLeftWithItsCodes) {
    Screen screen;
    feedFrame(screen, welcomeFrame(), T0);
    feedFrame(screen, {}, T0 + 1000);
    const Picture p = draw(screen, T0 + 1000);

    const int blueBottom = inkOf(p, FEED, blue).bottom;
    ASSERT_GT(inkOf(p, FEED, blue).count, 30) << "~b~Korvandel";
    const Area above{FEED.x0, FEED.y0, FEED.x1, static_cast<double>(blueBottom + 1) / p.height};
    const Area below{FEED.x0, static_cast<double>(blueBottom + 2) / p.height, FEED.x1, FEED.y1};
    EXPECT_GT(p.count(above, bright), 30) << "\"Welcome to\" in the default white";
    EXPECT_GT(p.count(below, lit), 30) << "~n~ puts the version on a line below";
    EXPECT_EQ(p.count(below, bright), 0) << "~c~ draws it grey, not white";
    EXPECT_EQ(p.count({0.3, 0.0, 1.0, 1.0}, lit) + p.count({0.0, 0.82, 1.0, 1.0}, lit), 0)
        << "only at the lower left";

    feedFrame(screen, versionFrame(), T0 + 1000);
    const Picture two = draw(screen, T0 + 1000);
    const Ink before = inkOf(p, FEED, blue);
    const Ink after = inkOf(two, {FEED.x0, 0.0, FEED.x1, FEED.y1}, blue);
    EXPECT_NEAR(after.count, before.count, before.count / 10) << "the older one stays whole";
    EXPECT_LT(after.bottom, before.top) << "and moves up";
    const Area newest{FEED.x0, static_cast<double>(before.top) / p.height, FEED.x1, FEED.y1};
    EXPECT_GT(two.count(newest, bright), 30) << "the newest at the bottom";
    EXPECT_EQ(two.count(newest, blue), 0);

    const Picture none = draw(Screen{}, T0);
    EXPECT_TRUE(draw(screen, T0 + sim::render::NOTIFICATION_SHOW_MS + 1000).sameAs(none, FEED))
        << "expired";
}

// ---- The two ways out: PNG files and pixels in memory ---------------------

// A picture's pixels as drawPixels leaves them, in memory.
Picture drawToMemory(const Screen& screen, std::uint32_t tick, int width, int height) {
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, width);
    std::vector<unsigned char> memory(static_cast<std::size_t>(stride) * height);
    std::string error;
    if (!sim::render::drawPixels(screen, tick, memory.data(), width, height, stride, &error))
        throw std::runtime_error("drawPixels failed: " + error);
    Picture picture{width, height, {}};
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            memory.data() + static_cast<std::size_t>(y) * stride);
        for (int x = 0; x < width; ++x) picture.pixels.push_back(row[x] & 0xFFFFFF);
    }
    return picture;
}

Picture withoutTopByte(Picture picture) {
    for (std::uint32_t& p : picture.pixels) p &= 0xFFFFFF;
    return picture;
}

// The window draws each frame into memory, the snapshots into files, both
// reusing what earlier frames drew at the same size: frames at sizes in
// turn, the menu moved between them, come out the same either way.
TEST(DrawPng, AFileDecodesToThePixelsDrawnInMemory) {
    const struct {
        int width, height;
        float menuX;
    } frames[] = {{1280, 720, 0.0f}, {1280, 720, 0.3f},   {1920, 1080, 0.0f},
                  {333, 187, 0.12f}, {1280, 720, 0.0f},   {1920, 1080, 0.31f},
                  {333, 187, 0.12f}, {3840, 2160, 0.05f}, {1280, 720, 0.3f}};
    for (const auto& f : frames) {
        Screen screen;
        feedFrame(screen, welcomeFrame(), T0);
        feedFrame(screen, mainPageFrame({f.menuX, true}), T0 + 16);
        const Picture inMemory = drawToMemory(screen, T0 + 16, f.width, f.height);
        const Picture file = withoutTopByte(draw(screen, T0 + 16, f.width, f.height));
        ASSERT_EQ(file.width, f.width);
        ASSERT_EQ(file.height, f.height);
        EXPECT_TRUE(file.pixels == inMemory.pixels)
            << f.width << "x" << f.height << " with the menu at " << f.menuX;
    }
}

// Every value of every channel, at widths whose rows end in padding or not.
TEST(PngFile, DecodesToTheSurfacesPixelsAsCairosOwnWriterDoes) {
    for (const int width : {1, 3, 257, 640}) {
        const int height = 256 * 3 / width + 2;
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
        unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        std::uint32_t seed = 12345;
        for (int y = 0; y < height; ++y) {
            auto* row =
                reinterpret_cast<std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
            for (int x = 0; x < width; ++x) {
                const std::uint32_t n = static_cast<std::uint32_t>(y * width + x);
                seed = seed * 1664525u + 1013904223u;
                // The first 768 pixels walk each channel through 0 to 255 alone.
                row[x] = n < 768 ? (n % 256) << (8 * (n / 256)) : seed >> 8;
            }
        }
        cairo_surface_mark_dirty(surface);
        const std::string ours =
            (pictureDir() / ("png-ours-" + std::to_string(width) + ".png")).string();
        const std::string cairos =
            (pictureDir() / ("png-cairo-" + std::to_string(width) + ".png")).string();
        EXPECT_EQ(sim::render::writePng(surface, ours), "");
        ASSERT_EQ(cairo_surface_write_to_png(surface, cairos.c_str()), CAIRO_STATUS_SUCCESS);
        Picture expected{width, height, {}};
        for (int y = 0; y < height; ++y) {
            const auto* row =
                reinterpret_cast<const std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
            for (int x = 0; x < width; ++x) expected.pixels.push_back(row[x] & 0xFFFFFF);
        }
        cairo_surface_destroy(surface);
        EXPECT_TRUE(withoutTopByte(readPicture(ours)).pixels == expected.pixels) << width;
        EXPECT_TRUE(withoutTopByte(readPicture(cairos)).pixels == expected.pixels) << width;
    }
}

TEST(PngFile, RefusesWhatItCannotWrite) {
    cairo_surface_t* argb = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 4);
    EXPECT_NE(sim::render::writePng(argb, (pictureDir() / "argb.png").string()), "");
    cairo_surface_destroy(argb);
    cairo_surface_t* rgb = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 4, 4);
    const std::string error =
        sim::render::writePng(rgb, (pictureDir() / "no-such-dir" / "x.png").string());
    EXPECT_EQ(error, "No such file or directory") << "the caller names the file";
    EXPECT_NE(sim::render::writePng(rgb, "/dev/full"), "") << "a full disk is reported";
    cairo_surface_destroy(rgb);
}

// korvandel-contact-sheet lays the pictures out in a grid of three columns
// in the order given, each tile the picture scaled, under its name; a
// picture it cannot read leaves its tile empty and fails the run.
TEST(ContactSheet, LaysThePicturesOutInOrderUnderTheirNames) {
    const support::ScratchFolder folder;
    const auto solid = [&](const char* name, double r, double g, double b) {
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 64, 36);
        cairo_t* cr = cairo_create(surface);
        cairo_set_source_rgb(cr, r, g, b);
        cairo_paint(cr);
        cairo_destroy(cr);
        EXPECT_EQ(sim::render::writePng(surface, (folder / name).string()), "");
        cairo_surface_destroy(surface);
    };
    solid("red.png", 1, 0, 0);
    solid("blue.png", 0, 0, 1);
    const support::RunResult run =
        support::run({.arguments = {KORVANDEL_CONTACT_SHEET, "sheet.png", "red.png", "absent.png",
                                    "blue.png", "red.png"},
                      .folder = folder.path()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "korvandel-contact-sheet: cannot read absent.png\n");
    // Tiles of 426 x 240 under captions 30 high, 8 apart and from the edges.
    const Picture sheet = readPicture((folder / "sheet.png").string());
    EXPECT_EQ(sheet.width, 8 + 3 * (426 + 8));
    EXPECT_EQ(sheet.height, 8 + 2 * (30 + 240 + 8));
    const auto tileCentre = [&](int index) {
        return sheet.px(8 + (index % 3) * 434 + 213, 8 + (index / 3) * 278 + 30 + 120);
    };
    const Rgb background{31, 31, 31};
    EXPECT_EQ(tileCentre(0), (Rgb{255, 0, 0}));
    EXPECT_TRUE(near(tileCentre(1), background, 1)) << tileCentre(1);
    EXPECT_EQ(tileCentre(2), (Rgb{0, 0, 255}));
    EXPECT_EQ(tileCentre(3), (Rgb{255, 0, 0}));
    EXPECT_TRUE(near(tileCentre(4), background, 1)) << tileCentre(4);
    EXPECT_TRUE(near(sheet.px(4, 4), background, 1)) << sheet.px(4, 4);
    for (int index = 0; index < 4; ++index) {
        const int x = 8 + (index % 3) * 434;
        const int y = 8 + (index / 3) * 278;
        EXPECT_GT(sheet.count(
                      {static_cast<double>(x) / sheet.width, static_cast<double>(y) / sheet.height,
                       static_cast<double>(x + 200) / sheet.width,
                       static_cast<double>(y + 30) / sheet.height},
                      bright),
                  20)
            << "the caption of tile " << index;
    }

    const support::RunResult bare = support::run(
        {.arguments = {KORVANDEL_CONTACT_SHEET, "sheet.png"}, .folder = folder.path()});
    EXPECT_EQ(bare.exitCode, 2);
    EXPECT_EQ(bare.err, "usage: korvandel-contact-sheet OUT.png PICTURE.png...\n");
}

// ---- Failures ------------------------------------------------------------

TEST(DrawPng, ReportsWhatWentWrong) {
    Screen screen;
    std::string error;
    EXPECT_FALSE(sim::render::drawPng(screen, T0, (pictureDir() / "no-such-dir" / "x.png").string(),
                                      1280, 720, &error));
    EXPECT_EQ(error, "No such file or directory");
    error.clear();
    EXPECT_FALSE(
        sim::render::drawPng(screen, T0, (pictureDir() / "zero.png").string(), 0, 720, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(std::filesystem::exists(pictureDir() / "zero.png"));
}

// The game's on-screen keyboard, while it is open: a box over the middle
// of the screen, its title in white above a light field that holds the
// text, dark, and a caret after it.
TEST(KeyboardPicture, TheBoxShowsTheTitleTheTextAndACaret) {
    const Area title = {0.28, 0.37, 0.45, 0.415};
    const Area field = {0.30, 0.44, 0.70, 0.47};
    const Area text = {0.28, 0.44, 0.33, 0.475};
    Screen screen;
    const Picture without = draw(screen, T0);
    EXPECT_EQ(without.count(field, bright), 0);

    screen.game.keyboard = sim::render::KeyboardBox{"Enter Message", ""};
    const Picture empty = draw(screen, T0);
    EXPECT_GT(empty.count(title, bright), 0);
    EXPECT_GT(empty.count(field, bright), empty.enough(field) / 2);
    screen.game.keyboard->text = "bench";
    const Picture typed = draw(screen, T0);
    EXPECT_GT(typed.count(text, dark), empty.count(text, dark)) << "the text in the field";
    // The caret stands after the text: right of where it stood with none.
    const Area afterText = {0.33, 0.44, 0.36, 0.475};
    EXPECT_GT(typed.count(afterText, dark), empty.count(afterText, dark));
}

}  // namespace

// The menu frame: banner, row block, footer, separator, counter, arrows and
// highlight bar at the places the row counts give, and the page title.
#include "menu/frame.h"
#include "menu/page_stack.h"
#include "system/harness.h"

namespace {

class FrameTest : public SystemTest {
protected:
    void SetUp() override {
        SystemTest::SetUp();
        menuState.currentMenu = MENU_MAIN;
    }
};

const std::vector<std::string> BASE_STYLE = {
    "SET_TEXT_FONT 0",         "SET_TEXT_SCALE 0.3 0.3", "SET_TEXT_COLOUR 255 255 255 255",
    "SET_TEXT_WRAP 0 1",       "SET_TEXT_CENTRE 0",      "SET_TEXT_DROPSHADOW 0 0 0 0 0",
    "SET_TEXT_EDGE 0 0 0 0 0",
};

std::string sprite(const std::string& name, const std::string& rest) {
    return "DRAW_SPRITE \"CommonMenu\" \"" + name + "\" " + rest + " 0 0";
}

struct Geometry {
    const char* name;
    std::uint16_t rows;  // the open page's
    std::uint16_t currentOption;
    float menuX;
    // Expected places, as ~patterns.
    const char* centreX;
    const char* blockY;
    const char* blockHeight;
    const char* footerY;
    const char* separatorY;
    const char* counterX;
    const char* counterY;
    const char* arrowsX;
    const char* arrowsY;
    const char* barY;
};

const Geometry GEOMETRY_CASES[] = {
    {"no rows", 0, 1, 0.0f, "~0.16", "~0.159", "0", "~0.1765", "~0.16", "~0.2205", "~0.1641",
     "~0.158", "~0.1781", "~0.1765"},
    {"five rows", 5, 2, 0.0f, "~0.16", "~0.2465", "~0.175", "~0.3515", "~0.335", "~0.2205",
     "~0.3391", "~0.158", "~0.3531", "~0.2115"},
    {"fourteen rows", 14, 14, 0.0f, "~0.16", "~0.404", "~0.49", "~0.6665", "~0.65", "~0.2205",
     "~0.6541", "~0.158", "~0.6681", "~0.6315"},
    {"twenty rows draw as fourteen", 20, 20, 0.0f, "~0.16", "~0.404", "~0.49", "~0.6665", "~0.65",
     "~0.2205", "~0.6541", "~0.158", "~0.6681", "~0.6315"},
    {"moved right by 0.5", 5, 1, 0.5f, "~0.66", "~0.2465", "~0.175", "~0.3515", "~0.335", "~0.7205",
     "~0.3391", "~0.658", "~0.3531", "~0.1765"},
};

TEST_F(FrameTest, FrameElementsSitWhereTheRowCountPutsThem) {
    for (const Geometry& g : GEOMETRY_CASES) {
        SCOPED_TRACE(g.name);
        menuState.currentOption = g.currentOption;
        menuState.menuX = g.menuX;
        const std::string x = g.centreX;
        std::vector<std::string> expected = {
            "HAS_STREAMED_TEXTURE_DICT_LOADED \"CommonMenu\"",
            "REQUEST_STREAMED_TEXTURE_DICT \"CommonMenu\" 0",
            sprite("interaction_bgd", x + " ~0.108 ~0.22 ~0.105 0 30 144 255 255"),
            sprite("gradient_bgd", x + " " + g.blockY + " ~0.22 " + g.blockHeight + " 0 0 0 0 255"),
            sprite("gradient_bgd", x + " " + g.footerY + " ~0.22 ~0.0345 0 0 0 0 255"),
            "DRAW_RECT " + x + " " + g.separatorY + " ~0.22 ~0.0022 255 255 255 255 0",
        };
        expected.insert(expected.end(), BASE_STYLE.begin(), BASE_STYLE.end());
        const std::vector<std::string> rest = {
            "SET_TEXT_FONT 0",
            "SET_TEXT_SCALE 0.3 0.3",
            "SET_TEXT_COLOUR 255 255 255 255",
            "BEGIN_TEXT_COMMAND_DISPLAY_TEXT \"CM_ITEM_COUNT\"",
            "ADD_TEXT_COMPONENT_INTEGER " + std::to_string(g.currentOption),
            "ADD_TEXT_COMPONENT_INTEGER " + std::to_string(g.rows),
            "END_TEXT_COMMAND_DISPLAY_TEXT " + std::string(g.counterX) + " " + g.counterY + " 0",
            sprite("shop_arrows_upANDdown",
                   std::string(g.arrowsX) + " " + g.arrowsY + " ~0.033 ~0.036 0 255 255 255 255"),
            "DRAW_RECT " + x + " " + g.barY + " ~0.22 ~0.035 255 255 255 200 0",
        };
        expected.insert(expected.end(), rest.begin(), rest.end());
        prepareMenuFrame(g.rows);
        EXPECT_TRUE(callsMatch(calls(), expected));
    }
}

TEST_F(FrameTest, ClosedMenuDrawsNothing) {
    menuState.currentMenu = MENU_CLOSED;
    prepareMenuFrame(6);
    EXPECT_TRUE(calls().empty());
}

TEST_F(FrameTest, LoadedTexturesAreNotRequestedAgain) {
    session("answer HAS_STREAMED_TEXTURE_DICT_LOADED \"CommonMenu\" = 1");
    prepareMenuFrame(6);
    const std::vector<std::string> traced = calls();
    ASSERT_FALSE(traced.empty());
    EXPECT_EQ(traced[0], "HAS_STREAMED_TEXTURE_DICT_LOADED \"CommonMenu\"");
    EXPECT_TRUE(lineMatches("DRAW_SPRITE \"CommonMenu\" \"interaction_bgd\" **", traced[1]));
}

TEST_F(FrameTest, CurrentRowBeyondTheWindowKeepsTheBarInTheLastSlot) {
    menuState.currentOption = 20;
    prepareMenuFrame(30);
    const std::vector<std::string> traced = calls();
    ASSERT_FALSE(traced.empty());
    EXPECT_TRUE(
        lineMatches("DRAW_RECT ~0.16 ~0.6315 ~0.22 ~0.035 255 255 255 200 0", traced.back()));
    EXPECT_EQ(std::count(traced.begin(), traced.end(), "ADD_TEXT_COMPONENT_INTEGER 30"), 1)
        << "the counter shows the uncapped count";
}

struct TitleCase {
    const char* title;
    bool centred;
    std::vector<std::string> expectedAfterPreset;
};

TEST_F(FrameTest, TitlesAreLargeUpTo14BytesAndCentredWhenAsked) {
    const TitleCase cases[] = {
        {"Korvandel",
         true,
         {"SET_TEXT_FONT 1", "SET_TEXT_COLOUR 255 255 255 255", "SET_TEXT_CENTRE 1",
          "SET_TEXT_SCALE 0.8 0.8", "BEGIN_TEXT_COMMAND_DISPLAY_TEXT \"STRING\"",
          "ADD_TEXT_COMPONENT_SUBSTRING_PLAYER_NAME \"Korvandel\"",
          "END_TEXT_COMMAND_DISPLAY_TEXT ~0.16 ~0.085 0"}},
        {"Fourteen bytes",
         true,
         {"SET_TEXT_FONT 1", "SET_TEXT_COLOUR 255 255 255 255", "SET_TEXT_CENTRE 1",
          "SET_TEXT_SCALE 0.8 0.8", "BEGIN_TEXT_COMMAND_DISPLAY_TEXT \"STRING\"",
          "ADD_TEXT_COMPONENT_SUBSTRING_PLAYER_NAME \"Fourteen bytes\"",
          "END_TEXT_COMMAND_DISPLAY_TEXT ~0.16 ~0.085 0"}},
        {"Fifteen bytes!!",
         true,
         {"SET_TEXT_FONT 1", "SET_TEXT_COLOUR 255 255 255 255", "SET_TEXT_CENTRE 1",
          "BEGIN_TEXT_COMMAND_DISPLAY_TEXT \"STRING\"",
          "ADD_TEXT_COMPONENT_SUBSTRING_PLAYER_NAME \"Fifteen bytes!!\"",
          "END_TEXT_COMMAND_DISPLAY_TEXT ~0.16 ~0.12 0"}},
        {"Settings",
         false,
         {"SET_TEXT_FONT 1", "SET_TEXT_COLOUR 255 255 255 255", "SET_TEXT_SCALE 0.8 0.8",
          "BEGIN_TEXT_COMMAND_DISPLAY_TEXT \"STRING\"",
          "ADD_TEXT_COMPONENT_SUBSTRING_PLAYER_NAME \"Settings\"",
          "END_TEXT_COMMAND_DISPLAY_TEXT ~0.06 ~0.085 0"}},
    };
    for (const TitleCase& c : cases) {
        SCOPED_TRACE(c.title);
        menuState.centreTitle = c.centred;
        addTitle(c.title);
        std::vector<std::string> expected = BASE_STYLE;
        expected.insert(expected.end(), c.expectedAfterPreset.begin(), c.expectedAfterPreset.end());
        EXPECT_TRUE(callsMatch(calls(), expected));
    }
}

}  // namespace

// Menu rows: the 14-row window, activation, page links, toggles and the
// menu-position row.
#include "menu/rows.h"
#include "input/keyboard.h"
#include "menu/page_stack.h"
#include "pages/page_table.h"
#include "system/harness.h"

#include <cstring>

namespace {

class RowsTest : public SystemTest {
protected:
    void SetUp() override {
        SystemTest::SetUp();
        menuState.currentMenu = MENU_MAIN;
        menuState.currentOption = 1;
    }
};

const char* const LABELS[] = {"r1",  "r2",  "r3",  "r4",  "r5",  "r6",  "r7",  "r8",  "r9",
                              "r10", "r11", "r12", "r13", "r14", "r15", "r16", "r17", "r18",
                              "r19", "r20", "r21", "r22", "r23", "r24", "r25"};

int actionRuns = 0;
void countingAction() { ++actionRuns; }

// The labels drawn, in order, each with the y it was drawn at.
std::vector<std::pair<std::string, std::string>> drawnRows(const std::vector<std::string>& traced) {
    std::vector<std::pair<std::string, std::string>> rows;
    for (std::size_t i = 0; i + 1 < traced.size(); ++i) {
        if (traced[i].rfind("ADD_TEXT_COMPONENT_SUBSTRING_PLAYER_NAME ", 0) == 0 &&
            traced[i + 1].rfind("END_TEXT_COMMAND_DISPLAY_TEXT ", 0) == 0) {
            const std::vector<std::string> label = tokenize(traced[i]);
            const std::vector<std::string> at = tokenize(traced[i + 1]);
            rows.emplace_back(label[1], at[2]);
        }
    }
    return rows;
}

struct WindowCase {
    int rows;
    std::uint16_t current;
    int firstDrawn;
    int lastDrawn;
};

TEST_F(RowsTest, OnlyTheFourteenRowsOfTheWindowAreDrawn) {
    const WindowCase cases[] = {{20, 1, 1, 14},  {20, 14, 1, 14},  {20, 15, 2, 15},
                                {25, 20, 7, 20}, {25, 25, 12, 25}, {5, 0, 1, 5}};
    for (const WindowCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.rows << " rows, current " << c.current);
        menuState.currentOption = c.current;
        menuState.optionCounter = 0;
        for (int i = 0; i < c.rows; ++i) addOption(LABELS[i], noAction, NO_LINK);
        EXPECT_EQ(menuState.optionCounter, c.rows);
        const auto drawn = drawnRows(calls());
        ASSERT_EQ(static_cast<int>(drawn.size()), c.lastDrawn - c.firstDrawn + 1);
        EXPECT_EQ(drawn.front().first, "\"r" + std::to_string(c.firstDrawn) + "\"");
        EXPECT_EQ(drawn.back().first, "\"r" + std::to_string(c.lastDrawn) + "\"");
        EXPECT_TRUE(tokenMatches("~0.16", drawn.front().second)) << "first slot at 0.16";
        if (drawn.size() == 14) {
            EXPECT_TRUE(tokenMatches("~0.615", drawn.back().second)) << "last slot at 0.615";
        }
    }
}

TEST_F(RowsTest, ARowOutsideTheWindowLeavesRowYAtZero) {
    menuState.currentOption = 1;
    for (int i = 0; i < 15; ++i) addOption(LABELS[i], noAction, NO_LINK);
    EXPECT_EQ(menuState.rowY, 0.0f);
    calls();
    bool flag = false;
    addToggle("hidden toggle", flag);
    EXPECT_TRUE(calls().empty()) << "neither text nor box for a row outside the window";
}

TEST_F(RowsTest, CurrentRowIsBlackAndOthersWhite) {
    menuState.currentOption = 2;
    addOption("plain", noAction, NO_LINK);
    const std::vector<std::string> plain = calls();
    addOption("current", noAction, NO_LINK);
    const std::vector<std::string> current = calls();
    EXPECT_EQ(std::count(plain.begin(), plain.end(), "SET_TEXT_COLOUR 0 0 0 255"), 0);
    EXPECT_EQ(std::count(current.begin(), current.end(), "SET_TEXT_COLOUR 0 0 0 255"), 1);
    EXPECT_EQ(std::count(current.begin(), current.end(), "IS_CONTROL_JUST_RELEASED 2 201"), 1)
        << "only the current row runs the select test";
    EXPECT_EQ(std::count(plain.begin(), plain.end(), "IS_CONTROL_JUST_RELEASED 2 201"), 0);
}

TEST_F(RowsTest, SelectActivatesTheCurrentRowOnce) {
    session("answer IS_CONTROL_JUST_RELEASED 2 201 = 1");
    menuState.currentOption = 3;
    actionRuns = 0;
    addOption("a", countingAction, NO_LINK);
    addOption("b", countingAction, NO_LINK);
    addOption("c", countingAction, MENU_SETTINGS);
    addOption("d", countingAction, NO_LINK);
    EXPECT_EQ(actionRuns, 1);
    EXPECT_TRUE(menuState.optionPressed);
    EXPECT_EQ(menuState.pendingMenu, MENU_SETTINGS);
    const std::vector<std::string> traced = calls();
    EXPECT_EQ(std::count(traced.begin(), traced.end(), sound("SELECT")), 1);
}

TEST_F(RowsTest, SelectByKeyIsConsumed) {
    onKeyboardMessage(101, 1, 0, 0, 0, 1, 1);
    actionRuns = 0;
    addOption("a", countingAction, NO_LINK);
    menuState.optionCounter = 0;
    addOption("a", countingAction, NO_LINK);
    EXPECT_EQ(actionRuns, 1);
}

TEST_F(RowsTest, PageLinkLabelsCarryTheSuffixAndAreCut) {
    EXPECT_STREQ(linkLabel("Settings").text, "Settings  ~b~");
    EXPECT_EQ(std::strlen(linkLabel("Settings").text), 13u);

    const std::string label63(63, 'a');
    const LinkLabel full = linkLabel(label63.c_str());
    EXPECT_EQ(std::string(full.text), label63 + "  ~b~");
    EXPECT_EQ(full.text[LINK_LABEL_BUFFER_SIZE - 1], '\0') << "63 bytes fill the buffer to its end";

    const std::string label64(64, 'b');
    const std::string label500(500, 'c');
    EXPECT_EQ(std::string(linkLabel(label64.c_str()).text), std::string(63, 'b') + "  ~b~");
    EXPECT_EQ(std::string(linkLabel(label500.c_str()).text), std::string(63, 'c') + "  ~b~");
    EXPECT_STREQ(linkLabel("").text, "  ~b~");
}

TEST_F(RowsTest, ToggleInvertsItsFlagAndShowsTheNewBoxAtOnce) {
    bool flag = false;
    session("answer IS_CONTROL_JUST_RELEASED 2 201 = 1");
    EXPECT_TRUE(addToggle("toggle", flag));
    EXPECT_TRUE(flag);
    std::vector<std::string> traced = calls();
    std::vector<std::string> sprites;
    for (const std::string& line : traced) {
        if (line.rfind("DRAW_SPRITE", 0) == 0) sprites.push_back(line);
    }
    ASSERT_EQ(sprites.size(), 2u) << "the current row: plain box, then its highlighted form";
    EXPECT_TRUE(
        lineMatches("DRAW_SPRITE \"CommonMenu\" \"shop_box_tick\" ~0.233 ~0.175 ~0.033 ~0.043 0 "
                    "255 255 255 255 0 0",
                    sprites[0]));
    EXPECT_TRUE(lineMatches("DRAW_SPRITE \"CommonMenu\" \"shop_box_tickb\" **", sprites[1]));

    session("answer IS_CONTROL_JUST_RELEASED 2 201 = 0");
    calls();
    menuState.optionCounter = 0;
    EXPECT_FALSE(addToggle("toggle", flag));
    EXPECT_TRUE(flag);
}

TEST_F(RowsTest, AToggleThatIsNotCurrentDrawsOneBox) {
    menuState.currentOption = 2;
    bool flag = false;
    addToggle("toggle", flag);
    const std::vector<std::string> traced = calls();
    int sprites = 0;
    for (const std::string& line : traced) {
        if (line.rfind("DRAW_SPRITE", 0) == 0) {
            ++sprites;
            EXPECT_TRUE(lineMatches("DRAW_SPRITE \"CommonMenu\" \"shop_box_blank\" **", line));
        }
    }
    EXPECT_EQ(sprites, 1);
}

struct PositionCase {
    const char* name;
    std::vector<DWORD> keysHeld;
    std::vector<std::string> sessionLines;
    std::uint16_t current;
    bool increase;
    bool decrease;
    bool sound;
};

TEST_F(RowsTest, PositionRowRequestsMovesWhileItIsCurrent) {
    const PositionCase cases[] = {
        {"nothing held", {}, {}, 1, false, false, false},
        {"right key held", {102}, {}, 1, true, false, true},
        {"left key held", {100}, {}, 1, false, true, true},
        {"both held: right wins", {102, 100}, {}, 1, true, false, true},
        {"right control", {}, {"answer IS_CONTROL_PRESSED 2 190 = 1"}, 1, true, false, true},
        {"left control", {}, {"answer IS_CONTROL_PRESSED 2 189 = 1"}, 1, false, true, true},
        {"select pressed",
         {102},
         {"answer IS_CONTROL_JUST_RELEASED 2 201 = 1"},
         1,
         false,
         false,
         false},
        {"not current", {102}, {}, 2, false, false, false},
    };
    for (const PositionCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        for (DWORD key : c.keysHeld) onKeyboardMessage(key, 1, 0, 0, 0, 0, 0);
        for (const std::string& line : c.sessionLines) session(line);
        menuState.currentOption = c.current;
        bool increase = false;
        bool decrease = false;
        addPositionItem(7.0f, increase, decrease);
        EXPECT_EQ(increase, c.increase);
        EXPECT_EQ(decrease, c.decrease);
        const std::vector<std::string> traced = calls();
        EXPECT_EQ(std::count(traced.begin(), traced.end(), sound("Select")), c.sound ? 1 : 0);
        const std::string colour =
            c.current == 1 ? "SET_TEXT_COLOUR 0 0 0 255" : "SET_TEXT_COLOUR 255 255 255 255";
        const std::vector<std::string> number = {
            "SET_TEXT_FONT 0",
            "SET_TEXT_SCALE 0.3 0.3",
            "SET_TEXT_CENTRE 1",
            colour,
            "BEGIN_TEXT_COMMAND_DISPLAY_TEXT \"NUMBER\"",
            "ADD_TEXT_COMPONENT_FLOAT 7 0",
        };
        auto at = std::search(traced.begin(), traced.end(), number.begin(), number.end());
        ASSERT_NE(at, traced.end()) << "the number, with its own style and colour";
        EXPECT_TRUE(
            lineMatches("END_TEXT_COMMAND_DISPLAY_TEXT ~0.233 ~0.16 0", *(at + number.size())));
    }
}

}  // namespace

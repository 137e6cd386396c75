// Fast scrolling: held Up and Down repeat on the tick clock's pace, their
// release after repeats moves no more, Left and Right jump on the lists, and
// with the setting off nothing of it happens or is asked of the game.
#include "menu/scrolling.h"
#include "input/bindings.h"
#include "input/keyboard.h"
#include "menu/navigation.h"
#include "menu/page_stack.h"
#include "pages/page_table.h"
#include "pages/pages.h"
#include "system/harness.h"

#include <algorithm>

namespace {

constexpr DWORD UP_KEY = 104;
constexpr DWORD DOWN_KEY = 98;
constexpr DWORD LEFT_KEY = 100;
constexpr DWORD RIGHT_KEY = 102;
constexpr std::uint16_t ALL_ROWS = 457;

class ScrollingTest : public SystemTest {
protected:
    void SetUp() override {
        SystemTest::SetUp();
        menuSettings.fastScrolling = true;
        openMenu();
        menuState.currentMenu = MENU_ALL;
        calls();
    }
    // One frame of the page: it drew `rows` rows, then navigation runs.
    static void navigate(std::uint16_t rows = ALL_ROWS) {
        menuState.optionCounter = rows;
        handleNavigation(isListPage);
    }
    // Frames every `step` ms for `total` ms after the one at the start; the
    // times, from the start, of the frames in which the highlight moved.
    static std::vector<std::uint32_t> movesOver(std::uint32_t total, std::uint32_t step) {
        std::vector<std::uint32_t> moved;
        navigate();
        for (std::uint32_t at = step; at <= total; at += step) {
            session("wait " + std::to_string(step));
            const std::uint16_t before = menuState.currentOption;
            navigate();
            if (menuState.currentOption != before) moved.push_back(at);
        }
        return moved;
    }
    static long countOf(const std::vector<std::string>& traced, const std::string& line) {
        return std::count(traced.begin(), traced.end(), line);
    }
};

void pressKey(DWORD key) { onKeyboardMessage(key, 1, 0, 0, 0, 0, 0); }
void releaseKey(DWORD key) { onKeyboardMessage(key, 1, 0, 0, 0, 1, 1); }

// 400 ms, then every 60 ms: 400, 460, ..., 1960.
std::vector<std::uint32_t> stepsUpTo(std::uint32_t total) {
    std::vector<std::uint32_t> steps;
    for (std::uint32_t at = HOLD_REPEAT_DELAY_MS; at <= total; at += HOLD_REPEAT_INTERVAL_MS)
        steps.push_back(at);
    return steps;
}

TEST_F(ScrollingTest, AHeldKeyMovesAt400MsThenEvery60Ms) {
    menuState.currentOption = 1;
    pressKey(DOWN_KEY);
    EXPECT_EQ(movesOver(2000, 10), stepsUpTo(2000));
    EXPECT_EQ(menuState.currentOption, 28) << "2 s from row 1";
    EXPECT_EQ(countOf(calls(), sound("NAV_UP_DOWN")), 27);

    releaseKey(DOWN_KEY);
    navigate();
    navigate();
    EXPECT_EQ(menuState.currentOption, 28) << "the release after repeats moves no more";
    EXPECT_FALSE(isKeyJustUp(DOWN_KEY)) << "the release is taken";
}

TEST_F(ScrollingTest, FramesSlowerThanThePaceMoveOnceAFrame) {
    menuState.currentOption = 1;
    pressKey(DOWN_KEY);
    EXPECT_EQ(movesOver(1000, 250), (std::vector<std::uint32_t>{500, 750, 1000}));
}

TEST_F(ScrollingTest, HeldUpAndDownWrapAsStrokesDo) {
    menuState.currentOption = 1;
    pressKey(UP_KEY);
    movesOver(HOLD_REPEAT_DELAY_MS, 20);
    EXPECT_EQ(menuState.currentOption, ALL_ROWS);
    releaseKey(UP_KEY);
    navigate();

    pressKey(DOWN_KEY);
    movesOver(HOLD_REPEAT_DELAY_MS, 20);
    EXPECT_EQ(menuState.currentOption, 1);
}

TEST_F(ScrollingTest, AStrokeShorterThanTheDelayMovesOnceOnItsRelease) {
    menuState.currentOption = 5;
    pressKey(UP_KEY);
    EXPECT_TRUE(movesOver(HOLD_REPEAT_DELAY_MS - 10, 10).empty());
    releaseKey(UP_KEY);
    navigate();
    EXPECT_EQ(menuState.currentOption, 4);
    navigate();
    EXPECT_EQ(menuState.currentOption, 4);
}

TEST_F(ScrollingTest, TheControllerMovesOnItsPressAndRepeatsWhileHeld) {
    menuState.currentOption = 10;
    session("answer IS_CONTROL_JUST_PRESSED 2 187 = 1");
    session("answer IS_CONTROL_PRESSED 2 187 = 1");
    navigate();
    EXPECT_EQ(menuState.currentOption, 11);
    session("answer IS_CONTROL_JUST_PRESSED 2 187 = 0");
    const std::vector<std::uint32_t> moved = movesOver(HOLD_REPEAT_DELAY_MS + 60, 20);
    EXPECT_EQ(moved, (std::vector<std::uint32_t>{400, 460}));
    EXPECT_EQ(menuState.currentOption, 13);

    session("answer IS_CONTROL_PRESSED 2 187 = 0");
    navigate();
    EXPECT_EQ(menuState.currentOption, 13);
}

TEST_F(ScrollingTest, AHoldKeepsItsPaceAcrossTheClocksWrap) {
    session("clock 4294967196");  // 100 ms before the wrap
    menuState.currentOption = 1;
    pressKey(DOWN_KEY);
    EXPECT_EQ(movesOver(600, 20), stepsUpTo(600));
}

TEST_F(ScrollingTest, AHoldFromBeforeTheMenuOpenedStartsAfresh) {
    menuState.currentOption = 1;
    pressKey(DOWN_KEY);
    movesOver(1000, 20);
    closeMenu();
    session("wait 1000");
    pressKey(DOWN_KEY);  // the key's repeated press as it stays held
    openMenu();
    menuState.currentMenu = MENU_ALL;
    menuState.currentOption = 1;
    EXPECT_EQ(movesOver(500, 20), stepsUpTo(500));
}

TEST_F(ScrollingTest, WithTheSettingOffHoldsAndJumpsDoNothingAndAskNothing) {
    menuSettings.fastScrolling = false;
    menuState.currentOption = 1;
    pressKey(DOWN_KEY);
    session("answer IS_CONTROL_PRESSED 2 188 = 1");
    EXPECT_TRUE(movesOver(2000, 20).empty());
    releaseKey(RIGHT_KEY);
    navigate();
    EXPECT_EQ(menuState.currentOption, 1);
    const std::vector<std::string> traced = calls();
    EXPECT_EQ(countOf(traced, "IS_CONTROL_PRESSED 2 187"), 0);
    EXPECT_EQ(countOf(traced, "IS_CONTROL_PRESSED 2 188"), 0);
    EXPECT_EQ(countOf(traced, "IS_CONTROL_JUST_PRESSED 2 190"), 0);
    releaseKey(DOWN_KEY);
    navigate();
    EXPECT_EQ(menuState.currentOption, 2) << "the release moves, as it always has";
}

struct JumpCase {
    const char* name;
    MenuId menu;
    std::uint16_t rows;
    std::uint16_t from;
    std::string input;  // a key released, or a control's answer
    std::uint16_t to;
    int sounds;
};

TEST_F(ScrollingTest, LeftAndRightJumpAWindowOnTheListsAndStopAtTheEnds) {
    const std::string left = "IS_CONTROL_JUST_PRESSED 2 189";
    const std::string right = "IS_CONTROL_JUST_PRESSED 2 190";
    const JumpCase cases[] = {
        {"right from row 1", MENU_ALL, 457, 1, "right", 15, 1},
        {"right on row 450 stops at the last", MENU_ALL, 457, 450, "right", 457, 1},
        {"right on the last row", MENU_ALL, 457, 457, "right", 457, 1},
        {"left from row 15", MENU_ALL, 457, 15, "left", 1, 1},
        {"left on row 10 stops at the first", MENU_ALL, 457, 10, "left", 1, 1},
        {"left on row 1", MENU_ALL, 457, 1, "left", 1, 1},
        {"D-pad right on Human", MENU_HUMAN, 111, 100, right, 111, 1},
        {"D-pad left on Animal", MENU_ANIMAL, 36, 30, left, 16, 1},
        {"left on the main page", MENU_MAIN, 6, 4, "left", 4, 0},
        {"D-pad right on the settings page", MENU_SETTINGS, 5, 3, right, 3, 0},
    };
    for (const JumpCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        menuState.currentMenu = c.menu;
        menuState.currentOption = c.from;
        if (c.input == "left") {
            releaseKey(LEFT_KEY);
        } else if (c.input == "right") {
            releaseKey(RIGHT_KEY);
        } else {
            session("answer " + c.input + " = 1");
        }
        navigate(c.rows);
        EXPECT_EQ(menuState.currentOption, c.to);
        EXPECT_EQ(countOf(calls(), sound("NAV_UP_DOWN")), c.sounds);
    }
}

}  // namespace

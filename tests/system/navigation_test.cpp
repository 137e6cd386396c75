// Navigation: moving and wrapping the highlight, Back along the stack, the
// closes, page entry and the open request.
#include "menu/navigation.h"
#include "input/keyboard.h"
#include "menu/page_stack.h"
#include "pages/page_table.h"
#include "pages/pages.h"
#include "system/harness.h"

#include <algorithm>

namespace {

class NavigationTest : public SystemTest {
protected:
    void SetUp() override {
        SystemTest::SetUp();
        openMenu();
        calls();
    }
    // The page drew `rows` rows this frame; navigation then runs.
    static void navigate(std::uint16_t rows) {
        menuState.optionCounter = rows;
        handleNavigation(isListPage);
    }
    static long countOf(const std::vector<std::string>& traced, const std::string& line) {
        return std::count(traced.begin(), traced.end(), line);
    }
};

void releaseKey(DWORD key) { onKeyboardMessage(key, 1, 0, 0, 0, 1, 1); }

TEST_F(NavigationTest, OpenMenuPlaysSelectAndStartsOnRowOne) {
    menuState.stackTop = 5;
    menuState.currentOption = 9;
    openMenu();
    EXPECT_TRUE(callsMatch(calls(), {sound("SELECT")}));
    EXPECT_EQ(menuState.currentMenu, MENU_MAIN);
    EXPECT_EQ(menuState.currentOption, 1);
    EXPECT_EQ(menuState.stackTop, 0);
}

TEST_F(NavigationTest, EachFrameMakesItsFixedCallsInOrder) {
    navigate(6);
    const std::vector<std::string> traced = calls();
    ASSERT_GE(traced.size(), 4u + 46u);
    EXPECT_EQ(traced[0], "IS_PAUSE_MENU_ACTIVE");
    EXPECT_EQ(traced[1], "SET_RADAR_ZOOM 0");
    EXPECT_EQ(traced[2], "SET_MOBILE_PHONE_POSITION 0 0 0");
    EXPECT_EQ(traced[3], "DISABLE_CONTROL_ACTION 0 172 1");
    EXPECT_EQ(traced[48], "HIDE_HELP_TEXT_THIS_FRAME");
    EXPECT_TRUE(callsMatch({traced.begin() + 49, traced.end()},
                           {"IS_CONTROL_JUST_PRESSED 2 188", "IS_CONTROL_JUST_PRESSED 2 187",
                            "IS_CONTROL_JUST_PRESSED 2 202"}))
        << "on the main page the open request is not tested";
    EXPECT_EQ(menuState.optionCount, 6);
    EXPECT_EQ(menuState.optionCounter, 0);
}

struct MoveCase {
    const char* name;
    std::uint16_t rows;
    std::uint16_t from;
    std::vector<std::string> answers;
    std::vector<DWORD> releasedKeys;
    std::uint16_t to;
    int sounds;
};

TEST_F(NavigationTest, UpAndDownMoveAndWrap) {
    const MoveCase cases[] = {
        {"down", 6, 2, {"answer IS_CONTROL_JUST_PRESSED 2 187 = 1"}, {}, 3, 1},
        {"up", 6, 2, {"answer IS_CONTROL_JUST_PRESSED 2 188 = 1"}, {}, 1, 1},
        {"up on row 1 wraps", 6, 1, {}, {104}, 6, 1},
        {"down on the last row wraps", 6, 6, {}, {98}, 1, 1},
        {"single row, up", 1, 1, {}, {104}, 1, 1},
        {"single row, down", 1, 1, {}, {98}, 1, 1},
        {"up and down in one frame", 6, 1, {}, {104, 98}, 1, 2},
        {"control and key: the control acts, the key waits",
         6,
         3,
         {"answer IS_CONTROL_JUST_PRESSED 2 187 = 1"},
         {98},
         4,
         1},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        for (const std::string& answer : c.answers) session(answer);
        for (DWORD key : c.releasedKeys) releaseKey(key);
        menuState.currentOption = c.from;
        navigate(c.rows);
        EXPECT_EQ(menuState.currentOption, c.to);
        EXPECT_EQ(countOf(calls(), sound("NAV_UP_DOWN")), c.sounds);
    }
}

TEST_F(NavigationTest, AKeyReleaseActsOnceAndOnlyWithin100Ms) {
    releaseKey(98);
    menuState.currentOption = 1;
    navigate(6);
    navigate(6);
    EXPECT_EQ(menuState.currentOption, 2) << "one release, one move";

    releaseKey(98);
    session("wait 100");
    navigate(6);
    EXPECT_EQ(menuState.currentOption, 2) << "a release 100 ms old is not seen";
}

TEST_F(NavigationTest, BackGoesAlongTheStackAndClosesOnTheMainPage) {
    menuState.currentOption = 4;
    ASSERT_TRUE(pushMenu(MENU_MAIN, 4));
    menuState.currentMenu = MENU_HUMAN;
    menuState.currentOption = 30;
    calls();

    releaseKey(96);
    navigate(111);
    EXPECT_EQ(menuState.currentMenu, MENU_MAIN);
    EXPECT_EQ(menuState.currentOption, 4);
    EXPECT_EQ(menuState.stackTop, 0);
    std::vector<std::string> traced = calls();
    EXPECT_EQ(countOf(traced, sound("BACK")), 1);

    releaseKey(96);
    navigate(6);
    EXPECT_EQ(menuState.currentMenu, MENU_CLOSED);
    traced = calls();
    EXPECT_EQ(countOf(traced, sound("QUIT")), 1);
    EXPECT_EQ(countOf(traced, sound("BACK")), 0);
    EXPECT_EQ(countOf(traced, "ENABLE_ALL_CONTROL_ACTIONS 2"), 1);
    EXPECT_EQ(menuState.currentOption, 4) << "a close keeps the row";
}

TEST_F(NavigationTest, PauseMenuClosesAndTheLaterStepsStillRun) {
    session("answer IS_PAUSE_MENU_ACTIVE = 1");
    navigate(6);
    EXPECT_EQ(menuState.currentMenu, MENU_CLOSED);
    const std::vector<std::string> traced = calls();
    EXPECT_EQ(traced[1], "ENABLE_ALL_CONTROL_ACTIONS 2");
    EXPECT_EQ(traced[2], sound("QUIT"));
    EXPECT_EQ(countOf(traced, "HIDE_HELP_TEXT_THIS_FRAME"), 1) << "suppression still runs";
    EXPECT_EQ(countOf(traced, "IS_CONTROL_JUST_PRESSED 2 202"), 1) << "Back is still tested";
}

TEST_F(NavigationTest, BackInTheFrameOfAPauseCloseGoesBack) {
    session("answer IS_PAUSE_MENU_ACTIVE = 1");
    ASSERT_TRUE(pushMenu(MENU_MAIN, 5));
    menuState.currentMenu = MENU_SETTINGS;
    releaseKey(96);
    navigate(5);
    EXPECT_EQ(menuState.currentMenu, MENU_MAIN) << "below the main page: back, and open";
    EXPECT_EQ(menuState.currentOption, 5);

    SetUp();
    session("answer IS_PAUSE_MENU_ACTIVE = 1");
    releaseKey(96);
    navigate(6);
    EXPECT_EQ(menuState.currentMenu, MENU_CLOSED) << "on the main page: entry 0, page 0";
    EXPECT_EQ(menuState.stackTop, -1);
    openMenu();
    EXPECT_EQ(menuState.stackTop, 0);
}

TEST_F(NavigationTest, OpenRequestClosesEveryPageButTheMainPage) {
    onKeyboardMessage(119, 1, 0, 0, 0, 0, 0);
    navigate(6);
    EXPECT_EQ(menuState.currentMenu, MENU_MAIN);

    ASSERT_TRUE(pushMenu(MENU_MAIN, 3));
    menuState.currentMenu = MENU_ALL;
    navigate(457);
    EXPECT_EQ(menuState.currentMenu, MENU_CLOSED);
}

TEST_F(NavigationTest, ControllerOpenPairMovesDownThenClosesBelowTheMainPage) {
    session("answer IS_CONTROL_PRESSED 2 206 = 1");
    session("answer IS_CONTROL_JUST_PRESSED 2 187 = 1");
    menuState.currentOption = 1;
    navigate(6);
    EXPECT_EQ(menuState.currentMenu, MENU_MAIN);
    EXPECT_EQ(menuState.currentOption, 2);

    ASSERT_TRUE(pushMenu(MENU_MAIN, 2));
    menuState.currentMenu = MENU_ANIMAL;
    menuState.currentOption = 1;
    navigate(36);
    EXPECT_EQ(menuState.currentOption, 2);
    EXPECT_EQ(menuState.currentMenu, MENU_CLOSED);
}

// RB held and D-pad down just pressed; the shoulder button's own press, or
// D-pad down held, does not count.
TEST_F(NavigationTest, OpenRequestNeedsRbHeldAndDpadDownPressedOrTheHeldKey) {
    const std::string rbHeld = "IS_CONTROL_PRESSED 2 206";
    const std::string downPressed = "IS_CONTROL_JUST_PRESSED 2 187";
    struct Case {
        std::vector<std::string> answered;  // each answered 1
        bool opens;
        std::vector<std::string> asked;
    };
    const Case cases[] = {
        {{rbHeld, downPressed}, true, {rbHeld, downPressed}},
        {{rbHeld}, false, {rbHeld, downPressed}},
        {{downPressed}, false, {rbHeld}},
        {{"IS_CONTROL_JUST_PRESSED 2 206", downPressed}, false, {rbHeld}},
        {{rbHeld, "IS_CONTROL_PRESSED 2 187"}, false, {rbHeld, downPressed}},
    };
    for (const Case& c : cases) {
        SetUp();
        std::string answered;
        for (const std::string& call : c.answered) {
            session("answer " + call + " = 1");
            answered += call + "; ";
        }
        SCOPED_TRACE(answered);
        EXPECT_EQ(isOpenRequested(), c.opens);
        EXPECT_TRUE(callsMatch(calls(), c.asked)) << "187 is tested only while 206 is held";
    }

    SetUp();
    onKeyboardMessage(119, 1, 0, 0, 0, 0, 0);
    EXPECT_TRUE(isOpenRequested());
    EXPECT_TRUE(isOpenRequested()) << "the held key is not consumed";
}

TEST_F(NavigationTest, APendingPageIsEnteredAtRowOneAndTheOldOneSaved) {
    menuState.currentOption = 4;
    menuState.optionCounter = 6;
    menuState.pendingMenu = MENU_HUMAN;
    applyPendingMenu(pageRowCount);
    EXPECT_EQ(menuState.currentMenu, MENU_HUMAN);
    EXPECT_EQ(menuState.currentOption, 1);
    EXPECT_EQ(menuState.pendingMenu, 0);
    EXPECT_EQ(menuState.optionCounter, 111) << "the entered page's rows stand for those drawn";
    EXPECT_EQ(menuState.stackTop, 1);
    EXPECT_EQ(menuState.stackMenus[1], MENU_MAIN);
    EXPECT_EQ(menuState.stackOptions[1], 4);
    EXPECT_TRUE(calls().empty()) << "no sound of its own";
}

struct EntryCase {
    const char* name;
    MenuId page;
    bool fastScrolling;
    std::vector<DWORD> releasedKeys;
    std::uint16_t to;
};

// In the frame a page is entered its rows are not drawn yet: navigation
// moves within the entered page's own count, never to row 0 or past it.
TEST_F(NavigationTest, MovesInTheFrameAPageIsEnteredStayWithinItsRows) {
    const EntryCase cases[] = {
        {"up wraps to the last row", MENU_HUMAN, false, {104}, 111},
        {"up on the settings page", MENU_SETTINGS, false, {104}, 5},
        {"down goes to row 2", MENU_ALL, false, {98}, 2},
        {"up and down wrap there and back", MENU_ANIMAL, false, {104, 98}, 1},
        {"right jumps a window", MENU_ALL, true, {102}, 15},
        {"left stays on row 1", MENU_ALL, true, {100}, 1},
    };
    for (const EntryCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        menuSettings.fastScrolling = c.fastScrolling;
        menuState.currentOption = 3;
        menuState.optionCounter = 6;
        menuState.pendingMenu = c.page;
        for (DWORD key : c.releasedKeys) releaseKey(key);
        applyPendingMenu(pageRowCount);
        handleNavigation(isListPage);
        EXPECT_EQ(menuState.currentMenu, c.page);
        EXPECT_EQ(menuState.currentOption, c.to);
        EXPECT_EQ(menuState.optionCount, pageRowCount(c.page));
    }
}

TEST_F(NavigationTest, AFullStackRefusesThePageChange) {
    while (pushMenu(MENU_MAIN, 1)) {
    }
    menuState.currentMenu = MENU_SETTINGS;
    menuState.currentOption = 3;
    menuState.optionCounter = 5;
    menuState.pendingMenu = MENU_ALL;
    applyPendingMenu(pageRowCount);
    EXPECT_EQ(menuState.currentMenu, MENU_SETTINGS);
    EXPECT_EQ(menuState.currentOption, 3);
    EXPECT_EQ(menuState.optionCounter, 5) << "the rows counted still belong to this page";
    EXPECT_EQ(menuState.pendingMenu, 0);
    EXPECT_EQ(menuState.stackTop, MENU_STACK_CAPACITY - 1);
}

}  // namespace

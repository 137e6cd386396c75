// Bad input from the game and states at the edges of the menu's fields,
// each row with its outcome, and the run going on after it: version texts
// that are null or too long, a page change with the stack full, and every
// page drawn and navigated with currentOption 0 and 65535 and with stackTop
// -1. Whatever the sanitizer build runs here must stay inside the system's
// arrays.
//
// The pieces alone are tested in tests/system (formatMessage in
// messages_test, pushMenu and popMenu in state_test, applyPendingMenu in
// navigation_test); these rows run them through whole frames.
#include "input/keyboard.h"
#include "menu/frame.h"
#include "menu/navigation.h"
#include "menu/page_stack.h"
#include "menu/rows.h"
#include "open_page.h"
#include "pages/page_table.h"
#include "pages/pages.h"
#include "plugin/frame_loop.h"
#include "system/harness.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

const std::string ADD_TEXT = "ADD_TEXT_COMPONENT_SUBSTRING_PLAYER_NAME";

class BadStateTest : public SystemTest {
protected:
    void SetUp() override {
        SystemTest::SetUp();
        menuState.showWelcome = false;
    }

    // One pass of the frame loop; pulses hold for it alone.
    static std::vector<std::string> pass() {
        runFramePass();
        session("frame");
        return calls();
    }

    // The page open at `row`, below the main page as a link leaves it, and
    // drawn once, so that optionCount holds its rows.
    static void openAndDrawPage(MenuId menu, std::uint16_t row) {
        openPage(menu, row);
        pass();
    }

    // The menu opened afresh works as ever: the main page, all its rows, Down.
    static void expectTheRunGoesOn() {
        openMenu();
        pass();
        pass();
        EXPECT_EQ(menuState.currentMenu, MENU_MAIN);
        EXPECT_EQ(menuState.stackTop, 0);
        EXPECT_EQ(menuState.optionCount, pageRowCount(MENU_MAIN));
        session("pulse IS_CONTROL_JUST_PRESSED 2 187 = 1");
        pass();
        EXPECT_EQ(menuState.currentOption, 2);
    }

    static long count(const std::vector<std::string>& traced, const std::string& pattern) {
        return std::count_if(traced.begin(), traced.end(),
                             [&](const std::string& line) { return lineMatches(pattern, line); });
    }
};

struct VersionRow {
    const char* what;
    const char* answer;  // the native's result, as a session writes it
    std::string shown;
};

const VersionRow VERSION_ROWS[] = {
    {"null", "null", "Game Version: "},
    {"17 characters fit", "\"12345678901234567\"", "Game Version: 12345678901234567"},
    {"18 characters: the last is cut", "\"123456789012345678\"", "Game Version: 12345678901234567"},
    {"1000 characters: cut to 31 bytes", nullptr, "Game Version: " + std::string(17, 'v')},
};

TEST_F(BadStateTest, VersionTextsAreShownWithin31BytesAndTheRunGoesOn) {
    for (const VersionRow& row : VERSION_ROWS) {
        SCOPED_TRACE(row.what);
        SetUp();
        const std::string answer = row.answer ? row.answer : "\"" + std::string(1000, 'v') + "\"";
        session("answer GET_ONLINE_VERSION = " + answer);
        openAndDrawPage(MENU_SETTINGS, 5);
        session("pulse IS_CONTROL_JUST_RELEASED 2 201 = 1");
        const std::vector<std::string> traced = pass();
        const auto asked = std::find(traced.begin(), traced.end(), "GET_ONLINE_VERSION");
        ASSERT_GE(traced.end() - asked, 4) << "the version is asked for and shown";
        EXPECT_TRUE(callsMatch({asked, asked + 4},
                               {"GET_ONLINE_VERSION", "BEGIN_TEXT_COMMAND_THEFEED_POST \"STRING\"",
                                ADD_TEXT + " \"" + row.shown + "\"",
                                "END_TEXT_COMMAND_THEFEED_POST_TICKER_FORCED 0 1"}));
        EXPECT_EQ(count(pass(), "END_TEXT_COMMAND_THEFEED_POST_TICKER_FORCED **"), 0)
            << "shown once";
        EXPECT_EQ(menuState.currentMenu, MENU_SETTINGS);
        expectTheRunGoesOn();
    }
}

TEST_F(BadStateTest, APushWith19PagesSavedRefusesThePageAndTheRunGoesOn) {
    openAndDrawPage(MENU_MAIN, 4);
    for (std::uint16_t saved = 1; saved < MENU_STACK_CAPACITY; ++saved) {
        ASSERT_TRUE(pushMenu(MENU_MAIN, saved));
    }
    session("pulse IS_CONTROL_JUST_RELEASED 2 201 = 1");
    const std::vector<std::string> traced = pass();
    EXPECT_EQ(count(traced, sound("SELECT")), 1) << "the Human link was activated";
    EXPECT_EQ(menuState.currentMenu, MENU_MAIN) << "and the page change refused";
    EXPECT_EQ(menuState.currentOption, 4);
    EXPECT_EQ(menuState.pendingMenu, 0);
    EXPECT_EQ(menuState.stackTop, MENU_STACK_CAPACITY - 1);
    EXPECT_EQ(menuState.optionCount, pageRowCount(MENU_MAIN));

    EXPECT_EQ(count(pass(), ADD_TEXT + " **"), 1 + pageRowCount(MENU_MAIN))
        << "the main page is drawn on, its title and its rows";
    session("pulse IS_CONTROL_JUST_PRESSED 2 202 = 1");
    pass();
    EXPECT_EQ(menuState.currentMenu, MENU_CLOSED) << "Back on the main page closes";
    expectTheRunGoesOn();
    menuState.currentOption = 4;
    session("pulse IS_CONTROL_JUST_RELEASED 2 201 = 1");
    pass();
    EXPECT_EQ(menuState.currentMenu, MENU_HUMAN) << "after a new open the link works again";
    EXPECT_EQ(menuState.stackTop, 1);
}

enum class Action { NONE, SELECT, UP, DOWN, BACK };

const char* const ACTION_PULSES[] = {
    nullptr,
    "pulse IS_CONTROL_JUST_RELEASED 2 201 = 1",
    "pulse IS_CONTROL_JUST_PRESSED 2 188 = 1",
    "pulse IS_CONTROL_JUST_PRESSED 2 187 = 1",
    "pulse IS_CONTROL_JUST_PRESSED 2 202 = 1",
};

// What a frame leaves behind. PAGE is the page the case began on; ROWS is
// the page's row count.
constexpr int PAGE = -1;
constexpr int ROWS = -2;

struct Outcome {
    int menu;
    int option;
    int stackTop;
    const char* sound;  // the one sound of the frame, or none
};

struct StateRow {
    const char* what;
    std::uint16_t option;
    std::int16_t stackTop;  // on a page below the main page; the main page has one less
    Action action;
    Outcome onMain;
    Outcome below;
};

// currentOption 0 and 65535 name no row: nothing is activated, Up and Down
// count on in 16 bits. stackTop -1 leaves Back nothing to take: the menu
// closes; a link cannot save its page and stays where it is.
const StateRow STATE_ROWS[] = {
    {"option 0, no input", 0, 1, Action::NONE, {MENU_MAIN, 0, 0, nullptr}, {PAGE, 0, 1, nullptr}},
    {"option 0, select", 0, 1, Action::SELECT, {MENU_MAIN, 0, 0, nullptr}, {PAGE, 0, 1, nullptr}},
    {"option 0, up",
     0,
     1,
     Action::UP,
     {MENU_MAIN, 65535, 0, "NAV_UP_DOWN"},
     {PAGE, 65535, 1, "NAV_UP_DOWN"}},
    {"option 0, down",
     0,
     1,
     Action::DOWN,
     {MENU_MAIN, 1, 0, "NAV_UP_DOWN"},
     {PAGE, 1, 1, "NAV_UP_DOWN"}},
    {"option 0, back", 0, 1, Action::BACK, {MENU_CLOSED, 0, 0, "QUIT"}, {MENU_MAIN, 3, 0, "BACK"}},
    {"option 65535, no input",
     65535,
     1,
     Action::NONE,
     {MENU_MAIN, 65535, 0, nullptr},
     {PAGE, 65535, 1, nullptr}},
    {"option 65535, select",
     65535,
     1,
     Action::SELECT,
     {MENU_MAIN, 65535, 0, nullptr},
     {PAGE, 65535, 1, nullptr}},
    {"option 65535, up",
     65535,
     1,
     Action::UP,
     {MENU_MAIN, 65534, 0, "NAV_UP_DOWN"},
     {PAGE, 65534, 1, "NAV_UP_DOWN"}},
    {"option 65535, down",
     65535,
     1,
     Action::DOWN,
     {MENU_MAIN, 0, 0, "NAV_UP_DOWN"},
     {PAGE, 0, 1, "NAV_UP_DOWN"}},
    {"option 65535, back",
     65535,
     1,
     Action::BACK,
     {MENU_CLOSED, 65535, 0, "QUIT"},
     {MENU_MAIN, 3, 0, "BACK"}},
    {"stackTop -1, no input",
     3,
     -1,
     Action::NONE,
     {MENU_MAIN, 3, -1, nullptr},
     {PAGE, 3, -1, nullptr}},
    {"stackTop -1, up",
     1,
     -1,
     Action::UP,
     {MENU_MAIN, 6, -1, "NAV_UP_DOWN"},
     {PAGE, ROWS, -1, "NAV_UP_DOWN"}},
    {"stackTop -1, down",
     3,
     -1,
     Action::DOWN,
     {MENU_MAIN, 4, -1, "NAV_UP_DOWN"},
     {PAGE, 4, -1, "NAV_UP_DOWN"}},
    {"stackTop -1, back",
     3,
     -1,
     Action::BACK,
     {MENU_CLOSED, 3, -1, "QUIT"},
     {MENU_CLOSED, 0, -1, "BACK"}},
};

TEST_F(BadStateTest, EveryPageInEdgeStatesStaysWithinItsArraysAndTheRunGoesOn) {
    for (const Page& table : PAGES) {
        const struct {
            MenuId menu;
            int rows;
        } page = {table.id, pageRowCount(table.id)};
        for (const StateRow& row : STATE_ROWS) {
            SCOPED_TRACE(std::string(table.title) + ", " + row.what);
            SetUp();
            openAndDrawPage(page.menu, row.option);
            menuState.currentOption = row.option;
            menuState.stackTop = page.menu == MENU_MAIN && row.stackTop > 0 ? 0 : row.stackTop;
            pass();
            menuState.currentOption = row.option;
            if (const char* pulse = ACTION_PULSES[static_cast<int>(row.action)]) session(pulse);
            const std::vector<std::string> traced = pass();

            const Outcome& want = page.menu == MENU_MAIN ? row.onMain : row.below;
            EXPECT_EQ(menuState.currentMenu, want.menu == PAGE ? page.menu : want.menu);
            EXPECT_EQ(menuState.currentOption, want.option == ROWS ? page.rows : want.option);
            EXPECT_EQ(menuState.stackTop, want.stackTop);
            EXPECT_EQ(count(traced, "PLAY_SOUND_FRONTEND **"), want.sound ? 1 : 0);
            if (want.sound) {
                EXPECT_EQ(count(traced, sound(want.sound)), 1);
            }
            if (row.action == Action::NONE) {
                const int window = row.option > MAX_VISIBLE_ROWS ? 0 : std::min(page.rows, 14);
                EXPECT_EQ(count(traced, ADD_TEXT + " **"), 1 + window)
                    << "the title and the rows in the window";
            }
            expectTheRunGoesOn();
        }
    }
}

TEST_F(BadStateTest, StackTopMinusOneOnTheMainPageRefusesALink) {
    openAndDrawPage(MENU_MAIN, 5);
    menuState.stackTop = -1;
    session("pulse IS_CONTROL_JUST_RELEASED 2 201 = 1");
    const std::vector<std::string> traced = pass();
    EXPECT_EQ(count(traced, sound("SELECT")), 1) << "the Animal link was activated";
    EXPECT_EQ(menuState.currentMenu, MENU_MAIN);
    EXPECT_EQ(menuState.stackTop, -1);
    EXPECT_EQ(menuState.stackMenus[0], 0) << "entry 0 is never written";
    expectTheRunGoesOn();
}

}  // namespace

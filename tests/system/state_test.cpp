// The system state's load values, its reset, and the page stack.
#include "input/bindings.h"
#include "input/keyboard.h"
#include "menu/page_stack.h"
#include "menu/rows.h"
#include "pages/page_table.h"
#include "plugin/reset.h"
#include "support/scratch.h"
#include "system/harness.h"

#include <cstring>

namespace {

class StateTest : public SystemTest {};

TEST_F(StateTest, LoadValues) {
    EXPECT_EQ(menuState.currentMenu, MENU_CLOSED);
    EXPECT_EQ(menuState.currentOption, 0);
    EXPECT_EQ(menuState.optionCount, 0);
    EXPECT_EQ(menuState.optionCounter, 0);
    EXPECT_EQ(menuState.stackTop, 0);
    EXPECT_EQ(menuState.pendingMenu, 0);
    EXPECT_EQ(menuState.menuX, 0.0f);
    EXPECT_TRUE(menuState.centreTitle);
    EXPECT_TRUE(menuState.showWelcome);
    EXPECT_FALSE(menuState.centreOptions);
    EXPECT_FALSE(menuState.playEnterAnim);
    for (int i = 0; i < MENU_STACK_CAPACITY; ++i) {
        EXPECT_EQ(menuState.stackMenus[i], 0);
        EXPECT_EQ(menuState.stackOptions[i], 0);
    }
}

// Every part of the record and the key table, dirtied as frames would leave
// them, is back at its load value after the reset, and the settings file is
// read again.
TEST_F(StateTest, TheResetPutsEveryPartBackToItsLoadValue) {
    const support::ScratchFolder folder;
    const support::WorkingDirectory here{folder.path()};
    support::writeFile(SETTINGS_FILE, "[Controls]\nUp=65\n[Menu]\nFast Scrolling=1\n");
    menuState.currentMenu = MENU_SETTINGS;
    menuState.currentOption = 3;
    menuState.stackTop = 4;
    menuState.stackMenus[2] = MENU_ALL;
    menuState.menuX = 0.3f;
    menuState.showWelcome = false;
    menuState.openKeyAwaitsRelease = true;
    keyBindings.upKey = 1;
    heldScroll.down = {5, 2, true};
    systemState.startCheck = {"~r~Did not start: ~s~WORLD_HUMAN_SMOKING", 7};
    onKeyboardMessage(98, 1, 0, 0, 0, 1, 1);
    EXPECT_TRUE(isKeyJustUp(98)) << "a reported release";

    resetSystem();
    const std::vector<std::string> reads = calls();
    ASSERT_EQ(reads.size(), 7u) << "the seven key reads, again";
    EXPECT_EQ(reads[2], R"(GetPrivateProfileIntA "Controls" "Up" 104 "./Korvandel.ini" = 65)");
    EXPECT_EQ(keyBindings.upKey, 65u);
    EXPECT_TRUE(menuSettings.fastScrolling);
    keyBindings = SYSTEM_STATE_AT_LOAD.keyBindings;
    menuSettings = SYSTEM_STATE_AT_LOAD.menuSettings;
    EXPECT_EQ(std::memcmp(&systemState, &SYSTEM_STATE_AT_LOAD, sizeof systemState), 0);
    EXPECT_FALSE(holdsKeyMessage(98));
}

TEST_F(StateTest, PushAndPopWalkTheStackAndKeepTheEntries) {
    ASSERT_TRUE(pushMenu(MENU_MAIN, 4));
    EXPECT_EQ(menuState.stackTop, 1);
    ASSERT_TRUE(pushMenu(MENU_HUMAN, 65535));
    const SavedPage top = popMenu();
    EXPECT_EQ(top.menu, MENU_HUMAN);
    EXPECT_EQ(top.option, 65535);
    const SavedPage main = popMenu();
    EXPECT_EQ(main.menu, MENU_MAIN);
    EXPECT_EQ(main.option, 4);
    EXPECT_EQ(menuState.stackTop, 0);
    EXPECT_EQ(menuState.stackMenus[1], 1) << "entries are never cleared";
    EXPECT_EQ(menuState.stackOptions[1], 4);
    EXPECT_EQ(menuState.stackMenus[0], 0) << "entry 0 is never written";
}

TEST_F(StateTest, PopAtTheBottomGivesTheClosedPageThenNothing) {
    const SavedPage bottom = popMenu();
    EXPECT_EQ(bottom.menu, MENU_CLOSED);
    EXPECT_EQ(bottom.option, 0);
    EXPECT_EQ(menuState.stackTop, -1);

    const SavedPage below = popMenu();
    EXPECT_EQ(below.menu, MENU_CLOSED);
    EXPECT_EQ(menuState.stackTop, -1) << "no read or step below the first entry";
    EXPECT_FALSE(pushMenu(MENU_MAIN, 1)) << "entry 0 stays unwritten";
}

TEST_F(StateTest, AFullStackRefusesAPush) {
    for (int saved = 1; saved < MENU_STACK_CAPACITY; ++saved) {
        ASSERT_TRUE(pushMenu(MENU_MAIN, static_cast<std::uint16_t>(saved))) << saved;
    }
    EXPECT_EQ(menuState.stackTop, MENU_STACK_CAPACITY - 1);
    EXPECT_FALSE(pushMenu(MENU_SETTINGS, 99));
    EXPECT_EQ(menuState.stackTop, MENU_STACK_CAPACITY - 1);
    EXPECT_EQ(popMenu().option, MENU_STACK_CAPACITY - 1);
}

// A stack top that no push leaves, at the capacity or past either end, is
// a stack with nothing to take.
TEST_F(StateTest, APopOfAStackTopOutsideTheStackFindsNothing) {
    for (const int top : {MENU_STACK_CAPACITY, MENU_STACK_CAPACITY + 1, -1}) {
        SCOPED_TRACE(top);
        for (int saved = 0; saved < MENU_STACK_CAPACITY; ++saved) {
            menuState.stackMenus[saved] = MENU_SETTINGS;
            menuState.stackOptions[saved] = 7;
        }
        menuState.stackTop = top;
        const SavedPage page = popMenu();
        EXPECT_EQ(page.menu, MENU_CLOSED);
        EXPECT_EQ(page.option, 0);
        EXPECT_EQ(menuState.stackTop, top);
        EXPECT_FALSE(pushMenu(MENU_MAIN, 1));
    }
}

}  // namespace

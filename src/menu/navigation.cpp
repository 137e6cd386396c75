// Menu navigation and input.
//
// Every action has two sources: a control on the menu's control group,
// tested first, and a key, tested only when the control reports nothing.
// A key acts on its release and its record is cleared before the action
// runs, so one stroke acts once; a control acts in every frame it reports.
#include "menu/navigation.h"

#include "host/natives.h"
#include "input/bindings.h"
#include "input/keyboard.h"
#include "menu/controls.h"
#include "menu/frame.h"
#include "menu/page_stack.h"
#include "menu/scrolling.h"
#include "menu/sounds.h"

namespace {

bool isControlJustPressed(int control) {
    return native::isControlJustPressed(MENU_CONTROL_GROUP, control);
}

bool isActionRequested(int control, DWORD key) {
    return isControlJustPressed(control) || consumeKeyRelease(key);
}

// RB held and D-pad down pressed: a chord a hand can play, the shoulder
// button first.
bool isOpenPairPressed() {
    return isControlPressed(CONTROL_OPEN) && isControlJustPressed(CONTROL_DOWN);
}

// Asked in every frame, open or closed, so that the first frame that finds
// the key up ends its wait for a release.
bool isOpenKeyHeld() {
    const bool held = isKeyDown(keyBindings.openMenuKey);
    if (!held) menuState.openKeyAwaitsRelease = false;
    return held;
}

}  // namespace

// The controller pair always opens; the key only when it is not waiting
// to be released.
bool isOpenRequested() {
    const bool keyOpens = isOpenKeyHeld() && !menuState.openKeyAwaitsRelease;
    return isOpenPairPressed() || keyOpens;
}

void openMenu() {
    forgetHeldScroll();
    playMenuSound("SELECT");
    menuState.currentMenu = MENU_MAIN;
    menuState.stackTop = 0;
    menuState.currentOption = 1;
}

// A full stack refuses the page change: the page stays, with its rows. The
// page entered is first drawn in the next pass; its rows, as the page table
// counts them, stand for the rows drawn, so that Up and Down in this pass
// move within them.
void applyPendingMenu(PageRows rowsOf) {
    if (menuState.pendingMenu == 0) return;
    const MenuId target = static_cast<MenuId>(menuState.pendingMenu);
    menuState.pendingMenu = 0;
    if (!pushMenu(menuState.currentMenu, menuState.currentOption)) return;
    menuState.optionCounter = rowsOf(target);
    menuState.currentMenu = target;
    menuState.currentOption = 1;
}

// Frame by frame, with a page open:
//   step 1      the rows just drawn, or the entered page's, become
//               optionCount
//   steps 2-5   pause menu test, the game's per-frame calls, suppression
//   steps 6-8   Up, then Down against the row Up left, then Back; with
//               fast scrolling, held moves and, on the lists, page jumps
//               before Back
//   step 9      the open request closes a page below the main page
// No step ends the call early: a close by the pause menu still lets the
// later steps run. Step 9 closes only a page still open below the main
// page, so that no frame closes the menu twice.
void handleNavigation(PageTest isListPage) {
    menuState.optionCount = menuState.optionCounter;
    menuState.optionCounter = 0;

    if (native::isPauseMenuActive()) closeMenu();
    native::setRadarZoom(0);
    native::setMobilePhonePosition(0.0f, 0.0f, 0.0f);
    suppressGameControls();

    const bool upRepeats =
        menuSettings.fastScrolling && isHeldStepDue(heldScroll.up, CONTROL_UP, keyBindings.upKey);
    if (isActionRequested(CONTROL_UP, keyBindings.upKey) || upRepeats) {
        if (menuState.currentOption == 1) {
            wrapToLast();
        } else {
            moveUp();
        }
    }
    const bool downRepeats = menuSettings.fastScrolling &&
                             isHeldStepDue(heldScroll.down, CONTROL_DOWN, keyBindings.downKey);
    if (isActionRequested(CONTROL_DOWN, keyBindings.downKey) || downRepeats) {
        if (menuState.currentOption == menuState.optionCount) {
            wrapToFirst();
        } else {
            moveDown();
        }
    }
    if (menuSettings.fastScrolling && isListPage(menuState.currentMenu)) {
        if (isActionRequested(CONTROL_LEFT, keyBindings.leftKey)) jumpRows(-MAX_VISIBLE_ROWS);
        if (isActionRequested(CONTROL_RIGHT, keyBindings.rightKey)) jumpRows(MAX_VISIBLE_ROWS);
    }
    if (isActionRequested(CONTROL_BACK, keyBindings.backKey)) {
        if (menuState.currentMenu == MENU_MAIN) {
            closeMenu();
        } else {
            goBack();
        }
    }

    const bool openKeyHeld = isOpenKeyHeld();
    if (menuState.currentMenu != MENU_CLOSED && menuState.currentMenu != MENU_MAIN &&
        (isOpenPairPressed() || openKeyHeld)) {
        closeMenu();
    }
}

void moveUp() {
    --menuState.currentOption;
    playMenuSound("NAV_UP_DOWN");
}

void moveDown() {
    ++menuState.currentOption;
    playMenuSound("NAV_UP_DOWN");
}

void wrapToLast() {
    menuState.currentOption = menuState.optionCount;
    playMenuSound("NAV_UP_DOWN");
}

void wrapToFirst() {
    menuState.currentOption = 1;
    playMenuSound("NAV_UP_DOWN");
}

void goBack() {
    menuState.optionCounter = 0;
    const SavedPage page = popMenu();
    menuState.currentMenu = page.menu;
    menuState.currentOption = page.option;
    playMenuSound("BACK");
}

// Whatever closes the menu, an open key still held would open it again in
// the next frame: it has to be released first.
void closeMenu() {
    native::enableAllControlActions(MENU_CONTROL_GROUP);
    playMenuSound("QUIT");
    menuState.currentMenu = MENU_CLOSED;
    if (isKeyDown(keyBindings.openMenuKey)) menuState.openKeyAwaitsRelease = true;
}

bool isFavouritePressed() {
    return native::isControlJustReleased(MENU_CONTROL_GROUP, CONTROL_FAVOURITE) ||
           consumeKeyRelease(keyBindings.favouriteKey);
}

bool isSelectPressed() {
    if (!native::isControlJustReleased(MENU_CONTROL_GROUP, CONTROL_SELECT) &&
        !consumeKeyRelease(keyBindings.selectKey)) {
        return false;
    }
    playMenuSound("SELECT");
    return true;
}

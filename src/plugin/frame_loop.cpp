// The frame loop. Within one pass the order is always: the check of the
// scenario started last, frame, page rows, page change, navigation; a page
// opened or entered in a pass is first drawn in the next one. While the
// search's keyboard is up, the check and the keyboard's update alone.
#include "plugin/frame_loop.h"

#include "host/platform.h"
#include "menu/frame.h"
#include "menu/navigation.h"
#include "pages/pages.h"
#include "pages/search.h"
#include "scenarios/playback.h"
#include "state/system_state.h"

void runFramePass() {
    checkScenarioStarted();
    // The game's on-screen keyboard has the screen and the keys until it is
    // answered.
    if (searchState.keyboardOpen) {
        updateSearchKeyboard();
        return;
    }
    prepareMenuFrame(pageRowCount(menuState.currentMenu));
    if (menuState.currentMenu == MENU_CLOSED) {
        if (isOpenRequested()) openMenu();
        return;
    }
    drawCurrentPage();
    if (menuState.pendingMenu != 0) applyPendingMenu(pageRowCount);
    handleNavigation(isListPage);
}

void scriptMain() {
    for (;;) {
        scriptWait(0);
        runFramePass();
    }
}

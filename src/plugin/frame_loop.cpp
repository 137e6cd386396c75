// The frame loop. Within one pass the order is always: the check of the
// scenario started last, frame, page rows, page change, navigation, and the
// settings file's writes when the menu closed or a page saved on leave was
// left; a page opened or entered in a pass is first drawn in the next one.
// While the search's keyboard is up, the check and the keyboard's update
// alone.
#include "plugin/frame_loop.h"

#include "host/platform.h"
#include "menu/frame.h"
#include "menu/navigation.h"
#include "messages/messages.h"
#include "pages/kept_settings.h"
#include "pages/pages.h"
#include "pages/search.h"
#include "scenarios/favourites.h"
#include "scenarios/playback.h"
#include "state/system_state.h"

namespace {

// A failed write is told once a game; the menu goes on as before.
void saveSettingsFile() {
    const bool settingsSaved = saveKeptSettings();
    const bool saved = saveFavourites() && settingsSaved;
    if (saved || systemState.settingsFile.failureTold) return;
    systemState.settingsFile.failureTold = true;
    showSubtitle(SETTINGS_NOT_SAVED_TEXT);
}

}  // namespace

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
    const MenuId shown = menuState.currentMenu;
    drawCurrentPage();
    if (menuState.pendingMenu != 0) applyPendingMenu(pageRowCount);
    handleNavigation(isListPage);
    // Written as the menu closes or a page is left, never while it is drawn.
    if (menuState.currentMenu != shown && isSaveDue(shown, menuState.currentMenu)) {
        saveSettingsFile();
    }
}

void scriptMain() {
    for (;;) {
        scriptWait(0);
        runFramePass();
    }
}

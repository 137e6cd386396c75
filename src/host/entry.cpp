// The DLL entry and the script: load, register, and the frame loop.
#include "host/platform.h"
#include "input/bindings.h"
#include "input/keyboard.h"
#include "menu/frame.h"
#include "menu/navigation.h"
#include "menu/state.h"
#include "pages/pages.h"

namespace {

// Load-time initialisation: the bindings are read while the library is
// loaded, before the entry routine registers the script or the handler.
struct LoadTimeInitialisation {
    LoadTimeInitialisation() { loadKeyBindings(); }
} const loadTimeInitialisation;

constexpr DWORD PROCESS_DETACH = 0;
constexpr DWORD PROCESS_ATTACH = 1;

// One pass per frame: frame, page rows, page change, navigation. A page
// opened in a pass is first drawn in the next one.
void scriptMain() {
    for (;;) {
        scriptWait(0);
        prepareMenuFrame();
        if (menuState.currentMenu == MENU_CLOSED) {
            if (isOpenRequested()) openMenu();
            continue;
        }
        drawCurrentPage();
        if (menuState.pendingMenu != 0) applyPendingMenu();
        handleNavigation();
    }
}

}  // namespace

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID) {
    if (reason == PROCESS_ATTACH) {
        scriptRegister(module, scriptMain);
        keyboardHandlerRegister(onKeyboardMessage);
    } else if (reason == PROCESS_DETACH) {
        scriptUnregister(scriptMain);
        keyboardHandlerUnregister(onKeyboardMessage);
    }
    return 1;
}

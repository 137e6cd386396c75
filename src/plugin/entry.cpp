// The DLL entry: load, register, unregister.
#include "host/platform.h"
#include "input/keyboard.h"
#include "plugin/frame_loop.h"
#include "plugin/reset.h"

namespace {

// Load-time initialisation: the settings are read while the library is
// loaded, before the entry routine registers the script or the handler.
struct LoadTimeInitialisation {
    LoadTimeInitialisation() { resetSystem(); }
} const loadTimeInitialisation;

constexpr DWORD PROCESS_DETACH = 0;
constexpr DWORD PROCESS_ATTACH = 1;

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

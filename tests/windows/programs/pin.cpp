// Linked into a second build of the test plug-in: it pins the DLL as it is
// loaded, so that FreeLibrary leaves it in the process, for the host's check
// that an unload really frees the library.
#include <windows.h>

namespace {

struct Pin {
    Pin() {
        HMODULE self = nullptr;
        GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                           reinterpret_cast<LPCSTR>(this), &self);
    }
} const pin;

}  // namespace

// The three Windows functions the system uses, where the stand-in provides
// them (on Windows the platform's own run and leave no trace line).
#include "core.h"
#include "host.h"
#include "host/platform.h"
#include "ini.h"
#include "trace.h"

namespace {

// ShellExecuteA reports success with a value above 32.
constexpr std::uintptr_t SHELL_EXECUTE_DONE = 42;

}  // namespace

DWORD GetTickCount() { return sim::tickClock(); }

UINT GetPrivateProfileIntA(LPCSTR section, LPCSTR key, int defaultValue, LPCSTR fileName) {
    const UINT result = sim::readProfileInt(section, key, defaultValue, fileName);
    sim::emitTrace("GetPrivateProfileIntA " + sim::formatText(section) + " " +
                   sim::formatText(key) + " " + std::to_string(defaultValue) + " " +
                   sim::formatText(fileName) + " = " + std::to_string(result));
    return result;
}

HINSTANCE ShellExecuteA(HWND window, LPCSTR verb, LPCSTR file, LPCSTR parameters,
                        LPCSTR directory, int showCommand) {
    const std::string shownWindow =
        window == nullptr ? std::string("null")
                          : sim::formatHex64(reinterpret_cast<std::uintptr_t>(window));
    sim::emitTrace("ShellExecuteA " + shownWindow + " " + sim::formatText(verb) + " " +
                   sim::formatText(file) + " " +
                   sim::formatText(parameters) + " " +
                   sim::formatText(directory) + " " + std::to_string(showCommand));
    return reinterpret_cast<HINSTANCE>(SHELL_EXECUTE_DONE);
}

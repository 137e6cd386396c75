// Loading the plug-in on Windows with LoadLibrary, and the host's part of
// the game's surroundings.
//
// Windows runs the library's load-time initialisation and gives its DllMain
// the process attach inside LoadLibrary, and the detach inside FreeLibrary,
// as in the game's process, so the host does not call the entry itself.
//
// The platform's own functions run in the plug-in, with two exceptions that
// are the host playing the machine around the game, not changes to the
// system. Both are bound in the library's import address table right after
// LoadLibrary, before the script first runs; the load-time initialisation
// reads only the settings file and DllMain only registers, so neither reads
// the clock or opens anything before that.
//   - GetTickCount reads the session's tick clock, so that key windows,
//     message times, `wait` and `clock` give the trace they give on Linux.
//   - ShellExecuteA opens nothing: a browser started in the middle of a test
//     run helps nobody. It reports success, as the shell does, and leaves no
//     trace line, as the platform's own does not.
// GetPrivateProfileIntA stays the platform's own.
#include "sim/platform/loader.h"

#include "sim/host/host.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <windows.h>

namespace sim::loader {
namespace {

constexpr DWORD NAME_BYTES = 32768;
// ShellExecuteA reports success with a value above 32.
constexpr std::uintptr_t SHELL_EXECUTE_DONE = 42;

DWORD WINAPI sessionTickCount() { return sim::tickClock(); }

HINSTANCE WINAPI openNothing(HWND, LPCSTR, LPCSTR, LPCSTR, LPCSTR, INT) {
    return reinterpret_cast<HINSTANCE>(SHELL_EXECUTE_DONE);
}

struct Replacement {
    const char* function;
    void* address;
};

const Replacement REPLACEMENTS[] = {
    {"GetTickCount", reinterpret_cast<void*>(&sessionTickCount)},
    {"ShellExecuteA", reinterpret_cast<void*>(&openNothing)},
};

std::string lastError() {
    char text[512] = {};
    const DWORD code = GetLastError();
    if (FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
                       text, sizeof text, nullptr) == 0) {
        return "error " + std::to_string(code);
    }
    std::string message = text;
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' ||
                                message.back() == ' ' || message.back() == '.')) {
        message.pop_back();
    }
    return message;
}

template <typename T>
T* at(HMODULE module, DWORD offset) {
    return reinterpret_cast<T*>(reinterpret_cast<BYTE*>(module) + offset);
}

bool writeSlot(ULONGLONG* slot, void* address) {
    DWORD previous = 0;
    if (!VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &previous)) return false;
    *slot = reinterpret_cast<ULONGLONG>(address);
    VirtualProtect(slot, sizeof *slot, previous, &previous);
    return true;
}

// Points every import of the library named in REPLACEMENTS, from whatever
// DLL, at the host's function.
bool bindReplacements(HMODULE module) {
    const auto* dos = at<IMAGE_DOS_HEADER>(module, 0);
    const auto* headers = at<IMAGE_NT_HEADERS64>(module, static_cast<DWORD>(dos->e_lfanew));
    const IMAGE_DATA_DIRECTORY& directory =
        headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (directory.VirtualAddress == 0) return true;
    for (auto* import = at<IMAGE_IMPORT_DESCRIPTOR>(module, directory.VirtualAddress);
         import->Name != 0; ++import) {
        if (import->OriginalFirstThunk == 0) continue;  // no names to go by
        const auto* names = at<IMAGE_THUNK_DATA64>(module, import->OriginalFirstThunk);
        auto* slots = at<IMAGE_THUNK_DATA64>(module, import->FirstThunk);
        for (; names->u1.AddressOfData != 0; ++names, ++slots) {
            if (IMAGE_SNAP_BY_ORDINAL64(names->u1.Ordinal)) continue;
            const auto* byName =
                at<IMAGE_IMPORT_BY_NAME>(module, static_cast<DWORD>(names->u1.AddressOfData));
            const char* name = reinterpret_cast<const char*>(byName->Name);
            for (const Replacement& replacement : REPLACEMENTS) {
                if (std::strcmp(name, replacement.function) == 0 &&
                    !writeSlot(&slots->u1.Function, replacement.address)) {
                    return false;
                }
            }
        }
    }
    return true;
}

}  // namespace

void* open(const std::string& path, std::string& error) {
    HMODULE module = LoadLibraryA(path.c_str());
    if (module == nullptr) {
        // The error of an entry that returned FALSE, the library's own or,
        // less likely, that of a library it imports.
        error = GetLastError() == ERROR_DLL_INIT_FAILED
                    ? attachRefused(path)
                    : "cannot load " + path + ": " + lastError();
        return nullptr;
    }
    if (!bindReplacements(module)) {
        error = "cannot bind the host's functions in " + path + ": " + lastError();
        FreeLibrary(module);
        return nullptr;
    }
    return module;
}

void* symbol(void* library, const char* name) {
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}

const bool PLATFORM_CALLS_ENTRY = true;

std::string close(void* library, const std::string& path) {
    const auto module = static_cast<HMODULE>(library);
    std::string fullName(NAME_BYTES, '\0');
    fullName.resize(GetModuleFileNameA(module, fullName.data(), NAME_BYTES));
    if (!FreeLibrary(module)) return "cannot free " + path + ": " + lastError();
    if (!fullName.empty() && GetModuleHandleA(fullName.c_str()) != nullptr) {
        return path + " stayed loaded after it was freed, so its state would outlive the unload";
    }
    return {};
}

std::string executableFolder() {
    std::string path(NAME_BYTES, '\0');
    path.resize(GetModuleFileNameA(nullptr, path.data(), NAME_BYTES));
    const std::size_t separator = path.find_last_of("\\/");
    if (separator == std::string::npos) return ".\\";
    return path.substr(0, separator + 1);
}

const char* pluginFileName() { return "Korvandel.asi"; }

std::string answerSettingsFile(const std::string&) {
    return "the platform's own functions read the settings file here: replay a window's "
           "recording with korvandel-sim";
}

// The handles are never closed: the hold lasts as long as the program.
std::string holdForReading(const std::string& path) {
    const HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return "cannot hold " + path + ": no such file";
    return {};
}

}  // namespace sim::loader

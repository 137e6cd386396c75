// Loading the plug-in and the stand-in's modules on POSIX with dlopen, and
// the host's part of the game's surroundings: the stand-in's Windows
// functions read the settings file afresh for each load, once, as the game's
// plug-in finds it then.
#include "sim/platform/loader.h"

#include "sim/imports/ini.h"

#include <dlfcn.h>
#include <unistd.h>

namespace sim::loader {

void* open(const std::string& path, std::string& error) {
    forgetProfileFiles();
    // Binding every symbol now makes a missing import fail the load instead
    // of a later frame.
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        const char* reason = dlerror();
        error = "cannot load " + path + ": " + (reason != nullptr ? reason : "unknown error");
    }
    return library;
}

void* symbol(void* library, const char* name) { return dlsym(library, name); }

const bool PLATFORM_CALLS_ENTRY = false;

std::string holdForReading(const std::string& path) {
    return holdProfileFile(path) ? "" : "cannot hold " + path + ": no such file";
}

std::string answerSettingsFile(const std::string& text) {
    answerProfileFile(SETTINGS_FILE_NAME, text);
    return {};
}

std::string close(void* library, const std::string& path) {
    if (dlclose(library) != 0) {
        const char* reason = dlerror();
        return "cannot free " + path + ": " + (reason != nullptr ? reason : "unknown error");
    }
    if (void* still = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD); still != nullptr) {
        dlclose(still);
        return path + " stayed loaded after it was freed, so its state would outlive the unload";
    }
    return {};
}

std::string executableFolder() {
    char buffer[4096];
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer);
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof buffer) return "./";
    std::string path(buffer, static_cast<std::size_t>(length));
    return path.substr(0, path.rfind('/') + 1);
}

void* moduleEntry(const char* fileName, const char* entry, std::string& error) {
    const std::string path = executableFolder() + fileName;
    void* module = open(path, error);
    if (module == nullptr) return nullptr;
    void* found = symbol(module, entry);
    if (found == nullptr) error = "cannot load " + path + ": it has no " + entry;
    return found;
}

const char* pluginFileName() { return "Korvandel.so"; }

}  // namespace sim::loader

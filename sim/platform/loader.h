// Loading and freeing the plug-in's library, and the stand-in's own modules.
#pragma once

#include <string>

namespace sim::loader {

// The library's handle, or nullptr with `error` set.
void* open(const std::string& path, std::string& error);

void* symbol(void* library, const char* name);

// True where the platform itself gives the library's DllMain the process
// attach inside open and the detach inside close, as Windows does; false
// where the host must call it, as on POSIX, whose loader knows no DLL entry.
extern const bool PLATFORM_CALLS_ENTRY;

// Why a library whose DllMain returned FALSE for the process attach is not
// loaded, as Windows's loader refuses it (and gives it the detach at once).
inline std::string attachRefused(const std::string& path) {
    return "cannot load " + path + ": its DllMain returned FALSE for the process attach";
}

// Frees the library and checks that it is no longer in the process, so that
// a new load starts from its load-time state. Returns what went wrong, or an
// empty text.
std::string close(void* library, const std::string& path);

// The folder of the running executable, with a separator at the end.
std::string executableFolder();

// The entry ENTRY of the stand-in's own module FILE_NAME, beside the running
// program, loaded now; nullptr with `error` set when either is missing.
// POSIX only: the Windows build has no modules.
void* moduleEntry(const char* fileName, const char* entry, std::string& error);

// Keeps the file at `path` open for reading, sharing it for reading alone,
// until the program ends, as another program that has it open would: the
// plug-in's reads of it go on, its writes of it fail. Returns what went
// wrong, or an empty text.
std::string holdForReading(const std::string& path);

// The settings file the system reads and writes, in the working folder as
// the game's plug-in's is in the game's.
inline constexpr const char* SETTINGS_FILE_NAME = "./Korvandel.ini";

// From now on the stand-in answers the system's reads and writes of the
// settings file from `text`, in memory, leaving the file on disk alone.
// POSIX only: under Windows the platform's own functions read the file.
// Returns what went wrong, or an empty text.
std::string answerSettingsFile(const std::string& text);

// The file name of the system's library on this platform.
const char* pluginFileName();

}  // namespace sim::loader

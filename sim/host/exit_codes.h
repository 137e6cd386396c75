// The exit codes of korvandel-sim and korvandel-host.exe, each with what it
// means as --help prints it.
#pragma once

#include <array>
#include <string>

namespace sim {

// How long a call into the plug-in may take before the run ends with EXIT_HUNG.
inline constexpr unsigned WATCHDOG_SECONDS = 5;

inline constexpr int EXIT_SESSION_RAN = 0;
inline constexpr int EXIT_RUN_FAILED = 1;
inline constexpr int EXIT_MALFORMED = 2;
inline constexpr int EXIT_CRASHED = 3;
inline constexpr int EXIT_HUNG = 4;
inline constexpr int EXIT_REFUSED = 5;
inline constexpr int EXIT_LEAKED = 6;
inline constexpr int EXIT_NO_KEYBOARD = 7;

struct ExitCode {
    int code;
    std::string meaning;  // one line
};

inline std::array<ExitCode, 8> exitCodes() {
    return {{
        {EXIT_SESSION_RAN, "the session ran to its end"},
        {EXIT_RUN_FAILED,
         "the plug-in could not be loaded (its DllMain returned FALSE too) or unloaded, or a "
         "file could not be written (the trace too: a full disk, a closed standard output), or "
         "the live window could not be opened"},
        {EXIT_MALFORMED,
         "bad arguments, or the session file is unreadable or malformed: the message names the "
         "line, and nothing runs"},
        {EXIT_CRASHED, "the plug-in crashed (the message names the frame)"},
        {EXIT_HUNG, "a call into the plug-in did not come back within " +
                        std::to_string(WATCHDOG_SECONDS) + " s"},
        {EXIT_REFUSED,
         "the plug-in made a call the game would read wrongly or would not take, and the run "
         "ended at once: a native the game does not have, a native with another number of "
         "arguments than the game reads, an integer, boolean, handle or float whose high 32 "
         "bits are not zero (-1 goes as 0x00000000FFFFFFFF), a boolean other than 0 or 1, a "
         "scriptWait with anything but 0, a native or scriptWait outside the script (from the "
         "keyboard handler, DllMain, a thread of the plug-in's own, or the script after its "
         "scriptUnregister), nativePush64 or nativeCall without a nativeInit before it, more "
         "pushes than any native takes, a second scriptRegister, or any of the hook's "
         "functions from a thread of the plug-in's own, at any time; the message names the "
         "frame, what the host was doing, the call (a native by name and hash) and the counts"},
        {EXIT_LEAKED, "sanitizer builds only: LeakSanitizer found a leak at the end of the run"},
        {EXIT_NO_KEYBOARD,
         "a session line typed into or cancelled the game's on-screen keyboard while none was "
         "open (the game model opens one when the plug-in displays it): the message names the "
         "line, and the run ends there"},
    }};
}

}  // namespace sim

// How the stand-in's process ends once a run is over: at once, without the
// exit handlers and library destructors that the game's process would not
// run either, and without any DLL's detach, which Windows would give every
// DLL still loaded and no watchdog could guard (the process's other threads
// are gone by then). A coverage build writes its counters first, which
// otherwise go out only from an exit handler.
#pragma once

#include <cstdlib>

#ifdef _WIN32
#include <windows.h>
#endif

#ifdef KORVANDEL_COVERAGE
extern "C" void __gcov_dump();
#endif

namespace sim {

// Also called from the crash and hang handlers: std::_Exit is safe in a
// signal handler, and in a coverage build nothing else runs by then.
[[noreturn]] inline void leaveProcess(int exitCode) {
#ifdef KORVANDEL_COVERAGE
    __gcov_dump();
#endif
#ifdef _WIN32
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(exitCode));
#endif
    std::_Exit(exitCode);
}

}  // namespace sim

// What the stand-in "ScriptHookV.dll" does on Windows alone: its own entry.
#include "src/host/platform.h"

#include <cstdio>
#include <fcntl.h>
#include <io.h>

// The C runtime opens standard output and error in text mode, which would
// end every trace line and message there with CR LF. The DLL is attached
// before the program's own code runs and switches both to binary, so that
// they have the line ends they have on Linux and in a trace file.
extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        _setmode(_fileno(stdout), _O_BINARY);
        _setmode(_fileno(stderr), _O_BINARY);
    }
    return TRUE;
}

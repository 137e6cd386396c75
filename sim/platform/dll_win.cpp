// What the stand-in "ScriptHookV.dll" does on Windows alone: its own entry,
// and the two unregistrations as it exports them (ScriptHookV.def).
#include "src/host/platform.h"

#include <cstdio>
#include <fcntl.h>
#include <io.h>

extern "C" BOOLEAN NTAPI RtlDllShutdownInProgress();

// The C runtime opens standard output in text mode, which would end every
// trace line there with CR LF. The DLL is attached before the program's own
// code runs and switches it to binary, so that the trace has the line ends
// it has on Linux and in a trace file.
extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) _setmode(_fileno(stdout), _O_BINARY);
    return TRUE;
}

// When a session ends without `unload`, the process ends with the system
// still loaded, and Windows gives every DLL left its process detach, the
// system's included. The session is over by then: as on Linux, where the
// process ends without any detach, nothing more is traced.
extern "C" void unregisterScriptExport(ScriptFunction script) {
    if (!RtlDllShutdownInProgress()) scriptUnregister(script);
}

extern "C" void unregisterKeyboardHandlerExport(KeyboardHandler handler) {
    if (!RtlDllShutdownInProgress()) keyboardHandlerUnregister(handler);
}

// Crash reporting and the watchdog on Windows: a vectored exception handler
// (it runs on the script's fiber too, where no frame of the host's thread
// would catch anything), a SIGABRT handler for abort(), and a thread that
// watches the deadline of the call into the plug-in. All of them end the
// process with sim::leaveProcess, which gives no DLL a detach notification,
// so the trace ends with the failed frame's lines.
#include "sim/platform/guard.h"

#include "sim/host/host.h"
#include "sim/host/leave.h"
#include "sim/trace/trace.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <io.h>
#include <windows.h>

namespace sim::guard {
namespace {

struct ExceptionName {
    DWORD code;
    const char* name;
};

constexpr DWORD STATUS_HEAP_CORRUPTION_CODE = 0xC0000374;
constexpr DWORD STATUS_STACK_BUFFER_OVERRUN_CODE = 0xC0000409;

// Only faults are fatal here: other exception codes (a C++ throw, a debug
// print, a thread name) are raised on purpose and handled further on.
constexpr ExceptionName FATAL_EXCEPTIONS[] = {
    {EXCEPTION_ACCESS_VIOLATION, "EXCEPTION_ACCESS_VIOLATION"},
    {EXCEPTION_STACK_OVERFLOW, "EXCEPTION_STACK_OVERFLOW"},
    {EXCEPTION_ILLEGAL_INSTRUCTION, "EXCEPTION_ILLEGAL_INSTRUCTION"},
    {EXCEPTION_PRIV_INSTRUCTION, "EXCEPTION_PRIV_INSTRUCTION"},
    {EXCEPTION_INT_DIVIDE_BY_ZERO, "EXCEPTION_INT_DIVIDE_BY_ZERO"},
    {EXCEPTION_INT_OVERFLOW, "EXCEPTION_INT_OVERFLOW"},
    {EXCEPTION_IN_PAGE_ERROR, "EXCEPTION_IN_PAGE_ERROR"},
    {EXCEPTION_DATATYPE_MISALIGNMENT, "EXCEPTION_DATATYPE_MISALIGNMENT"},
    {EXCEPTION_ARRAY_BOUNDS_EXCEEDED, "EXCEPTION_ARRAY_BOUNDS_EXCEEDED"},
    {EXCEPTION_NONCONTINUABLE_EXCEPTION, "EXCEPTION_NONCONTINUABLE_EXCEPTION"},
    {STATUS_HEAP_CORRUPTION_CODE, "STATUS_HEAP_CORRUPTION"},
    {STATUS_STACK_BUFFER_OVERRUN_CODE, "STATUS_STACK_BUFFER_OVERRUN"},
};

constexpr DWORD WATCH_INTERVAL_MS = 50;
constexpr ULONGLONG MS_PER_SECOND = 1000;
constexpr ULONGLONG DISARMED = 0;

std::atomic<ULONGLONG> deadline{DISARMED};
std::atomic<unsigned> armedSeconds{0};
bool installed = false;
HANDLE hostThread = nullptr;

void writeText(const char* text) {
    const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    DWORD left = static_cast<DWORD>(std::strlen(text));
    while (left > 0) {
        DWORD written = 0;
        if (!WriteFile(error, text, left, &written, nullptr) || written == 0) return;
        text += written;
        left -= written;
    }
}

// Straight to the stream's handle: the host may have stopped inside the C
// runtime, holding its locks.
void writePendingLines(const sim::PendingTrace& pending) {
    if (pending.output == nullptr) return;
    const auto output = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(pending.output)));
    const char* text = pending.lines.data();
    std::size_t left = pending.lines.size();
    while (left > 0) {
        DWORD written = 0;
        const auto chunk = static_cast<DWORD>(std::min<std::size_t>(left, 1u << 30));
        if (!WriteFile(output, text, chunk, &written, nullptr) || written == 0) return;
        text += written;
        left -= written;
    }
}

[[noreturn]] void endRun(int exitCode) {
    writeWhere(writeText);
    writeText("\n");
    sim::leaveProcess(exitCode);
}

LONG WINAPI onException(EXCEPTION_POINTERS* exception) {
    const DWORD code = exception->ExceptionRecord->ExceptionCode;
    const char* name = nullptr;
    for (const ExceptionName& known : FATAL_EXCEPTIONS) {
        if (known.code == code) name = known.name;
    }
    if (name == nullptr) return EXCEPTION_CONTINUE_SEARCH;
    writePending();
    writeText("korvandel-host: the plug-in crashed with ");
    writeText(name);
    endRun(sim::EXIT_CRASHED);
}

void onAbort(int) {
    writePending();
    writeText("korvandel-host: the plug-in crashed with SIGABRT");
    endRun(sim::EXIT_CRASHED);
}

// How often the host's thread is let go on to finish writing a block of the
// trace, a millisecond each time, before it is stopped wherever it is.
constexpr int STOP_TRIES = 2000;

// SuspendThread only asks for the stop; asking for the thread's context
// waits until it has stopped, so that no line is written after it. Stopped
// inside the writing of a block, the host would leave part of it written
// and all of it still pending: it is let go on until the block is out.
void stopHostThread() {
    for (int tries = 0;; ++tries) {
        SuspendThread(hostThread);
        CONTEXT context = {};
        context.ContextFlags = CONTEXT_CONTROL;
        GetThreadContext(hostThread, &context);
        if (!sim::traceBlockGoingOut() || tries == STOP_TRIES) return;
        ResumeThread(hostThread);
        Sleep(1);
    }
}

// The host's thread may be the one that hangs, so the deadline is watched
// from a thread of its own.
DWORD WINAPI watch(void* started) {
    SetEvent(static_cast<HANDLE>(started));
    for (;;) {
        Sleep(WATCH_INTERVAL_MS);
        const ULONGLONG due = deadline.load();
        if (due == DISARMED || GetTickCount64() < due) continue;
        // The host's thread stops first, so that the trace it writes holds
        // still. On a busy machine this thread may have waited long between
        // reading the deadline and now, while the call came back and others
        // were made: only a deadline still in force is a hang.
        stopHostThread();
        if (deadline.load() != due) {
            ResumeThread(hostThread);
            continue;
        }
        writePending();
        writeText("korvandel-host: the plug-in did not come back within ");
        writeNumber(writeText, armedSeconds.load());
        writeText(" s");
        endRun(sim::EXIT_HUNG);
    }
}

}  // namespace

void writePending() {
    writePendingLines(sim::pendingTrace());
    writePendingLines(sim::pendingRecording());
}

void install() {
    if (installed) return;
    DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &hostThread, 0,
                    FALSE, DUPLICATE_SAME_ACCESS);
    AddVectoredExceptionHandler(1, onException);
    std::signal(SIGABRT, onAbort);
    // A new thread starts only once it has the loader's lock, which the
    // plug-in's DllMain holds: the watchdog must be running before the load.
    const HANDLE started = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    const HANDLE watcher =
        started == nullptr ? nullptr : CreateThread(nullptr, 0, watch, started, 0, nullptr);
    if (watcher == nullptr) {
        writeText("korvandel-host: cannot start the watchdog\n");
        TerminateProcess(GetCurrentProcess(), sim::EXIT_RUN_FAILED);
    }
    WaitForSingleObject(started, INFINITE);
    CloseHandle(started);
    CloseHandle(watcher);
    installed = true;
}

void endProcess(int exitCode, const std::string& message) {
    sim::flushTrace();
    writePendingLines(sim::pendingRecording());
    writeText(("korvandel-host: " + message + "\n").c_str());
    sim::leaveProcess(exitCode);
}

void refuseFromThread(const std::string& fault) {
    static std::atomic_flag refusing = ATOMIC_FLAG_INIT;
    if (!refusing.test_and_set()) {
        // The host's thread stops first, so that the trace it writes holds still.
        if (installed) stopHostThread();
        writePending();
        writeText("korvandel-host: refused");
        writeWhere(writeText);
        writeText(": ");
        writeText(fault.c_str());
        writeText("\n");
        sim::leaveProcess(sim::EXIT_REFUSED);
    }
    for (;;) Sleep(INFINITE);
}

void arm(unsigned seconds) {
    if (!installed) return;
    armedSeconds.store(seconds);
    deadline.store(GetTickCount64() + seconds * MS_PER_SECOND);
}

void disarm() {
    if (installed) deadline.store(DISARMED);
}

}  // namespace sim::guard

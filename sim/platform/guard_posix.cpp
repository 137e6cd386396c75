// Crash reporting and the watchdog on POSIX: signal handlers on a stack of
// their own (the script's stack may be the one that overflowed) and alarm().
// The handlers write with write(2) and end with sim::leaveProcess; the trace
// lines not yet written out go first, so that the failed frame's lines are
// kept. A refusal from another thread is written by a handler on the host's
// thread, which that thread's signal stops wherever it is.
#include "sim/platform/guard.h"

#include "sim/host/host.h"
#include "sim/host/leave.h"
#include "sim/trace/trace.h"

#include <atomic>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <pthread.h>
#include <unistd.h>

namespace sim::guard {
namespace {

struct SignalName {
    int number;
    const char* name;
};

constexpr SignalName FATAL_SIGNALS[] = {
    {SIGSEGV, "SIGSEGV"}, {SIGBUS, "SIGBUS"},   {SIGFPE, "SIGFPE"},
    {SIGILL, "SIGILL"},   {SIGABRT, "SIGABRT"},
};

constexpr std::size_t HANDLER_STACK_BYTES = 256u << 10;
alignas(16) char handlerStack[HANDLER_STACK_BYTES];
unsigned armedSeconds = 0;
bool installed = false;

// A refusal from another thread: its fault, copied before the host's thread
// is signalled, and only the first thread's.
constexpr int STOP_SIGNAL = SIGUSR1;
constexpr useconds_t STOP_RETRY_US = 1000;
constexpr std::size_t FAULT_BYTES = 4096;
pthread_t hostThread;
char threadFault[FAULT_BYTES];
std::atomic_flag refusing = ATOMIC_FLAG_INIT;

// Every frame arms and disarms the watchdog, so neither asks the kernel for
// anything: the alarm is set only when none is pending, and a call that
// comes back leaves it running. Going off, it gives a call armed less than
// its seconds ago the rest of its time, and with no call armed it is spent.
// The alarm is whole seconds, so a hang is caught within one more.
volatile std::sig_atomic_t armed = 0;
volatile std::sig_atomic_t alarmPending = 0;
std::atomic<std::int64_t> armedAt{0};  // steady clock, nanoseconds
static_assert(std::atomic<std::int64_t>::is_always_lock_free, "read in the alarm's handler");

std::int64_t nowNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    constexpr std::int64_t NANOSECONDS = 1000000000;
    return static_cast<std::int64_t>(now.tv_sec) * NANOSECONDS + now.tv_nsec;
}

void writeAll(int descriptor, const char* text, std::size_t left) {
    while (left > 0) {
        const ssize_t written = write(descriptor, text, left);
        if (written <= 0) return;
        text += written;
        left -= static_cast<std::size_t>(written);
    }
}

void writeText(const char* text) { writeAll(STDERR_FILENO, text, std::strlen(text)); }

void writePendingLines(const sim::PendingTrace& pending) {
    if (pending.output != nullptr) {
        writeAll(fileno(pending.output), pending.lines.data(), pending.lines.size());
    }
}

void onFatalSignal(int number) {
    const char* name = "a fatal signal";
    for (const SignalName& known : FATAL_SIGNALS) {
        if (known.number == number) name = known.name;
    }
    writePending();
    writeText("korvandel-sim: the plug-in crashed with ");
    writeText(name);
    writeWhere(writeText);
    writeText("\n");
    sim::leaveProcess(sim::EXIT_CRASHED);
}

void writeRefusal() {
    writeText("korvandel-sim: refused");
    writeWhere(writeText);
    writeText(": ");
    writeText(threadFault);
    writeText("\n");
}

// Inside the writing of a block of the trace, the stop waits until the
// block is out, or part of it would be written twice: the thread that asked
// for the stop asks again.
void onStop(int) {
    if (sim::traceBlockGoingOut()) return;
    writePending();
    writeRefusal();
    sim::leaveProcess(sim::EXIT_REFUSED);
}

void onAlarm(int) {
    alarmPending = 0;
    if (armed == 0) return;
    constexpr std::int64_t NANOSECONDS = 1000000000;
    const std::int64_t left =
        static_cast<std::int64_t>(armedSeconds) * NANOSECONDS - (nowNanoseconds() - armedAt);
    if (left > 0) {
        alarmPending = 1;
        alarm(static_cast<unsigned>((left + NANOSECONDS - 1) / NANOSECONDS));
        return;
    }
    writePending();
    writeText("korvandel-sim: the plug-in did not come back within ");
    writeNumber(writeText, armedSeconds);
    writeText(" s");
    writeWhere(writeText);
    writeText("\n");
    sim::leaveProcess(sim::EXIT_HUNG);
}

// The stop signals: 0 until settled, then whether a stop ends the run at its
// next frame; the signal that asked for a stop, 0 while none has.
volatile std::sig_atomic_t stopsSettled = 0;
volatile std::sig_atomic_t stopsAtNextFrame = 0;
volatile std::sig_atomic_t stopSignal = 0;

// In the signal's handler the signal raised waits until the handler returns.
void endAsSignalled(int number) {
    writePending();
    std::signal(number, SIG_DFL);
    std::raise(number);
}

void onStopSignal(int number) {
    if (stopSignal != 0 || (stopsSettled != 0 && stopsAtNextFrame == 0)) {
        endAsSignalled(number);
        return;
    }
    stopSignal = number;
}

}  // namespace

void installStopSignals() {
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    // The host's own reads and writes carry on.
    action.sa_flags = SA_RESTART;
    action.sa_handler = onStopSignal;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

void settleStops(bool endAtNextFrame) {
    stopsAtNextFrame = endAtNextFrame ? 1 : 0;
    stopsSettled = 1;
    if (!endAtNextFrame && stopSignal != 0) endAsSignalled(stopSignal);
}

bool stopRequested() { return stopSignal != 0; }

void writePending() {
    writePendingLines(sim::pendingTrace());
    writePendingLines(sim::pendingRecording());
}

void install() {
    stack_t stack{};
    stack.ss_sp = handlerStack;
    stack.ss_size = sizeof handlerStack;
    sigaltstack(&stack, nullptr);

    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_ONSTACK;
    action.sa_handler = onFatalSignal;
    for (const SignalName& known : FATAL_SIGNALS) {
        sigaction(known.number, &action, nullptr);
    }
    // The alarm may go off between calls into the plug-in, in the host's own
    // reads and writes, which carry on.
    action.sa_flags = SA_ONSTACK | SA_RESTART;
    action.sa_handler = onAlarm;
    sigaction(SIGALRM, &action, nullptr);
    action.sa_handler = onStop;
    sigaction(STOP_SIGNAL, &action, nullptr);
    hostThread = pthread_self();
    installed = true;
}

void endProcess(int exitCode, const std::string& message) {
    sim::flushTrace();
    writePendingLines(sim::pendingRecording());
    writeText(("korvandel-sim: " + message + "\n").c_str());
    sim::leaveProcess(exitCode);
}

void refuseFromThread(const std::string& fault) {
    if (!refusing.test_and_set()) {
        fault.copy(threadFault, sizeof threadFault - 1);
        // Without the handlers there is no trace written in blocks to keep.
        if (!installed) {
            writeRefusal();
            sim::leaveProcess(sim::EXIT_REFUSED);
        }
        for (;;) {
            pthread_kill(hostThread, STOP_SIGNAL);
            usleep(STOP_RETRY_US);
        }
    }
    for (;;) pause();
}

void arm(unsigned seconds) {
    if (!installed) return;
    armedSeconds = seconds;
    armedAt = nowNanoseconds();
    armed = 1;
    if (alarmPending == 0) {
        alarmPending = 1;
        alarm(seconds);
    }
}

void disarm() { armed = 0; }

}  // namespace sim::guard

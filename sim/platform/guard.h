// Failing the run when the plug-in crashes or does not come back.
#pragma once

#include "sim/host/host.h"

#include <cstdint>
#include <string>

namespace sim::guard {

void install();

// SIGINT and SIGTERM, from the first moment of main (POSIX). Until
// settleStops a first signal waits; then, in a run that ends at a stop
// (the window), it asks the run to end at its next frame, and in any other
// run it writes out what the trace holds and ends the process as the signal
// does. A second signal always ends it so, with the trace and the recording
// written out as far as they go.
void installStopSignals();
void settleStops(bool endAtNextFrame);
bool stopRequested();

// Writes out the trace's pending lines and the recording's (see pendingTrace)
// with the system's own write call, as the crash and hang handlers do: for
// another handler that ends the process at once.
void writePending();

// Ends the process at once with `exitCode`, after the trace so far and
// `message` on standard error behind the program's name. Nothing of the
// plug-in runs after it, not even its detach.
[[noreturn]] void endProcess(int exitCode, const std::string& message);

// Ends the process with EXIT_REFUSED from a thread other than the host's,
// which may be anywhere: the host's thread is stopped first, so that the
// trace holds still, and the message names the frame and what the host's
// thread was doing, then `fault`. Does not return to the calling thread.
[[noreturn]] void refuseFromThread(const std::string& fault);

// Around every call into the plug-in: a call that has not come back within
// the given time fails the run. Does nothing until install() ran.
void arm(unsigned seconds);
void disarm();

// The decimal digits of `value`, written into `digits`: for the messages of
// the crash and hang handlers, which may not allocate.
inline const char* decimalText(std::uint64_t value, char (&digits)[24]) {
    char* at = digits + sizeof digits;
    *--at = '\0';
    do {
        *--at = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    return at;
}

// For the same messages: a number's digits, and " in frame N, ACTIVITY" as
// the host's thread stands, handed piece by piece to `write`, the
// platform's own writer of a C text.
template <typename Write>
void writeNumber(Write write, std::uint64_t value) {
    char digits[24];
    write(decimalText(value, digits));
}

template <typename Write>
void writeWhere(Write write) {
    write(" in frame ");
    writeNumber(write, sim::currentFrame());
    write(", ");
    write(sim::currentActivity());
}

}  // namespace sim::guard

// The trace: every call into the game as one line, the frame's number
// first, collected in a buffer and written out in large blocks, or kept
// line by line for the tests and for the pictures of a frame.
#pragma once

#include "sim/trace/codec.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

// The trace lines recorded since the last call, each with its frame number.
// With a trace output set, lines go there instead and nothing is recorded.
std::vector<std::string> takeTrace();
void setTraceOutput(std::FILE* output);  // nullptr: record for takeTrace
// With names on, a native's name stands in a trace line in place of its hash.
void setTraceNames(bool names);

// Lines go out to the trace output in large blocks. flushTrace writes out
// every complete line and flushes the output; closeTrace does that and
// closes it. After a failed write nothing more is written, and traceError
// and closeTrace return what failed.
void flushTrace();
std::string closeTrace();
const std::string& traceError();

// For the crash and hang handlers, which may have stopped the host anywhere:
// the complete trace lines not yet written out and the stream they go to
// (nullptr for none). Every earlier line has gone out, the stream flushed,
// so the handlers write these with the system's own write call.
struct PendingTrace {
    std::string_view lines;
    std::FILE* output = nullptr;
};
PendingTrace pendingTrace();
// Whether the host is writing a block of those lines out just now: a handler
// that stopped it there would write part of the block twice.
bool traceBlockGoingOut();

// Beside the trace, the live window's recording: its complete lines not yet
// written out and their stream, which the same handlers write out after the
// trace's. Its owner keeps `*recording` whole and in place while it is set
// here (nullptr: none).
void setPendingRecording(const PendingTrace* recording);
PendingTrace pendingRecording();

// Whether the file at `path` is the one the trace or the recording goes to,
// which a picture must not overwrite. Pictures are drawn on Linux alone.
bool isTraceOrRecording(const std::string& path);

// ---- Writing lines, for the host ------------------------------------------

// Lines from now on begin with `frame`, and frameLines starts afresh.
void beginTraceFrame(std::uint64_t frame);

// With keep on, each line is kept in frameLines as well.
void keepFrameLines(bool keep);
const std::vector<std::string>& frameLines();

// Starts a trace line with the frame number and a blank; the caller writes
// the event into the buffer returned and ends the line.
codec::LineBuffer& beginTraceLine();
void endTraceLine();

// Writes one trace line: the frame number, a blank, then `event`.
void emitTrace(std::string_view event);

// The line of a call into the game is written by traceCall
// (trace_state.h), inlined into the hook's nativeCall. This is the same call
// as its line writes it, with hashes, for a message.
std::string callText(std::uint64_t hash, std::optional<std::size_t> row,
                     std::span<const std::uint64_t> arguments);

}  // namespace sim

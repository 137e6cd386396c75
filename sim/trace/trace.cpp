// The trace's buffer and its writing out.
//
// Every call into the game writes one line, so the line of a call is
// written straight into room made for all of it (trace_state.h), and goes
// out with many others in one block.
#include "sim/trace/trace.h"

#include "sim/trace/trace_state.h"

#include <cerrno>
#include <cstring>
#include <utility>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace sim {
namespace {

void noteRecording(Trace& t) { t.recordLines = t.output == nullptr || t.keepFrame; }

void noteWriteError(Trace& t) {
    if (t.writeError.empty())
        t.writeError = std::string("cannot write the trace: ") + std::strerror(errno);
}

}  // namespace

void writePendingLines(Trace& t) {
    if (t.output == nullptr || t.lineStart == 0) return;
    if (t.writeError.empty()) {
        t.blockGoingOut.store(true);
        errno = 0;
        if (std::fwrite(t.pending.view().data(), 1, t.lineStart, t.output) != t.lineStart ||
            std::fflush(t.output) != 0) {
            noteWriteError(t);
        }
    }
    t.pending.dropFront(t.lineStart);
    t.lineStart = 0;
    t.blockGoingOut.store(false);
}

void recordLine(Trace& t) {
    const std::string_view line = t.pending.view().substr(t.lineStart);
    if (t.keepFrame) t.frame.emplace_back(line);
    if (t.output == nullptr) {
        t.recorded.emplace_back(line);
        t.pending.truncate(t.lineStart);
    }
}

std::vector<std::string> takeTrace() { return std::exchange(trace().recorded, {}); }

void setTraceOutput(std::FILE* output) {
    Trace& t = trace();
    t.output = output;
    noteRecording(t);
    t.pending.clear();
    t.lineStart = 0;
    t.writeError.clear();
}

void setTraceNames(bool names) { trace().names = names; }

void flushTrace() { writePendingLines(trace()); }

std::string closeTrace() {
    Trace& t = trace();
    writePendingLines(t);
    errno = 0;
    if (t.output != nullptr && std::fclose(t.output) != 0) noteWriteError(t);
    t.output = nullptr;
    return t.writeError;
}

const std::string& traceError() { return trace().writeError; }

bool traceBlockGoingOut() { return trace().blockGoingOut.load(); }

PendingTrace pendingTrace() {
    const Trace& t = trace();
    if (t.output == nullptr || !t.writeError.empty()) return {};
    return {t.pending.view().substr(0, t.lineStart), t.output};
}

namespace {
const PendingTrace* recording = nullptr;
}  // namespace

void setPendingRecording(const PendingTrace* pending) { recording = pending; }

PendingTrace pendingRecording() { return recording == nullptr ? PendingTrace{} : *recording; }

bool isTraceOrRecording([[maybe_unused]] const std::string& path) {
#ifndef _WIN32
    struct stat target {};
    if (stat(path.c_str(), &target) != 0) return false;
    for (std::FILE* stream : {trace().output, pendingRecording().output}) {
        struct stat open {};
        if (stream != nullptr && fstat(fileno(stream), &open) == 0 &&
            open.st_dev == target.st_dev && open.st_ino == target.st_ino) {
            return true;
        }
    }
#endif
    return false;
}

void beginTraceFrame(std::uint64_t frame) {
    Trace& t = trace();
    t.writeFramePrefix(frame);
    t.frame.clear();
}

void keepFrameLines(bool keep) {
    Trace& t = trace();
    t.keepFrame = keep;
    noteRecording(t);
}

const std::vector<std::string>& frameLines() { return trace().frame; }

codec::LineBuffer& beginTraceLine() {
    Trace& t = trace();
    beginLine(t);
    return t.pending;
}

void endTraceLine() { endLine(trace()); }

void emitTrace(std::string_view event) {
    beginTraceLine().append(event);
    endTraceLine();
}

std::string callText(std::uint64_t hash, std::optional<std::size_t> row,
                     std::span<const std::uint64_t> arguments) {
    codec::LineBuffer line;
    writeCall(line, hash, row, arguments, false, trace().floatTexts);
    return std::string(line.view());
}

}  // namespace sim

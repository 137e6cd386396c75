// The core: the eight functions of the script hook, the answers to natives,
// the trace, and the plug-in's load, frames and unload.
//
// Everything runs on one thread. The script runs on its own stack and comes
// back to the host at each scriptWait; scriptWait outside the script returns
// at once. Native calls work with or without a plug-in: a test that calls the
// system's functions directly is answered and traced like the script. The
// plug-in's own calls are checked against the game's signatures as well, and
// one that the game would read wrongly ends the run; a call made from the
// host's side (a test's) is only traced, so that the trace of any call can
// be tested.
#include "sim/core/host.h"

#include "host/native_list.h"
#include "host/platform.h"
#include "sim/core/core.h"
#include "sim/core/session.h"
#include "sim/core/trace.h"
#include "sim/model/model.h"
#include "sim/platform/fiber.h"
#include "sim/platform/guard.h"
#include "sim/platform/loader.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <utility>

namespace sim {
namespace {

constexpr std::size_t RESULT_SLOTS = 8;
constexpr std::size_t COORDINATE_AXES = 3;
constexpr DWORD DLL_PROCESS_DETACH_REASON = 0;
constexpr DWORD DLL_PROCESS_ATTACH_REASON = 1;
constexpr const char* IDLE = "in the host";
// Trace lines collect in one block, written out once it holds this much.
constexpr std::size_t TRACE_BLOCK_BYTES = 256u << 10;

using DllEntry = BOOL (*)(HINSTANCE, DWORD, LPVOID);

struct Answer {
    std::uint64_t hash = 0;
    std::vector<ArgPattern> arguments;
    AnswerResult result;
    const char* text = nullptr;  // the kept copy of a text result
    bool pulse = false;
    int specificity = 0;
    std::uint64_t order = 0;
};

struct Host {
    std::uint32_t clock = START_CLOCK;
    std::uint64_t frame = 0;
    const char* activity = IDLE;

    std::FILE* output = nullptr;
    bool names = false;
    // Complete lines not yet written out, then the line being written.
    codec::LineBuffer pending;
    std::size_t lineStart = 0;
    // The frame number that begins each line, written once per frame.
    char framePrefix[codec::NUMBER_ROOM] = {};
    std::size_t framePrefixSize = 0;  // 0 until written
    std::uint64_t framePrefixOf = 0;
    bool recordLines = true;  // the lines are kept one by one: see keepsLines
    codec::FloatTexts floatTexts;
    std::string writeError;  // the first failed write; nothing is written after it
    std::vector<std::string> recorded;

    std::vector<Answer> answers;
    // A bit for each answer's hash (answerBit), so that the many calls with
    // no answer skip the search.
    std::uint64_t answerBits = 0;
    std::deque<std::string> keptTexts;  // never moved, so their addresses hold
    std::uint64_t nextOrder = 0;

    std::uint64_t resultArea[RESULT_SLOTS] = {};

    ScriptFunction script = nullptr;
    bool scriptStarted = false;
    std::vector<KeyboardHandler> handlers;

    void* library = nullptr;
    std::string libraryPath;
    DllEntry entry = nullptr;

    std::string snapshotDirectory;
    SnapshotHooks snapshotHooks;
    FrameObserver frameObserver;
    std::vector<std::string> frameLines;
};

// The call being made: its native and its arguments, in storage that only
// grows. Set before any initialiser runs, so every push writes here without
// asking for the host.
struct Call {
    static constexpr std::size_t FIRST_SLOTS = 32;
    std::uint64_t hash = 0;
    std::size_t count = 0;
    std::size_t capacity = FIRST_SLOTS;
    std::uint64_t* slots = first;
    std::unique_ptr<std::uint64_t[]> grown;
    std::uint64_t first[FIRST_SLOTS] = {};
};
constinit Call theCall;

// Made on first use, so that it is there for any static initialiser; every
// native call asks for it several times, so the check is one pointer.
Host* theHost = nullptr;

[[gnu::noinline]] void makeHost() {
    static Host instance;
    theHost = &instance;
}

Host& host() {
    if (theHost == nullptr) [[unlikely]]
        makeHost();
    return *theHost;
}

// Lines are kept one by one, besides going out in blocks, when there is no
// output to take them or a frame's lines are drawn: by snapshots or the
// live window.
bool keepsLines(const Host& h) {
    return h.output == nullptr || !h.snapshotDirectory.empty() ||
           static_cast<bool>(h.frameObserver);
}

[[gnu::noinline]] void growCallSlots() {
    const std::size_t capacity = 2 * theCall.capacity;
    std::unique_ptr<std::uint64_t[]> slots(new std::uint64_t[capacity]);
    std::copy_n(theCall.slots, theCall.count, slots.get());
    theCall.grown = std::move(slots);
    theCall.slots = theCall.grown.get();
    theCall.capacity = capacity;
}

bool matches(const ArgPattern& pattern, std::uint64_t slot) {
    switch (pattern.kind) {
        case ArgPattern::Kind::Any: return true;
        case ArgPattern::Kind::Bits: return static_cast<std::uint32_t>(slot) == pattern.bits;
        case ArgPattern::Kind::Null: return slot == 0;
        case ArgPattern::Kind::Text:
            return slot != 0 &&
                   std::strcmp(reinterpret_cast<const char*>(static_cast<std::uintptr_t>(slot)),
                               pattern.text.c_str()) == 0;
    }
    return false;
}

// One bit per row of the table of natives; sessions answer no other native.
static_assert(native::NATIVES.size() <= 64, "one bit of a 64-bit mask per native");
std::uint64_t answerBit(std::optional<std::size_t> row) {
    return row ? std::uint64_t{1} << *row : 0;
}
std::uint64_t answerBit(std::uint64_t hash) { return answerBit(codec::nativeRow(hash)); }

void noteAnswerBits(Host& h) {
    h.answerBits = 0;
    for (const Answer& answer : h.answers) h.answerBits |= answerBit(answer.hash);
}

[[gnu::noinline]] const Answer* searchAnswers(std::uint64_t hash,
                                              std::span<const std::uint64_t> arguments) {
    const Answer* best = nullptr;
    for (const Answer& answer : host().answers) {
        if (answer.hash != hash || answer.arguments.size() != arguments.size()) continue;
        if (!std::equal(answer.arguments.begin(), answer.arguments.end(), arguments.begin(),
                        matches)) {
            continue;
        }
        if (best == nullptr || answer.specificity > best->specificity ||
            (answer.specificity == best->specificity && answer.order > best->order)) {
            best = &answer;
        }
    }
    return best;
}

// `row` is the native's row in the table of natives, as codec::nativeRow
// finds it for `hash`.
const Answer* findAnswer(const Host& h, std::uint64_t hash, std::optional<std::size_t> row,
                         std::span<const std::uint64_t> arguments) {
    if ((h.answerBits & answerBit(row)) == 0) return nullptr;
    return searchAnswers(hash, arguments);
}

void writeResult(const Answer& answer, std::uint64_t* area) {
    switch (answer.result.type) {
        case ResultType::None: break;
        case ResultType::Int:
        case ResultType::Float: area[0] = answer.result.bits; break;
        case ResultType::Coordinate:
            for (std::size_t axis = 0; axis < COORDINATE_AXES; ++axis) {
                std::memcpy(&area[axis], &answer.result.coordinate[axis], sizeof(float));
            }
            break;
        case ResultType::Text: area[0] = reinterpret_cast<std::uintptr_t>(answer.text); break;
    }
}

void addAnswer(AnswerCommand command, bool pulse) {
    Host& h = host();
    Answer answer;
    answer.hash = command.hash;
    answer.arguments = std::move(command.arguments);
    answer.result = std::move(command.result);
    if (answer.result.text) {
        answer.text = h.keptTexts.emplace_back(*answer.result.text).c_str();
    }
    answer.pulse = pulse;
    answer.specificity = static_cast<int>(
        std::count_if(answer.arguments.begin(), answer.arguments.end(),
                      [](const ArgPattern& p) { return p.kind != ArgPattern::Kind::Any; }));
    answer.order = h.nextOrder++;
    std::erase_if(h.answers, [&](const Answer& old) {
        return old.hash == answer.hash && old.pulse == pulse && old.arguments == answer.arguments;
    });
    h.answerBits |= answerBit(answer.hash);
    h.answers.push_back(std::move(answer));
}

// Every call into the plug-in goes through here, under the watchdog.
template <typename Call>
void callPlugin(const char* activity, Call call) {
    Host& h = host();
    h.activity = activity;
    guard::arm(WATCHDOG_SECONDS);
    call();
    guard::disarm();
    h.activity = IDLE;
}

void resumeScript() {
    Host& h = host();
    callPlugin("running the script", [] { fiber::resume(); });
    if (h.script == nullptr) {
        fiber::destroy();
    }
}

void startScript() {
    Host& h = host();
    fiber::create(h.script);
    h.scriptStarted = true;
    resumeScript();
}

void runFrames(std::uint32_t count) {
    Host& h = host();
    for (std::uint32_t run = 0; run < count; ++run) {
        ++h.frame;
        h.frameLines.clear();
        if (h.script != nullptr) {
            if (h.scriptStarted) {
                resumeScript();
            } else {
                startScript();
            }
        }
        // The frame is seen with the answers it ran with, pulses included.
        if (!h.snapshotDirectory.empty() && h.snapshotHooks.frameEnded) {
            h.snapshotHooks.frameEnded(h.frameLines, h.clock);
        }
        if (h.frameObserver) h.frameObserver(h.frameLines, h.clock);
        if (std::erase_if(h.answers, [](const Answer& answer) { return answer.pulse; }) != 0) {
            noteAnswerBits(h);
        }
    }
}

void deliverKey(const KeyMessage& message) {
    const std::vector<KeyboardHandler> handlers = host().handlers;
    for (KeyboardHandler handler : handlers) {
        callPlugin("in the keyboard handler", [&] {
            handler(message.key, message.repeats, message.scanCode, message.isExtended,
                    message.isWithAlt, message.wasDownBefore, message.isUpNow);
        });
    }
}

bool pluginIsCalling() { return host().activity != IDLE; }

std::string countText(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " argument" : " arguments");
}

constexpr bool goesAs32Bits(native::Kind kind) {
    return kind == native::Kind::Integer || kind == native::Kind::Boolean ||
           kind == native::Kind::Handle;
}

// What a real hook would read wrongly in a call that writeNativeCall finds
// amiss: a native the game does not have, another number of arguments than
// the game reads, or an integer, boolean or handle with anything in its high
// half.
std::string callFault(std::uint64_t hash, std::span<const std::uint64_t> arguments) {
    const native::Signature* signature = native::findNative(hash);
    if (signature == nullptr) {
        return codec::hex64Text(hash) + " is no native of the game (" +
               countText(arguments.size()) + " pushed)";
    }
    const std::string named = std::string(signature->name) + " (" + codec::hex64Text(hash) + ")";
    if (arguments.size() != signature->parameterCount) {
        return named + " got " + countText(arguments.size()) + ", the game reads " +
               std::to_string(signature->parameterCount);
    }
    for (std::size_t index = 0; index < arguments.size(); ++index) {
        const native::Parameter& parameter = signature->parameters[index];
        if (goesAs32Bits(parameter.kind) && (arguments[index] >> 32) != 0) {
            return named + " argument " + std::to_string(index + 1) + " (" +
                   std::string(parameter.type) + " " + std::string(parameter.name) + ") is " +
                   codec::hex64Text(arguments[index]) +
                   "; an integer, boolean or handle goes with its high 32 bits zero";
        }
    }
    return {};
}

[[noreturn]] void refuse(const std::string& fault) {
    guard::endProcess(EXIT_REFUSED, "refused in frame " + std::to_string(host().frame) + ", " +
                                        host().activity + ": " + fault);
}

void takeSnapshot(std::string_view fileName, std::string& error) {
    const Host& h = host();
    if (h.snapshotDirectory.empty() || !h.snapshotHooks.draw) return;
    error = h.snapshotHooks.draw(h.snapshotDirectory + "/" + std::string(fileName), h.clock);
}

void noteWriteError() {
    Host& h = host();
    if (h.writeError.empty())
        h.writeError = std::string("cannot write the trace: ") + std::strerror(errno);
}

// Writes out the complete lines; a line being written stays.
void writePendingLines() {
    Host& h = host();
    if (h.output == nullptr || h.lineStart == 0) return;
    if (h.writeError.empty()) {
        errno = 0;
        if (std::fwrite(h.pending.view().data(), 1, h.lineStart, h.output) != h.lineStart ||
            std::fflush(h.output) != 0) {
            noteWriteError();
        }
    }
    h.pending.dropFront(h.lineStart);
    h.lineStart = 0;
}

[[gnu::noinline]] void writeFramePrefix(Host& h) {
    char* end = std::to_chars(h.framePrefix, h.framePrefix + sizeof h.framePrefix - 1, h.frame).ptr;
    *end++ = ' ';
    h.framePrefixSize = static_cast<std::size_t>(end - h.framePrefix);
    h.framePrefixOf = h.frame;
}

// The frame number and a blank that begin a line.
void beginLine(Host& h) {
    if (h.framePrefixOf != h.frame || h.framePrefixSize == 0) [[unlikely]]
        writeFramePrefix(h);
    h.lineStart = h.pending.size();
    char* at = h.pending.room(sizeof h.framePrefix);
    std::memcpy(at, h.framePrefix, sizeof h.framePrefix);
    h.pending.commit(at + h.framePrefixSize);
}

[[gnu::noinline]] void recordLine(Host& h) {
    const std::string_view line = h.pending.view().substr(h.lineStart);
    if (!h.snapshotDirectory.empty() || h.frameObserver) h.frameLines.emplace_back(line);
    if (h.output == nullptr) {
        h.recorded.emplace_back(line);
        h.pending.truncate(h.lineStart);
    }
}

void endLine(Host& h) {
    if (h.recordLines) [[unlikely]] {
        recordLine(h);
        if (h.output == nullptr) return;
    }
    h.pending.push('\n');
    h.lineStart = h.pending.size();
    if (h.lineStart >= TRACE_BLOCK_BYTES) [[unlikely]]
        writePendingLines();
}

}  // namespace

codec::LineBuffer& beginTraceLine() {
    Host& h = host();
    beginLine(h);
    return h.pending;
}

void endTraceLine() { endLine(host()); }

void emitTrace(std::string_view event) {
    beginTraceLine().append(event);
    endTraceLine();
}

std::string execute(const ParsedSession& session, const Command& command) {
    using Kind = Command::Kind;
    Host& h = host();
    std::string error;
    switch (command.kind) {
        case Kind::Frame: runFrames(command.value); break;
        case Kind::Wait: h.clock += command.value; break;
        case Kind::Clock: h.clock = command.value; break;
        case Kind::Key:
        case Kind::KeyMessage: deliverKey(session.keyMessage(command)); break;
        case Kind::Answer:
        case Kind::Pulse: addAnswer(session.answer(command), command.kind == Kind::Pulse); break;
        case Kind::Reload: {
            const std::string path = h.libraryPath;
            error = unload();
            if (error.empty()) error = load(path);
            break;
        }
        case Kind::Unload: error = unload(); break;
        case Kind::Snapshot: takeSnapshot(session.fileName(command), error); break;
        case Kind::Model: model::setEnabled(command.value != 0); break;
    }
    if (error.empty()) error = h.writeError;
    return error;
}

std::string runLine(std::string_view line) {
    ParsedSession session;
    if (std::string error = SessionReader(session).readLine(line, 1); !error.empty()) return error;
    return session.commands.empty() ? std::string() : execute(session, session.commands.front());
}

std::string reset() {
    Host& h = host();
    const bool wasLoaded = h.library != nullptr;
    const std::string path = h.libraryPath;
    std::string error = wasLoaded ? unload() : std::string();

    h.clock = START_CLOCK;
    h.frame = 0;
    h.recorded.clear();
    h.answers.clear();
    h.answerBits = 0;
    h.keptTexts.clear();
    h.nextOrder = 0;
    h.script = nullptr;
    h.scriptStarted = false;
    fiber::destroy();
    h.handlers.clear();
    h.frameLines.clear();
    model::reset();

    if (wasLoaded && error.empty()) error = load(path);
    return error;
}

std::optional<std::uint32_t> answeredBits(std::uint64_t hash,
                                          std::span<const std::uint64_t> arguments) {
    const Answer* answer =
        findAnswer(host(), hash, codec::nativeRow(hash), {arguments.begin(), arguments.end()});
    if (answer == nullptr) return std::nullopt;
    std::uint64_t area[RESULT_SLOTS] = {};
    writeResult(*answer, area);
    return static_cast<std::uint32_t>(area[0]);
}

std::uint32_t tickClock() { return host().clock; }
void setTickClock(std::uint32_t time) { host().clock = time; }
std::uint64_t currentFrame() { return host().frame; }
const char* currentActivity() { return host().activity; }

std::vector<std::string> takeTrace() { return std::exchange(host().recorded, {}); }

void setTraceOutput(std::FILE* output) {
    Host& h = host();
    h.output = output;
    h.recordLines = keepsLines(h);
    h.pending.clear();
    h.lineStart = 0;
    h.writeError.clear();
}

void setTraceNames(bool names) { host().names = names; }

void flushTrace() { writePendingLines(); }

PendingTrace pendingTrace() {
    const Host& h = host();
    if (h.output == nullptr || !h.writeError.empty()) return {};
    return {h.pending.view().substr(0, h.lineStart), h.output};
}

std::string closeTrace() {
    Host& h = host();
    flushTrace();
    errno = 0;
    if (h.output != nullptr && std::fclose(h.output) != 0) noteWriteError();
    h.output = nullptr;
    return h.writeError;
}

std::string load(const std::string& path) {
    Host& h = host();
    if (h.library != nullptr) return "a plug-in is loaded already: " + h.libraryPath;
    std::string error;
    void* library = nullptr;
    callPlugin("loading the plug-in", [&] { library = loader::open(path, error); });
    if (library == nullptr) return error;
    DllEntry entry = nullptr;
    if (!loader::PLATFORM_CALLS_ENTRY) {
        entry = reinterpret_cast<DllEntry>(loader::symbol(library, "DllMain"));
        if (entry == nullptr) {
            loader::close(library, path);
            return path + " has no DllMain";
        }
    }
    h.library = library;
    h.libraryPath = path;
    h.entry = entry;
    if (entry != nullptr) {
        callPlugin("in DllMain (process attach)", [&] {
            entry(static_cast<HINSTANCE>(library), DLL_PROCESS_ATTACH_REASON, nullptr);
        });
    }
    if (h.script != nullptr) startScript();
    return {};
}

std::string unload() {
    Host& h = host();
    if (h.library == nullptr) return "no plug-in is loaded";
    if (h.entry != nullptr) {
        callPlugin("in DllMain (process detach)", [&] {
            h.entry(static_cast<HINSTANCE>(h.library), DLL_PROCESS_DETACH_REASON, nullptr);
        });
    }
    // Whatever the plug-in left registered points into the library.
    h.script = nullptr;
    h.scriptStarted = false;
    fiber::destroy();
    h.handlers.clear();
    std::string error;
    callPlugin("freeing the plug-in", [&] { error = loader::close(h.library, h.libraryPath); });
    h.library = nullptr;
    h.entry = nullptr;
    return error;
}

bool isLoaded() { return host().library != nullptr; }

std::string defaultPluginPath() { return loader::executableFolder() + loader::pluginFileName(); }

void installGuards() { guard::install(); }

void setSnapshotDirectory(const std::string& directory) {
    Host& h = host();
    h.snapshotDirectory = directory;
    h.recordLines = keepsLines(h);
}
void setSnapshotHooks(SnapshotHooks hooks) { host().snapshotHooks = std::move(hooks); }
void setFrameObserver(FrameObserver observer) {
    Host& h = host();
    h.frameObserver = std::move(observer);
    h.recordLines = keepsLines(h);
}

}  // namespace sim

// ---- The script hook ------------------------------------------------------

using sim::emitTrace;
using sim::host;

void scriptRegister(HINSTANCE, ScriptFunction script) {
    emitTrace("scriptRegister");
    sim::Host& h = host();
    if (!sim::fiber::isInScript()) sim::fiber::destroy();
    h.script = script;
    h.scriptStarted = false;
}

void scriptUnregister(ScriptFunction script) {
    emitTrace("scriptUnregister");
    sim::Host& h = host();
    if (h.script != script) return;
    h.script = nullptr;
    h.scriptStarted = false;
    // From inside the script its stack goes once it has yielded.
    sim::fiber::destroy();
}

void keyboardHandlerRegister(KeyboardHandler handler) {
    emitTrace("keyboardHandlerRegister");
    std::vector<KeyboardHandler>& handlers = host().handlers;
    if (std::find(handlers.begin(), handlers.end(), handler) == handlers.end()) {
        handlers.push_back(handler);
    }
}

void keyboardHandlerUnregister(KeyboardHandler handler) {
    emitTrace("keyboardHandlerUnregister");
    std::erase(host().handlers, handler);
}

// A real hook lets frames pass for a longer wait; the stand-in runs one
// frame per resume, so it refuses any other.
void scriptWait(DWORD milliseconds) {
    if (milliseconds != 0 && sim::pluginIsCalling()) {
        sim::refuse("scriptWait(" + std::to_string(milliseconds) +
                    "); the script waits with 0, which is one frame");
    }
    sim::fiber::yield();
}

void nativeInit(std::uint64_t hash) {
    sim::theCall.hash = hash;
    sim::theCall.count = 0;
}

void nativePush64(std::uint64_t value) {
    sim::Call& call = sim::theCall;
    if (call.count == call.capacity) [[unlikely]]
        sim::growCallSlots();
    call.slots[call.count++] = value;
}

std::uint64_t* nativeCall() {
    sim::Host& h = host();
    const std::uint64_t hash = sim::theCall.hash;
    const std::span<const std::uint64_t> arguments(sim::theCall.slots, sim::theCall.count);
    const auto row = sim::codec::nativeRow(hash);
    sim::beginLine(h);
    const bool fits = sim::writeNativeCall(h.pending, hash, row, arguments, h.names, h.floatTexts);
    if (!fits && h.activity != sim::IDLE) [[unlikely]] {
        // The refused call stays out of the trace.
        h.pending.truncate(h.lineStart);
        sim::codec::LineBuffer call;
        sim::writeNativeCall(call, hash, row, arguments, false, h.floatTexts);
        sim::refuse(sim::callFault(hash, arguments) + "\n  the call: " + std::string(call.view()));
    }
    sim::endLine(h);
    std::fill(std::begin(h.resultArea), std::end(h.resultArea), 0);
    const sim::Answer* answer = sim::findAnswer(h, hash, row, arguments);
    if (answer != nullptr) sim::writeResult(*answer, h.resultArea);
    if (sim::model::enabled()) {
        sim::model::onCall(hash, arguments, answer == nullptr ? h.resultArea : nullptr);
    }
    return h.resultArea;
}

// The core: the eight functions of the script hook, the answers to natives,
// the trace, and the plug-in's load, frames and unload.
//
// Everything runs on one thread. The script runs on its own stack and comes
// back to the host at each scriptWait; scriptWait outside the script returns
// at once. Native calls work with or without a plug-in: a test that calls the
// system's functions directly is answered and traced like the script.
#include "host.h"

#include "core.h"
#include "fiber.h"
#include "guard.h"
#include "host/platform.h"
#include "loader.h"
#include "model.h"
#include "session.h"
#include "trace.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <utility>

namespace sim {
namespace {

// Size of the area nativeCall() hands back. A coordinate fills the first three slots, other
// results at most the first.
constexpr std::size_t RESULT_SLOTS = 8;
constexpr std::size_t COORDINATE_AXES = 3;
constexpr DWORD DLL_PROCESS_DETACH_REASON = 0;
constexpr DWORD DLL_PROCESS_ATTACH_REASON = 1;
constexpr const char* IDLE = "in the host";

using DllEntry = BOOL (*)(HINSTANCE, DWORD, LPVOID);

// One answer as the session set it. Specificity is the number of arguments that are not Any, and
// order grows with each answer added; findAnswer() ranks by the first, then the second.
struct Answer {
    std::uint64_t hash = 0;
    std::vector<ArgPattern> arguments;
    AnswerResult result;
    const char* text = nullptr;  // the kept copy of a text result
    bool pulse = false;
    int specificity = 0;
    std::uint64_t order = 0;
};

// All the state of the process's one host. The answers' text pointers lead into keptTexts, so the
// two are emptied together.
struct Host {
    std::uint32_t clock = START_CLOCK;
    std::uint64_t frame = 0;
    const char* activity = IDLE;

    std::FILE* output = nullptr;
    std::vector<std::string> recorded;

    std::vector<Answer> answers;
    std::deque<std::string> keptTexts;  // never moved, so their addresses hold
    std::uint64_t nextOrder = 0;

    // The call being put together: nativeInit() starts it, nativePush64() adds to it and
    // nativeCall() reads it.
    std::uint64_t callHash = 0;
    std::vector<std::uint64_t> callArguments;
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

// Built on first use, so it is ready even for a call that comes during static initialisation.
Host& host() {
    static Host instance;
    return instance;
}

// Bits compares the low 32 bits alone, while Null needs all 64 to be zero: a slot of 0x100000000
// matches Bits 0 but not Null.
bool matches(const ArgPattern& pattern, std::uint64_t slot) {
    switch (pattern.kind) {
        case ArgPattern::Kind::Any:
            return true;
        case ArgPattern::Kind::Bits:
            return static_cast<std::uint32_t>(slot) == pattern.bits;
        case ArgPattern::Kind::Null:
            return slot == 0;
        case ArgPattern::Kind::Text:
            return slot != 0 &&
                   std::strcmp(reinterpret_cast<const char*>(static_cast<std::uintptr_t>(slot)),
                               pattern.text.c_str()) == 0;
    }
    return false;
}

const Answer* findAnswer(std::uint64_t hash, const std::vector<std::uint64_t>& arguments) {
    const Answer* best = nullptr;
    for (const Answer& answer : host().answers) {
        if (answer.hash != hash || answer.arguments.size() != arguments.size()) continue;
        if (!std::equal(answer.arguments.begin(), answer.arguments.end(), arguments.begin(),
                        matches)) {
            continue;
        }
        // The answer with more fixed arguments wins, and the newer one on a tie. For a call with 5
        // and 7, the pattern (5, any) beats a later (any, any), but loses to a later (any, 7).
        if (best == nullptr || answer.specificity > best->specificity ||
            (answer.specificity == best->specificity && answer.order > best->order)) {
            best = &answer;
        }
    }
    return best;
}

void writeResult(const Answer& answer, std::uint64_t* area) {
    switch (answer.result.type) {
        case ResultType::None:
            break;
        case ResultType::Int:
        case ResultType::Float:
            area[0] = answer.result.bits;
            break;
        case ResultType::Coordinate:
            for (std::size_t axis = 0; axis < COORDINATE_AXES; ++axis) {
                // Each axis has a 64-bit slot of its own, of which only the first four bytes are
                // written; the rest keeps the zeros the callers fill the area with.
                std::memcpy(&area[axis], &answer.result.coordinate[axis], sizeof(float));
            }
            break;
        case ResultType::Text:
            area[0] = reinterpret_cast<std::uintptr_t>(answer.text);
            break;
    }
}

void addAnswer(const Command& command, bool pulse) {
    Host& h = host();
    Answer answer;
    answer.hash = command.hash;
    answer.arguments = command.arguments;
    answer.result = command.result;
    if (command.result.text) {
        // The copy outlives its answer: replacing or expiring the answer leaves the text in place
        // until reset(), so an address the plug-in has kept stays readable.
        answer.text = h.keptTexts.emplace_back(*command.result.text).c_str();
    }
    answer.pulse = pulse;
    answer.specificity = static_cast<int>(
        std::count_if(answer.arguments.begin(), answer.arguments.end(),
                      [](const ArgPattern& p) { return p.kind != ArgPattern::Kind::Any; }));
    answer.order = h.nextOrder++;
    // Setting the same pattern again replaces the old answer. A pulse replaces only a pulse, so a
    // standing answer with equal arguments is there again once the pulse has expired.
    std::erase_if(h.answers, [&](const Answer& old) {
        return old.hash == answer.hash && old.pulse == pulse && old.arguments == answer.arguments;
    });
    h.answers.push_back(std::move(answer));
}

// Every call into the plug-in goes through here, under the watchdog.
template <typename Call>
void callPlugin(const char* activity, Call call) {
    Host& h = host();
    // Named before the watchdog is armed, so that a crash or hang message can tell which call was
    // running.
    h.activity = activity;
    guard::arm(WATCHDOG_SECONDS);
    call();
    guard::disarm();
    h.activity = IDLE;
}

void resumeScript() {
    Host& h = host();
    callPlugin("running the script", [] { fiber::resume(); });
    // A script that unregisters itself is still on its own stack, where fiber::destroy() does
    // nothing; the stack is freed here, after control has come back.
    if (h.script == nullptr) {
        fiber::destroy();
    }
}

void startScript() {
    Host& h = host();
    fiber::create(h.script);
    // Set before the script runs, not after: a scriptRegister() made during this first run clears
    // the flag, and the next frame must then start the new script on a fresh context.
    h.scriptStarted = true;
    resumeScript();
}

void runFrames(std::uint32_t count) {
    Host& h = host();
    for (std::uint32_t run = 0; run < count; ++run) {
        // Counted before the script runs, so its trace lines carry the number of this frame. The
        // clock does not move here; a session advances it by Wait or Clock.
        ++h.frame;
        // Drops lines traced since the previous frame ended, such as those of a keyboard handler;
        // the hooks see only what this frame wrote.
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
        // A pulse lives for one frame: with a count of 3, the first frame sees it and the other
        // two do not.
        std::erase_if(h.answers, [](const Answer& answer) { return answer.pulse; });
        flushTrace();
    }
}

void deliverKey(const Command& command) {
    // Works on a copy, because a handler may register or unregister handlers while it runs, which
    // would upset a loop over the live list. One removed midway still gets this key.
    const std::vector<KeyboardHandler> handlers = host().handlers;
    for (KeyboardHandler handler : handlers) {
        callPlugin("in the keyboard handler", [&] {
            handler(command.key, command.repeats, command.scanCode, command.isExtended,
                    command.isWithAlt, command.wasDownBefore, command.isUpNow);
        });
    }
}

void takeSnapshot(const Command& command, std::string& error) {
    const Host& h = host();
    if (h.snapshotDirectory.empty() || !h.snapshotHooks.draw) return;
    error = h.snapshotHooks.draw(h.snapshotDirectory + "/" + command.fileName, h.clock);
}

}  // namespace

void emitTrace(std::string_view event) {
    Host& h = host();
    std::string line = std::to_string(h.frame);
    line += ' ';
    line += event;
    // Copied before the line gets its newline or is moved away below; kept only when a snapshot
    // directory or an observer may want it.
    if (!h.snapshotDirectory.empty() || h.frameObserver) h.frameLines.push_back(line);
    if (h.output != nullptr) {
        line += '\n';
        std::fwrite(line.data(), 1, line.size(), h.output);
    } else {
        h.recorded.push_back(std::move(line));
    }
}

std::string execute(const Command& command) {
    using Kind = Command::Kind;
    Host& h = host();
    std::string error;
    switch (command.kind) {
        case Kind::Frame:
            runFrames(command.value);
            break;
        case Kind::Wait:
            h.clock += command.value;
            break;
        case Kind::Clock:
            h.clock = command.value;
            break;
        case Kind::Key:
        case Kind::KeyMessage:
            deliverKey(command);
            break;
        case Kind::Answer:
        case Kind::Pulse:
            addAnswer(command, command.kind == Kind::Pulse);
            break;
        case Kind::Reload: {
            const std::string path = h.libraryPath;
            // With no plug-in loaded, unload() reports an error, so a reload fails too; after any
            // unload error nothing is loaded.
            error = unload();
            if (error.empty()) error = load(path);
            break;
        }
        case Kind::Unload:
            error = unload();
            break;
        case Kind::Snapshot:
            takeSnapshot(command, error);
            break;
        case Kind::Model:
            model::setEnabled(command.value != 0);
            break;
    }
    flushTrace();
    return error;
}

std::string runLine(std::string_view line) {
    // The line stands alone, so it is always numbered 1. A line without a command succeeds and
    // does nothing.
    const ParsedLine parsed = parseLine(line, 1);
    if (!parsed.error.empty()) return parsed.error;
    return parsed.command ? execute(*parsed.command) : std::string();
}

std::string reset() {
    Host& h = host();
    const bool wasLoaded = h.library != nullptr;
    const std::string path = h.libraryPath;
    // Unloading comes before the clearing, since the plug-in may still trace lines and call
    // natives while it detaches; what it leaves behind is wiped below.
    std::string error = wasLoaded ? unload() : std::string();

    h.clock = START_CLOCK;
    h.frame = 0;
    h.recorded.clear();
    h.answers.clear();
    h.keptTexts.clear();
    h.nextOrder = 0;
    h.script = nullptr;
    h.scriptStarted = false;
    fiber::destroy();
    h.handlers.clear();
    h.frameLines.clear();
    model::reset();

    // If unloading failed, the state is still cleared but the plug-in is not loaded again, and the
    // error is returned.
    if (wasLoaded && error.empty()) error = load(path);
    return error;
}

std::optional<std::uint32_t> answeredBits(std::uint64_t hash,
                                          std::span<const std::uint64_t> arguments) {
    const Answer* answer = findAnswer(hash, {arguments.begin(), arguments.end()});
    if (answer == nullptr) return std::nullopt;
    // A local area, so that asking does not disturb the result of the plug-in's last native call.
    // Of a coordinate only the first axis is returned.
    std::uint64_t area[RESULT_SLOTS] = {};
    writeResult(*answer, area);
    return static_cast<std::uint32_t>(area[0]);
}

std::uint32_t tickClock() { return host().clock; }
void setTickClock(std::uint32_t time) { host().clock = time; }
std::uint64_t currentFrame() { return host().frame; }
const char* currentActivity() { return host().activity; }

// Hands over the recorded lines and leaves an empty list, so no line is returned twice.
std::vector<std::string> takeTrace() { return std::exchange(host().recorded, {}); }

void setTraceOutput(std::FILE* output) { host().output = output; }

void flushTrace() {
    if (host().output != nullptr) std::fflush(host().output);
}

std::string load(const std::string& path) {
    Host& h = host();
    if (h.library != nullptr) return "a plug-in is loaded already: " + h.libraryPath;
    std::string error;
    void* library = nullptr;
    // Opening the library already runs its load-time initialisers, which is plug-in code and so
    // needs the watchdog.
    callPlugin("loading the plug-in", [&] { library = loader::open(path, error); });
    if (library == nullptr) return error;
    DllEntry entry = nullptr;
    // Where the platform's loader calls DllMain itself, entry stays null, and both load() and
    // unload() leave out their own call, so that it does not run twice.
    if (!loader::PLATFORM_CALLS_ENTRY) {
        entry = reinterpret_cast<DllEntry>(loader::symbol(library, "DllMain"));
        if (entry == nullptr) {
            loader::close(library, path);
            return path + " has no DllMain";
        }
    }
    // Recorded before DllMain is called, so isLoaded() is already true while the plug-in attaches.
    h.library = library;
    h.libraryPath = path;
    h.entry = entry;
    if (entry != nullptr) {
        callPlugin("in DllMain (process attach)", [&] {
            entry(static_cast<HINSTANCE>(library), DLL_PROCESS_ATTACH_REASON, nullptr);
        });
    }
    // A script registered while loading or attaching runs to its first yield at once, still under
    // the current frame number; the next frame then resumes it.
    if (h.script != nullptr) startScript();
    flushTrace();
    return {};
}

std::string unload() {
    Host& h = host();
    if (h.library == nullptr) return "no plug-in is loaded";
    // The order matters: DllMain needs the library still mapped, and the script's stack and the
    // handlers must be gone before the code they point to is freed.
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
    // Forgotten even if closing reported an error, so a later load() is not refused.
    h.library = nullptr;
    h.entry = nullptr;
    flushTrace();
    return error;
}

bool isLoaded() { return host().library != nullptr; }

std::string defaultPluginPath() { return loader::executableFolder() + loader::pluginFileName(); }

void installGuards() { guard::install(); }

void setSnapshotDirectory(const std::string& directory) { host().snapshotDirectory = directory; }
void setSnapshotHooks(SnapshotHooks hooks) { host().snapshotHooks = std::move(hooks); }
void setFrameObserver(FrameObserver observer) { host().frameObserver = std::move(observer); }

}  // namespace sim

// ---- The script hook ------------------------------------------------------

using sim::emitTrace;
using sim::host;

void scriptRegister(HINSTANCE, ScriptFunction script) {
    emitTrace("scriptRegister");
    sim::Host& h = host();
    // From inside the script the old stack cannot be freed yet. Clearing scriptStarted makes the
    // next frame call startScript(), whose fiber::create() releases it first.
    if (!sim::fiber::isInScript()) sim::fiber::destroy();
    h.script = script;
    h.scriptStarted = false;
}

void scriptUnregister(ScriptFunction script) {
    emitTrace("scriptUnregister");
    sim::Host& h = host();
    // Unregistering a script that is not the current one is traced but changes nothing.
    if (h.script != script) return;
    h.script = nullptr;
    h.scriptStarted = false;
    // From inside the script its stack goes once it has yielded.
    sim::fiber::destroy();
}

void keyboardHandlerRegister(KeyboardHandler handler) {
    emitTrace("keyboardHandlerRegister");
    std::vector<KeyboardHandler>& handlers = host().handlers;
    // A handler registered twice is kept once, so each key message reaches it once.
    if (std::find(handlers.begin(), handlers.end(), handler) == handlers.end()) {
        handlers.push_back(handler);
    }
}

void keyboardHandlerUnregister(KeyboardHandler handler) {
    emitTrace("keyboardHandlerUnregister");
    std::erase(host().handlers, handler);
}

// The time asked for is ignored: the script goes on at the next resume, however far the clock has
// moved.
void scriptWait(DWORD) { sim::fiber::yield(); }

// Drops the arguments of the previous call; without this they would be sent again in front of the
// new ones.
void nativeInit(std::uint64_t hash) {
    sim::Host& h = host();
    h.callHash = hash;
    h.callArguments.clear();
}

void nativePush64(std::uint64_t value) { host().callArguments.push_back(value); }

std::uint64_t* nativeCall() {
    sim::Host& h = host();
    emitTrace(sim::formatNativeCall(h.callHash, h.callArguments));
    // Clears what the previous call left, so a native that neither an answer nor the model fills
    // in reads as zero.
    std::fill(std::begin(h.resultArea), std::end(h.resultArea), 0);
    const sim::Answer* answer = sim::findAnswer(h.callHash, h.callArguments);
    if (answer != nullptr) sim::writeResult(*answer, h.resultArea);
    // The model is told of every call, but gets the result area only when no answer matched, so
    // the session's answers take precedence.
    sim::model::onCall(h.callHash, h.callArguments, answer == nullptr ? h.resultArea : nullptr);
    // The area is shared by all calls: the plug-in must read its result before the next
    // nativeCall() overwrites it.
    return h.resultArea;
}

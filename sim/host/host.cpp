// The core: the eight functions of the script hook, the answers to natives,
// and the plug-in's load, frames and unload.
//
// Everything runs on one thread. The script runs on its own stack and comes
// back to the host at each scriptWait; scriptWait outside the script returns
// at once. Native calls work with or without a plug-in: a test that calls the
// system's functions directly is answered and traced like the script. The
// plug-in's own calls are checked against the game's signatures as well, and
// one that the game would read wrongly ends the run, as does a native that
// the plug-in calls anywhere but in its script (its keyboard handler, its
// DllMain, a thread of its own), which the game does not take. A call made
// from the host's side (a test's) is only traced, so that the trace of any
// call can be tested.
#include "sim/host/host.h"

#include "sim/host/answers.h"
#include "sim/host/instance.h"
#include "sim/model/model.h"
#include "sim/platform/fiber.h"
#include "sim/platform/guard.h"
#include "sim/platform/loader.h"
#include "sim/trace/codec.h"
#include "sim/trace/native_lookup.h"
#include "sim/trace/trace.h"
#include "src/host/platform.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <thread>
#include <utility>

namespace sim {
namespace {

constexpr std::size_t RESULT_SLOTS = 8;
constexpr std::size_t COORDINATE_AXES = 3;
constexpr DWORD DLL_PROCESS_DETACH_REASON = 0;
constexpr DWORD DLL_PROCESS_ATTACH_REASON = 1;
constexpr const char* IDLE = "in the host";
constexpr const char* RUNNING_SCRIPT = "running the script";

using DllEntry = BOOL (*)(HINSTANCE, DWORD, LPVOID);

// Whether a native called now is taken: on the host's thread while the
// script runs or the host itself calls (a test), never in another call into
// the plug-in; never on another thread. Read by every call, so it is one
// load of the thread's own.
[[gnu::tls_model("initial-exec")]] constinit thread_local bool nativesTaken = false;

struct Host {
    Host() { nativesTaken = true; }

    // The thread that plays the game: the script runs on it, and a test's
    // calls come from it.
    std::thread::id thread = std::this_thread::get_id();
    std::uint32_t clock = START_CLOCK;
    std::uint64_t frame = 0;
    const char* activity = IDLE;

    AnswerIndex answers;

    std::uint64_t resultArea[RESULT_SLOTS] = {};

    ScriptFunction script = nullptr;
    bool scriptStarted = false;
    std::vector<KeyboardHandler> handlers;

    void* library = nullptr;
    std::string libraryPath;
    DllEntry entry = nullptr;

    FrameHook frameHook;
    std::string snapshotDirectory;
    SnapshotHook drawSnapshot;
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

Host& host() { return Instance<Host>::get(); }

[[gnu::noinline]] void growCallSlots() {
    const std::size_t capacity = 2 * theCall.capacity;
    std::unique_ptr<std::uint64_t[]> slots(new std::uint64_t[capacity]);
    std::copy_n(theCall.slots, theCall.count, slots.get());
    theCall.grown = std::move(slots);
    theCall.slots = theCall.grown.get();
    theCall.capacity = capacity;
}

// `row` is the native's row in the definition, as codec::nativeRow finds it.
const Answer* findAnswer(const Host& h, std::optional<std::size_t> row,
                         std::span<const std::uint64_t> arguments) {
    if (!row || !h.answers.answers(*row)) return nullptr;
    return h.answers.find(*row, arguments);
}

void writeResult(const Answer& answer, std::uint64_t* area) {
    switch (answer.result) {
        case native::Kind::None: break;
        case native::Kind::Integer:
        case native::Kind::Boolean:
        case native::Kind::Handle:
        case native::Kind::Float: area[0] = answer.bits[0]; break;
        case native::Kind::Coordinate: std::copy_n(answer.bits, COORDINATE_AXES, area); break;
        case native::Kind::Text: area[0] = reinterpret_cast<std::uintptr_t>(answer.text); break;
    }
}

// Every call into the plug-in goes through here, under the watchdog.
template <typename Call>
void callPlugin(const char* activity, Call call) {
    Host& h = host();
    h.activity = activity;
    nativesTaken = activity == RUNNING_SCRIPT;
    guard::arm(WATCHDOG_SECONDS);
    call();
    guard::disarm();
    h.activity = IDLE;
    nativesTaken = true;
}

void resumeScript() {
    Host& h = host();
    callPlugin(RUNNING_SCRIPT, [] { fiber::resume(); });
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

bool pluginIsCalling() { return host().activity != IDLE; }

bool onHostThread(const Host& h) { return std::this_thread::get_id() == h.thread; }

std::string countText(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " argument" : " arguments");
}

constexpr bool goesAs32Bits(native::Kind kind) {
    return kind == native::Kind::Integer || kind == native::Kind::Boolean ||
           kind == native::Kind::Handle;
}

// What a real hook would read wrongly in a call that traceCall finds
// amiss: a native the game does not have, another number of arguments than
// the game reads, or an integer, boolean or handle with anything in its high
// half.
// A native as a message names it: by name and hash, or by hash alone.
std::string nativeName(std::uint64_t hash) {
    const native::Signature* signature = findNative(hash);
    if (signature == nullptr) return codec::hex64Text(hash);
    return std::string(signature->name) + " (" + codec::hex64Text(hash) + ")";
}

std::string callFault(std::uint64_t hash, std::span<const std::uint64_t> arguments) {
    const native::Signature* signature = findNative(hash);
    if (signature == nullptr) {
        return codec::hex64Text(hash) + " is no native of the game (" +
               countText(arguments.size()) + " pushed)";
    }
    const std::string named = nativeName(hash);
    if (arguments.size() != signature->parameterCount) {
        return named + " got " + countText(arguments.size()) + ", the game reads " +
               std::to_string(signature->parameterCount);
    }
    for (std::size_t index = 0; index < arguments.size(); ++index) {
        const native::Parameter& parameter = signature->parameters[index];
        const std::uint64_t slot = arguments[index];
        const std::string argument = named + " argument " + std::to_string(index + 1) + " (" +
                                     std::string(parameter.type) + " " +
                                     std::string(parameter.name) + ") is " + codec::hex64Text(slot);
        if (goesAs32Bits(parameter.kind) && (slot >> 32) != 0) {
            return argument + "; an integer, boolean or handle goes with its high 32 bits zero";
        }
        if (parameter.kind == native::Kind::Float && (slot >> 32) != 0) {
            return argument + "; a float goes as its 32-bit pattern with the high 32 bits zero";
        }
        if (parameter.kind == native::Kind::Boolean && slot > 1) {
            return argument + "; a boolean is 0 or 1";
        }
    }
    return {};
}

[[noreturn]] void refuse(const std::string& fault) {
    guard::endProcess(EXIT_REFUSED, "refused in frame " + std::to_string(host().frame) + ", " +
                                        host().activity + ": " + fault);
}

// A call from anywhere but the script. From a thread of the plug-in's own
// the host's thread may be anywhere, so the guard stops it before the
// refusal is written.
[[gnu::noinline, noreturn]] void refuseOutsideScript(const Host& h, const std::string& call) {
    const std::string fault =
        ", a call the game would not take: the game takes calls only from "
        "the script";
    if (!onHostThread(h))
        guard::refuseFromThread(call + " called from a thread of its own" + fault);
    refuse(call + " called outside the script" + fault);
}

// The first call may come before anything has made the host: the thread
// that makes it is the host's.
[[gnu::noinline]] void takeOrRefuse(std::uint64_t hash) {
    const Host& h = host();
    if (!nativesTaken) refuseOutsideScript(h, nativeName(hash));
}

}  // namespace

std::string reset() {
    Host& h = host();
    const bool wasLoaded = h.library != nullptr;
    const std::string path = h.libraryPath;
    std::string error = wasLoaded ? unload() : std::string();

    h.clock = START_CLOCK;
    h.frame = 0;
    beginTraceFrame(h.frame);
    takeTrace();
    h.answers.clear();
    h.script = nullptr;
    h.scriptStarted = false;
    fiber::destroy();
    h.handlers.clear();
    model::reset();

    if (wasLoaded && error.empty()) error = load(path);
    return error;
}

void runFrames(std::uint32_t count) {
    Host& h = host();
    for (std::uint32_t run = 0; run < count; ++run) {
        ++h.frame;
        beginTraceFrame(h.frame);
        if (h.script != nullptr) {
            if (h.scriptStarted) {
                resumeScript();
            } else {
                startScript();
            }
        }
        if (h.frameHook) h.frameHook(frameLines(), h.clock);
        h.answers.dropPulses();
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

void setAnswer(const ParsedSession& session, const Answer& answer, bool pulse) {
    host().answers.set(session, answer, pulse);
}

std::optional<std::uint32_t> answeredBits(std::uint64_t hash,
                                          std::span<const std::uint64_t> arguments) {
    const Answer* answer =
        findAnswer(host(), codec::nativeRow(hash), {arguments.begin(), arguments.end()});
    if (answer == nullptr) return std::nullopt;
    std::uint64_t area[RESULT_SLOTS] = {};
    writeResult(*answer, area);
    return static_cast<std::uint32_t>(area[0]);
}

std::uint32_t tickClock() { return host().clock; }
void setTickClock(std::uint32_t time) { host().clock = time; }
std::uint64_t currentFrame() { return host().frame; }
const char* currentActivity() { return host().activity; }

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

std::string reload() {
    const std::string path = host().libraryPath;
    std::string error = unload();
    return error.empty() ? load(path) : error;
}

bool isLoaded() { return host().library != nullptr; }

std::string defaultPluginPath() { return loader::executableFolder() + loader::pluginFileName(); }

void installGuards() { guard::install(); }

void setFrameHook(FrameHook hook) {
    Host& h = host();
    h.frameHook = std::move(hook);
    keepFrameLines(static_cast<bool>(h.frameHook));
}

void setSnapshots(const std::string& directory, SnapshotHook draw) {
    Host& h = host();
    h.snapshotDirectory = directory;
    h.drawSnapshot = std::move(draw);
}

std::string takeSnapshot(std::string_view fileName) {
    const Host& h = host();
    if (h.snapshotDirectory.empty() || !h.drawSnapshot) return {};
    return h.drawSnapshot(h.snapshotDirectory + "/" + std::string(fileName), h.clock);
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
    const sim::Host& h = host();
    if (!sim::onHostThread(h)) [[unlikely]]
        sim::refuseOutsideScript(h, "scriptWait(" + std::to_string(milliseconds) + ")");
    if (milliseconds != 0 && sim::pluginIsCalling()) {
        sim::refuse("scriptWait(" + std::to_string(milliseconds) +
                    "); the script waits with 0, which is one frame");
    }
    sim::fiber::yield();
}

void nativeInit(std::uint64_t hash) {
    if (!sim::nativesTaken) [[unlikely]]
        sim::takeOrRefuse(hash);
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
    if (!sim::nativesTaken) [[unlikely]]
        sim::refuseOutsideScript(h, sim::nativeName(hash));
    const std::span<const std::uint64_t> arguments(sim::theCall.slots, sim::theCall.count);
    const auto row = sim::codec::nativeRow(hash);
    const bool checked = h.activity != sim::IDLE;
    if (!sim::traceCall(hash, row, arguments, checked) && checked) [[unlikely]] {
        // The refused call stays out of the trace.
        sim::refuse(sim::callFault(hash, arguments) +
                    "\n  the call: " + sim::callText(hash, row, arguments));
    }
    std::fill(std::begin(h.resultArea), std::end(h.resultArea), 0);
    const sim::Answer* answer = sim::findAnswer(h, row, arguments);
    if (answer != nullptr) sim::writeResult(*answer, h.resultArea);
    if (sim::model::enabled()) {
        sim::model::onCall(hash, arguments, answer == nullptr ? h.resultArea : nullptr);
    }
    return h.resultArea;
}

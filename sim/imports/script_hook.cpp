// What the plug-in links against: the script hook's eight functions (this
// file) and the Windows functions the system uses (windows_api.cpp).
//
// scriptWait outside the script returns at once. Native calls work with or
// without a plug-in: a test that calls the system's functions directly is
// answered and traced like the script. The plug-in's own calls are checked
// against the game's signatures as well, and one that the game would read
// wrongly ends the run, as does a native that the plug-in calls anywhere but
// in its script (its keyboard handler, its DllMain, a thread of its own, or
// the script after its scriptUnregister), which the game does not take, and
// a scriptWait that is not one frame. So do the misuses of the calling
// protocol that a real hook would misread: a push or a call without a
// nativeInit, a push past the most arguments any native reads, a second
// scriptRegister, and any of the eight functions from another thread. A
// call made from the host's side (a test's) is only traced, so that the
// trace of any call can be tested.
#include "sim/host/host_state.h"
#include "sim/model/model.h"
#include "sim/platform/fiber.h"
#include "sim/platform/guard.h"
#include "sim/trace/codec.h"
#include "sim/trace/native_lookup.h"
#include "sim/trace/trace.h"
#include "sim/trace/trace_state.h"
#include "src/host/platform.h"

#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace sim {
namespace {

// The most arguments any native of the game reads: a push past them is
// refused, so the call's slots never grow.
constexpr std::size_t MOST_ARGUMENTS = [] {
    std::size_t most = 0;
    for (const native::Signature& signature : native::NATIVES) {
        most = std::max(most, signature.parameterCount);
    }
    return most;
}();

// The call being made: its native and its arguments. Between a nativeCall
// and the next nativeInit no call is begun, and the count stands at the
// most, so that a push then meets the same compare as one push too many.
struct Call {
    std::uint64_t hash = 0;
    std::size_t count = MOST_ARGUMENTS;
    bool begun = false;
    std::uint64_t slots[MOST_ARGUMENTS] = {};
};
constinit Call theCall;

std::string countText(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " argument" : " arguments");
}

constexpr bool goesAs32Bits(native::Kind kind) {
    return kind == native::Kind::Integer || kind == native::Kind::Boolean ||
           kind == native::Kind::Handle;
}

// A native as a message names it: by name and hash, or by hash alone.
std::string nativeName(std::uint64_t hash) {
    const native::Signature* signature = findNative(hash);
    if (signature == nullptr) return codec::hex64Text(hash);
    return std::string(signature->name) + " (" + codec::hex64Text(hash) + ")";
}

// What a real hook would read wrongly in a call that traceCall finds
// amiss: a native the game does not have, another number of arguments than
// the game reads, or an integer, boolean or handle with anything in its high
// half.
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

constexpr char SCRIPT_ONLY[] =
    ", a call the game would not take: the game takes calls only from the script";
constexpr char GAME_THREAD_ONLY[] =
    ", a call the hook would not take: it takes calls only on the game's thread";

// From a thread of the plug-in's own the host's thread may be anywhere, so
// the guard stops it before the refusal is written.
[[noreturn]] void refuseFromThread(const std::string& call, const char* rule) {
    guard::refuseFromThread(call + " called from a thread of its own" + rule);
}

// A call that nativesTaken turned away, unless it is the first and made the
// host just now, on the thread that is the host's: from a thread, from
// another call into the plug-in, or from the script once it has
// unregistered itself. Returns when the call is taken after all.
[[gnu::noinline]] void takeOrRefuse(const std::string& call) {
    const Host& h = host();
    if (nativesTaken) return;
    if (!onHostThread(h)) refuseFromThread(call, SCRIPT_ONLY);
    if (h.activity == RUNNING_SCRIPT) {
        refuse(call + " called after the script's scriptUnregister" + SCRIPT_ONLY);
    }
    refuse(call + " called outside the script" + SCRIPT_ONLY);
}

std::string waitText(DWORD milliseconds) {
    return "scriptWait(" + std::to_string(milliseconds) + ")";
}

void beginCall(std::uint64_t hash) {
    theCall.hash = hash;
    theCall.count = 0;
    theCall.begun = true;
}

// The hook's functions run for every call into the game: each checks with
// a compare or two and leaves the rest to these, out of line, so that its
// own path needs no frame.

// A call begun outside the script; one taken after all is begun here.
[[gnu::noinline]] void checkInit(std::uint64_t hash) {
    takeOrRefuse(nativeName(hash));
    beginCall(hash);
}

// A push from outside the script, without a nativeInit before it, or past
// the most arguments any native reads; a push taken after all is made here.
[[gnu::noinline]] void checkPush(std::uint64_t value) {
    if (!nativesTaken) takeOrRefuse("nativePush64");
    if (!theCall.begun) refuse("nativePush64 without a nativeInit before it");
    if (theCall.count == MOST_ARGUMENTS) {
        refuse("nativePush64 of argument " + std::to_string(MOST_ARGUMENTS + 1) + " for " +
               nativeName(theCall.hash) + "; no native of the game reads more than " +
               std::to_string(MOST_ARGUMENTS));
    }
    theCall.slots[theCall.count++] = value;
}

[[gnu::noinline]] void checkCall() {
    if (!nativesTaken) takeOrRefuse("nativeCall");
    if (!theCall.begun) refuse("nativeCall without a nativeInit before it");
}

// A call the game would read wrongly: what is wrong, and the call as its
// line would write it.
[[noreturn, gnu::noinline]] void refuseCall(std::uint64_t hash, std::optional<std::size_t> row,
                                            std::span<const std::uint64_t> arguments) {
    refuse(callFault(hash, arguments) + "\n  the call: " + callText(hash, row, arguments));
}

// The hook's registrations are taken on the game's thread alone.
void checkThread(const char* function) {
    if (!onHostThread(host())) refuseFromThread(function, GAME_THREAD_ONLY);
}

}  // namespace
}  // namespace sim

using sim::emitTrace;
using sim::host;

void scriptRegister(HINSTANCE, ScriptFunction script) {
    sim::checkThread("scriptRegister");
    sim::Host& h = host();
    if (h.script != nullptr) {
        sim::refuse(
            "scriptRegister while a script is registered; the hook runs one script per "
            "plug-in");
    }
    emitTrace("scriptRegister");
    if (!sim::fiber::isInScript()) sim::fiber::destroy();
    h.script = script;
    h.scriptStarted = false;
}

void scriptUnregister(ScriptFunction script) {
    sim::checkThread("scriptUnregister");
    emitTrace("scriptUnregister");
    sim::Host& h = host();
    if (h.script != script) return;
    h.script = nullptr;
    h.scriptStarted = false;
    // From inside the script its stack goes once it has yielded, and until
    // then it calls no native.
    if (sim::fiber::isInScript()) sim::nativesTaken = false;
    sim::fiber::destroy();
}

void keyboardHandlerRegister(KeyboardHandler handler) {
    sim::checkThread("keyboardHandlerRegister");
    emitTrace("keyboardHandlerRegister");
    std::vector<KeyboardHandler>& handlers = host().handlers;
    if (std::find(handlers.begin(), handlers.end(), handler) == handlers.end()) {
        handlers.push_back(handler);
    }
}

void keyboardHandlerUnregister(KeyboardHandler handler) {
    sim::checkThread("keyboardHandlerUnregister");
    emitTrace("keyboardHandlerUnregister");
    std::erase(host().handlers, handler);
}

// A real hook lets frames pass for a longer wait; the stand-in runs one
// frame per resume, so it refuses any other. Once the script has
// unregistered itself, its wait is how it leaves.
void scriptWait(DWORD milliseconds) {
    if (!sim::nativesTaken) [[unlikely]] {
        const sim::Host& h = host();
        if (!sim::onHostThread(h) || h.activity != sim::RUNNING_SCRIPT) {
            sim::takeOrRefuse(sim::waitText(milliseconds));
        }
    }
    if (milliseconds != 0 && sim::pluginIsCalling()) {
        sim::refuse(sim::waitText(milliseconds) + "; the script waits with 0, which is one frame");
    }
    sim::fiber::yield();
}

void nativeInit(std::uint64_t hash) {
    if (!sim::nativesTaken) [[unlikely]]
        return sim::checkInit(hash);
    sim::beginCall(hash);
}

void nativePush64(std::uint64_t value) {
    sim::Call& call = sim::theCall;
    if (!sim::nativesTaken || call.count == sim::MOST_ARGUMENTS) [[unlikely]]
        return sim::checkPush(value);
    call.slots[call.count++] = value;
}

std::uint64_t* nativeCall() {
    sim::Call& call = sim::theCall;
    if (!sim::nativesTaken || !call.begun) [[unlikely]]
        sim::checkCall();
    sim::Host& h = host();
    const std::uint64_t hash = call.hash;
    const std::span<const std::uint64_t> arguments(call.slots, call.count);
    call.begun = false;
    call.count = sim::MOST_ARGUMENTS;
    const auto row = sim::codec::nativeRow(hash);
    const bool checked = h.activity != sim::IDLE;
    if (!sim::traceCall(hash, row, arguments, checked) && checked) [[unlikely]] {
        // The refused call stays out of the trace.
        sim::refuseCall(hash, row, arguments);
    }
    std::fill(std::begin(h.resultArea), std::end(h.resultArea), 0);
    const sim::Answer* answer = sim::findAnswer(h, row, arguments);
    if (answer != nullptr) sim::writeResult(*answer, h.resultArea);
    if (sim::model::enabled()) {
        sim::model::onCall(hash, arguments, answer == nullptr ? h.resultArea : nullptr);
    }
    return h.resultArea;
}

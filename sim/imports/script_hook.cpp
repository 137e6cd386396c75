// What the plug-in links against: the script hook's eight functions (this
// file) and the Windows functions the system uses (windows_api.cpp).
//
// scriptWait outside the script returns at once. Native calls work with or
// without a plug-in: a test that calls the system's functions directly is
// answered and traced like the script. The plug-in's own calls are checked
// against the game's signatures as well, and one that the game would read
// wrongly ends the run, as does a native that the plug-in calls anywhere but
// in its script (its keyboard handler, its DllMain, a thread of its own),
// which the game does not take, and a scriptWait that is not one frame. A
// call made from the host's side (a test's) is only traced, so that the
// trace of any call can be tested.
#include "sim/host/host_state.h"
#include "sim/model/model.h"
#include "sim/platform/fiber.h"
#include "sim/platform/guard.h"
#include "sim/trace/codec.h"
#include "sim/trace/native_lookup.h"
#include "sim/trace/trace.h"
#include "src/host/platform.h"

#include <algorithm>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace sim {
namespace {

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

[[gnu::noinline]] void growCallSlots() {
    const std::size_t capacity = 2 * theCall.capacity;
    std::unique_ptr<std::uint64_t[]> slots(new std::uint64_t[capacity]);
    std::copy_n(theCall.slots, theCall.count, slots.get());
    theCall.grown = std::move(slots);
    theCall.slots = theCall.grown.get();
    theCall.capacity = capacity;
}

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
}  // namespace sim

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

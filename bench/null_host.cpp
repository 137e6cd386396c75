// The do-nothing host: zero results and call counts.
//
// The counts and the clock are relaxed atomics, because the keyboard handler
// may run on a thread of its own and reads the clock from there; everything
// about native calls belongs to the script's thread alone.
#include "null_host.h"

#include <atomic>
#include <cstring>

namespace nullhost {
namespace {

constexpr auto RELAXED = std::memory_order_relaxed;
constexpr std::uintptr_t SHELL_EXECUTE_DONE = 42;  // success is a value above 32

enum Counter : std::size_t {
    NATIVE_INIT,
    NATIVE_PUSH,
    NATIVE_CALL,
    SCRIPT_REGISTER,
    SCRIPT_UNREGISTER,
    HANDLER_REGISTER,
    HANDLER_UNREGISTER,
    SCRIPT_WAIT,
    TICK_COUNT,
    PROFILE_INT,
    PROFILE_STRING,
    PROFILE_WRITE,
    SHELL_EXECUTE,
    COUNTER_TOTAL,
};

std::atomic<std::uint64_t> counters[COUNTER_TOTAL];
std::atomic<std::uint32_t> tickClock{START_CLOCK};

// A plain load and store, not a read-modify-write: each counter has one
// writer at a time, and the count must not add a locked instruction to the
// costs the benchmarks measure.
void bump(Counter counter) {
    counters[counter].store(counters[counter].load(RELAXED) + 1, RELAXED);
}

NativeCall current;
std::uint64_t resultArea[RESULT_SLOTS];
AnswerHook answerHook = nullptr;
ProfileHook profileHook = nullptr;

ScriptFunction script = nullptr;
KeyboardHandler keyboardHandler = nullptr;

}  // namespace

void reset() {
    resetCounts();
    tickClock.store(START_CLOCK, RELAXED);
    answerHook = nullptr;
    profileHook = nullptr;
}

Counts counts() {
    auto at = [](Counter counter) { return counters[counter].load(RELAXED); };
    return {at(NATIVE_INIT),        at(NATIVE_PUSH),       at(NATIVE_CALL),
            at(SCRIPT_REGISTER),    at(SCRIPT_UNREGISTER), at(HANDLER_REGISTER),
            at(HANDLER_UNREGISTER), at(SCRIPT_WAIT),       at(TICK_COUNT),
            at(PROFILE_INT),        at(PROFILE_STRING),    at(PROFILE_WRITE),
            at(SHELL_EXECUTE)};
}

void resetCounts() {
    for (std::atomic<std::uint64_t>& counter : counters) counter.store(0, RELAXED);
}

std::uint32_t clock() { return tickClock.load(RELAXED); }
void setClock(std::uint32_t time) { tickClock.store(time, RELAXED); }
void advanceClock(std::uint32_t milliseconds) { tickClock.fetch_add(milliseconds, RELAXED); }

void setAnswerHook(AnswerHook hook) { answerHook = hook; }
void setProfileHook(ProfileHook hook) { profileHook = hook; }

ScriptFunction registeredScript() { return script; }
KeyboardHandler registeredKeyboardHandler() { return keyboardHandler; }

}  // namespace nullhost

using namespace nullhost;

void scriptRegister(HINSTANCE, ScriptFunction function) {
    bump(SCRIPT_REGISTER);
    script = function;
}

void scriptUnregister(ScriptFunction function) {
    bump(SCRIPT_UNREGISTER);
    if (script == function) script = nullptr;
}

void keyboardHandlerRegister(KeyboardHandler handler) {
    bump(HANDLER_REGISTER);
    keyboardHandler = handler;
}

void keyboardHandlerUnregister(KeyboardHandler handler) {
    bump(HANDLER_UNREGISTER);
    if (keyboardHandler == handler) keyboardHandler = nullptr;
}

void scriptWait(DWORD) { bump(SCRIPT_WAIT); }

void nativeInit(std::uint64_t hash) {
    bump(NATIVE_INIT);
    current.hash = hash;
    current.argumentCount = 0;
}

void nativePush64(std::uint64_t value) {
    bump(NATIVE_PUSH);
    if (current.argumentCount < MAX_ARGUMENTS) current.arguments[current.argumentCount++] = value;
}

std::uint64_t* nativeCall() {
    bump(NATIVE_CALL);
    std::memset(resultArea, 0, sizeof resultArea);
    if (answerHook != nullptr) answerHook(current, resultArea);
    return resultArea;
}

DWORD GetTickCount() {
    bump(TICK_COUNT);
    return tickClock.load(RELAXED);
}

UINT GetPrivateProfileIntA(LPCSTR section, LPCSTR key, int defaultValue, LPCSTR fileName) {
    bump(PROFILE_INT);
    if (profileHook != nullptr) return profileHook(section, key, defaultValue, fileName);
    return static_cast<UINT>(defaultValue);
}

// Every value is missing: the default comes back.
DWORD GetPrivateProfileStringA(LPCSTR, LPCSTR, LPCSTR defaultValue, LPSTR buffer, DWORD size,
                               LPCSTR) {
    bump(PROFILE_STRING);
    if (size == 0) return 0;
    DWORD length = 0;
    while (length + 1 < size && defaultValue[length] != '\0') {
        buffer[length] = defaultValue[length];
        ++length;
    }
    buffer[length] = '\0';
    return length;
}

// Every write succeeds and changes nothing.
BOOL WritePrivateProfileStringA(LPCSTR, LPCSTR, LPCSTR, LPCSTR) {
    bump(PROFILE_WRITE);
    return 1;
}

HINSTANCE ShellExecuteA(HWND, LPCSTR, LPCSTR, LPCSTR, LPCSTR, int) {
    bump(SHELL_EXECUTE);
    return reinterpret_cast<HINSTANCE>(SHELL_EXECUTE_DONE);
}

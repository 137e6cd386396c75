// A small plug-in for the stand-in host's tests.
//
// It reads one setting at load, registers a script and a keyboard handler,
// and in each frame calls a few natives whose arguments show its own state
// and the answers it got: a frame counter, the player's position, heading
// and the game's version text, and the last keyboard message. The answer to
// IS_CONTROL_PRESSED(0, 999), or else a digit key pressed before, picks a
// misbehaviour for that frame, and some misbehaviours take a 64-bit value
// whose high and low halves are the answers to IS_CONTROL_PRESSED(0, 997)
// and (0, 998). A counter base from 4242 on picks what its DllMain does
// wrong.
#include "host/native_list.h"
#include "host/platform.h"
#include "sim/session/session.h"

#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <thread>
#include <utility>

namespace {

using native::Id;

constexpr int MODE_CONTROL_GROUP = 0;
constexpr int MODE_CONTROL = 999;
constexpr int VALUE_HIGH_CONTROL = 997;
constexpr int VALUE_LOW_CONTROL = 998;

// No native of the game has this hash.
constexpr std::uint64_t UNKNOWN_NATIVE = 0xBADC0DE;

enum Mode : int {
    MODE_NORMAL = 0,
    MODE_SEGFAULT = 1,
    MODE_HANG = 2,
    MODE_ABORT = 3,
    MODE_TIMED_WAIT = 4,  // scriptWait(the value) in the middle of the pass
    MODE_STOP = 5,        // the script unregisters itself
    MODE_OVERFLOW = 6,    // recursion without end, past the end of the script's stack
    // Calls a real hook would read wrongly, with the value where it says.
    MODE_MISCOUNT = 7,       // END_TEXT_COMMAND_DISPLAY_TEXT with as many arguments as the value
    MODE_UNKNOWN = 8,        // a native the game does not have
    MODE_INTEGER_SLOT = 9,   // ADD_TEXT_COMPONENT_INTEGER with the value as its slot
    MODE_LEAK = 10,          // a heap block that nothing points to afterwards
    MODE_FLOAT_SLOT = 11,    // SET_TEXT_SCALE with the value as its first slot
    MODE_BOOLEAN_SLOT = 12,  // GET_ENTITY_COORDS with the value as its boolean's slot
    // Calls from outside the script.
    // The script stops, and a thread of its own then makes the call of
    // THREAD_CALLS that the value's low byte picks; with THREAD_STORM in the
    // value, the script goes on and eight threads make that call again and
    // again, at once.
    MODE_THREAD_CALL = 13,
    MODE_KEYBOARD_CALL =
        14,  // the keyboard handler makes a call of HANDLER_CALLS at the next message
    // Misuses of the calling protocol, after the value is read.
    MODE_PUSHES = 15,            // nativeInit, then as many pushes as the value, and no call
    MODE_UNBEGUN = 16,           // nativeCall (value 0) or nativePush64 (1) without a nativeInit
    MODE_CALL_AFTER_STOP = 17,   // the script unregisters itself, then calls a native
    MODE_REGISTER_AGAIN = 18,    // a second scriptRegister
    MODE_UNREGISTER_OTHER = 19,  // scriptUnregister of a function that is not the script
    MODE_FIRST_BOOLEAN = 20,     // SET_TEXT_CENTRE with the value as its boolean's slot
    MODE_SLOW = 21,              // every pass from now on sleeps as many ms as the value
    MODE_STOP_SIGNAL = 22,       // SIGTERM to the process, as a terminal or a desktop sends it
};

// Long past the script's last yield, with the host running frames without
// a script.
constexpr auto THREAD_CALL_DELAY = std::chrono::milliseconds(100);

constexpr std::size_t LEAK_BYTES = 4096;

constexpr std::uint64_t THREAD_STORM = 0x100;
constexpr int STORM_THREADS = 8;

// The calls a thread or the keyboard handler makes, by the value's number.
enum OutsideCall : int {
    CALL_NATIVE,
    CALL_WAIT,
    CALL_PUSH,
    CALL_CALL,
    CALL_HANDLER_REGISTER,
    CALL_HANDLER_UNREGISTER,
    CALL_SCRIPT_REGISTER,
    CALL_SCRIPT_UNREGISTER,
};

// A counter base from DLLMAIN_BASE on picks what DllMain does wrong.
enum DllMainFault : unsigned {
    DLLMAIN_BASE = 4242,
    DLLMAIN_NATIVE = DLLMAIN_BASE,  // a native at the process attach
    DLLMAIN_PUSH,                   // nativePush64 at the process attach
    DLLMAIN_WAIT,                   // scriptWait(0) at the process attach
    DLLMAIN_DETACH_NATIVE,          // a native at the process detach
    DLLMAIN_REFUSES,                // the process attach returns FALSE
    DLLMAIN_ATTACH_HANG,
    DLLMAIN_DETACH_HANG,
    DLLMAIN_ATTACH_SLEEP,  // 15 s asleep at the process attach
};
constexpr auto DLLMAIN_SLEEP = std::chrono::seconds(15);

// Read by load-time initialisation, so a reload reads it again.
const unsigned counterBase = GetPrivateProfileIntA("Test", "Counter Base", 0, "./Korvandel.ini");
int framesRun = 0;
sim::KeyMessage lastMessage{};
int messagesSeen = 0;
int messagesShown = 0;
int handlerCall = -1;  // none
HINSTANCE ownModule = nullptr;
std::chrono::milliseconds passSleep{0};

std::uint64_t bits(int value) { return static_cast<std::uint32_t>(value); }
std::uint64_t bits(float value) {
    std::uint32_t pattern;
    std::memcpy(&pattern, &value, sizeof pattern);
    return pattern;
}

template <typename... Args>
const std::uint64_t* callHash(std::uint64_t hash, Args... args) {
    nativeInit(hash);
    (nativePush64(bits(args)), ...);
    return nativeCall();
}

template <typename... Args>
const std::uint64_t* call(Id id, Args... args) {
    return callHash(native::signature(id).hash, args...);
}

int intResult(const std::uint64_t* area) {
    std::uint32_t low;
    std::memcpy(&low, area, sizeof low);
    return static_cast<int>(low);
}

float floatAt(const std::uint64_t* area, int slot) {
    float value;
    std::memcpy(&value, &area[slot], sizeof value);
    return value;
}

void script();
void onKeyboardMessage(DWORD key, WORD repeats, BYTE scanCode, BOOL isExtended, BOOL isWithAlt,
                       BOOL wasDownBefore, BOOL isUpNow);

void makeCall(int which) {
    switch (which) {
        case CALL_NATIVE: call(Id::PLAYER_PED_ID); break;
        case CALL_WAIT: scriptWait(0); break;
        case CALL_PUSH: nativePush64(0); break;
        case CALL_CALL: nativeCall(); break;
        case CALL_HANDLER_REGISTER: keyboardHandlerRegister(onKeyboardMessage); break;
        case CALL_HANDLER_UNREGISTER: keyboardHandlerUnregister(onKeyboardMessage); break;
        case CALL_SCRIPT_REGISTER: scriptRegister(ownModule, script); break;
        case CALL_SCRIPT_UNREGISTER: scriptUnregister(script); break;
        default: break;
    }
}

[[noreturn]] void hang() {
    volatile unsigned spins = 0;
    for (;;) spins = spins + 1;
}

// A digit key pressed picks the misbehaviour of the next frame that no
// answer picks, so that a live window can be made to misbehave.
constexpr DWORD FIRST_MODE_KEY = '1';
constexpr DWORD LAST_MODE_KEY = '9';
int keyedMode = MODE_NORMAL;

void onKeyboardMessage(DWORD key, WORD repeats, BYTE scanCode, BOOL isExtended, BOOL isWithAlt,
                       BOOL wasDownBefore, BOOL isUpNow) {
    lastMessage = {key, repeats, scanCode, isExtended, isWithAlt, wasDownBefore, isUpNow};
    ++messagesSeen;
    if (key >= FIRST_MODE_KEY && key <= LAST_MODE_KEY && !isUpNow) {
        keyedMode = static_cast<int>(key - FIRST_MODE_KEY) + MODE_SEGFAULT;
    }
    if (handlerCall >= 0) makeCall(handlerCall);
}

std::uint64_t answeredValue() {
    const auto high = static_cast<std::uint32_t>(
        intResult(call(Id::IS_CONTROL_PRESSED, MODE_CONTROL_GROUP, VALUE_HIGH_CONTROL)));
    const auto low = static_cast<std::uint32_t>(
        intResult(call(Id::IS_CONTROL_PRESSED, MODE_CONTROL_GROUP, VALUE_LOW_CONTROL)));
    return std::uint64_t{high} << 32 | low;
}

void misbehave(int mode);

void notTheScript() {}

void script() {
    for (;;) {
        scriptWait(0);
        if (passSleep.count() != 0) std::this_thread::sleep_for(passSleep);
        ++framesRun;
        call(Id::ADD_TEXT_COMPONENT_INTEGER, static_cast<int>(counterBase) + framesRun);

        const int player = intResult(call(Id::PLAYER_PED_ID));
        const std::uint64_t* position = call(Id::GET_ENTITY_COORDS, player, 1);
        const float x = floatAt(position, 0);
        const float y = floatAt(position, 1);
        const float z = floatAt(position, 2);
        call(Id::END_TEXT_COMMAND_DISPLAY_TEXT, x, y, 0);
        const float heading = floatAt(call(Id::GET_ENTITY_HEADING, player), 0);
        call(Id::SET_TEXT_SCALE, z, heading);

        const std::uint64_t* version = call(Id::GET_ONLINE_VERSION);
        nativeInit(native::signature(Id::ADD_TEXT_COMPONENT_SUBSTRING_PLAYER_NAME).hash);
        nativePush64(version[0]);
        nativeCall();

        if (messagesShown != messagesSeen) {
            messagesShown = messagesSeen;
            const sim::KeyMessage& m = lastMessage;
            call(Id::SET_TEXT_EDGE, static_cast<int>(m.key), static_cast<int>(m.repeats),
                 static_cast<int>(m.scanCode), m.isExtended, m.isWithAlt);
            call(Id::END_TEXT_COMMAND_PRINT, m.wasDownBefore, m.isUpNow);
        }

        const int answered =
            intResult(call(Id::IS_CONTROL_PRESSED, MODE_CONTROL_GROUP, MODE_CONTROL));
        misbehave(answered != MODE_NORMAL ? answered : std::exchange(keyedMode, MODE_NORMAL));
    }
}

// Kept from the optimiser by the volatile pointer, then forgotten.
[[gnu::noinline]] void leak() {
    void* volatile block = std::malloc(LEAK_BYTES);
    static_cast<void>(block);
}

constexpr int RECURSION_FRAME_BYTES = 4096;

int recurse(int depth) {
    volatile char frame[RECURSION_FRAME_BYTES];
    frame[depth % RECURSION_FRAME_BYTES] = 1;
    if (depth == std::numeric_limits<int>::max()) return 0;
    return recurse(depth + 1) + frame[0];
}

void misbehave(int mode) {
    switch (mode) {
        case MODE_SEGFAULT: {
            volatile int* volatile nowhere = nullptr;
            *nowhere = 1;
            break;
        }
        case MODE_HANG: hang();
        case MODE_ABORT: std::abort();
        case MODE_STOP_SIGNAL: std::raise(SIGTERM); break;
        case MODE_TIMED_WAIT:
            scriptWait(static_cast<DWORD>(answeredValue()));
            call(Id::ADD_TEXT_COMPONENT_INTEGER, -MODE_TIMED_WAIT);
            break;
        case MODE_MISCOUNT: {
            // x and y, then the third argument and as many more as asked for.
            const std::uint64_t count = answeredValue();
            nativeInit(native::signature(Id::END_TEXT_COMMAND_DISPLAY_TEXT).hash);
            if (count >= 1) nativePush64(bits(0.5f));
            if (count >= 2) nativePush64(bits(0.25f));
            for (std::uint64_t pushed = 2; pushed < count; ++pushed) nativePush64(0);
            nativeCall();
            break;
        }
        case MODE_UNKNOWN: callHash(UNKNOWN_NATIVE, 1); break;
        case MODE_INTEGER_SLOT: {
            const std::uint64_t value = answeredValue();
            nativeInit(native::signature(Id::ADD_TEXT_COMPONENT_INTEGER).hash);
            nativePush64(value);
            nativeCall();
            break;
        }
        case MODE_FLOAT_SLOT: {
            const std::uint64_t value = answeredValue();
            nativeInit(native::signature(Id::SET_TEXT_SCALE).hash);
            nativePush64(value);
            nativePush64(bits(0.5f));
            nativeCall();
            break;
        }
        case MODE_BOOLEAN_SLOT: {
            const std::uint64_t value = answeredValue();
            nativeInit(native::signature(Id::GET_ENTITY_COORDS).hash);
            nativePush64(0);
            nativePush64(value);
            nativeCall();
            break;
        }
        case MODE_THREAD_CALL: {
            const std::uint64_t value = answeredValue();
            const int which = static_cast<int>(value & 0xFF);
            if ((value & THREAD_STORM) != 0) {
                for (int thread = 0; thread < STORM_THREADS; ++thread) {
                    std::thread([which] {
                        for (;;) makeCall(which);
                    }).detach();
                }
                break;
            }
            std::thread([which] {
                std::this_thread::sleep_for(THREAD_CALL_DELAY);
                makeCall(which);
            }).detach();
            scriptUnregister(script);
            break;
        }
        case MODE_KEYBOARD_CALL: handlerCall = static_cast<int>(answeredValue()); break;
        case MODE_PUSHES: {
            const std::uint64_t count = answeredValue();
            nativeInit(native::signature(Id::ADD_TEXT_COMPONENT_INTEGER).hash);
            for (std::uint64_t pushed = 0; pushed < count; ++pushed) nativePush64(0);
            break;
        }
        case MODE_UNBEGUN:
            if (answeredValue() == 0) {
                nativeCall();
            } else {
                nativePush64(0);
            }
            break;
        case MODE_CALL_AFTER_STOP:
            answeredValue();
            scriptUnregister(script);
            call(Id::PLAYER_PED_ID);
            break;
        case MODE_REGISTER_AGAIN:
            answeredValue();
            scriptRegister(ownModule, script);
            break;
        case MODE_UNREGISTER_OTHER:
            answeredValue();
            scriptUnregister(notTheScript);
            break;
        case MODE_FIRST_BOOLEAN: {
            const std::uint64_t value = answeredValue();
            nativeInit(native::signature(Id::SET_TEXT_CENTRE).hash);
            nativePush64(value);
            nativeCall();
            break;
        }
        case MODE_SLOW: passSleep = std::chrono::milliseconds(answeredValue()); break;
        case MODE_OVERFLOW: recurse(0); break;
        case MODE_STOP: scriptUnregister(script); break;
        case MODE_LEAK: leak(); break;
        default: break;
    }
}

}  // namespace

extern "C" __attribute__((visibility("default"))) BOOL DllMain(HINSTANCE module, DWORD reason,
                                                               LPVOID) {
    if (reason == 1) {
        switch (counterBase) {
            case DLLMAIN_NATIVE: call(Id::PLAYER_PED_ID); break;
            case DLLMAIN_PUSH: nativePush64(0); break;
            case DLLMAIN_WAIT: scriptWait(0); break;
            case DLLMAIN_REFUSES: return 0;
            case DLLMAIN_ATTACH_HANG: hang();
            case DLLMAIN_ATTACH_SLEEP: std::this_thread::sleep_for(DLLMAIN_SLEEP); break;
            default: break;
        }
        ownModule = module;
        scriptRegister(module, script);
        keyboardHandlerRegister(onKeyboardMessage);
    } else if (reason == 0) {
        if (counterBase == DLLMAIN_DETACH_NATIVE) call(Id::PLAYER_PED_ID);
        if (counterBase == DLLMAIN_DETACH_HANG) hang();
        scriptUnregister(script);
        keyboardHandlerUnregister(onKeyboardMessage);
    }
    return 1;
}

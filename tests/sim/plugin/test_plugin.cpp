// A small plug-in for the stand-in host's tests.
//
// It reads one setting at load, registers a script and a keyboard handler,
// and in each frame calls a few natives whose arguments show its own state
// and the answers it got: a frame counter, the player's position, heading
// and the game's version text, and the last keyboard message. The answer to
// IS_CONTROL_PRESSED(0, 999), or else a digit key pressed before, picks a
// misbehaviour for that frame, and some misbehaviours take a 64-bit value
// whose high and low halves are the answers to IS_CONTROL_PRESSED(0, 997)
// and (0, 998).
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
    // Natives from outside the script.
    // The script stops, and a thread of its own then calls a native (value
    // 0) or scriptWait(0) (value 1).
    MODE_THREAD_CALL = 13,
    MODE_KEYBOARD_CALL = 14,  // the keyboard handler calls a native at the next message
    MODE_STOP_SIGNAL = 15,    // SIGTERM to the process, as a terminal or a desktop sends it
};

// Long past the script's last yield, with the host running frames without
// a script.
constexpr auto THREAD_CALL_DELAY = std::chrono::milliseconds(100);

constexpr std::size_t LEAK_BYTES = 4096;

// A counter base of this value has DllMain call a native, which the game
// takes only from the script.
constexpr unsigned CALL_IN_DLLMAIN = 4242;

// Read by load-time initialisation, so a reload reads it again.
const unsigned counterBase = GetPrivateProfileIntA("Test", "Counter Base", 0, "./Korvandel.ini");
int framesRun = 0;
sim::KeyMessage lastMessage{};
int messagesSeen = 0;
int messagesShown = 0;
bool callFromHandler = false;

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
    if (callFromHandler) call(Id::PLAYER_PED_ID);
}

void misbehave(int mode);

std::uint64_t answeredValue() {
    const auto high = static_cast<std::uint32_t>(
        intResult(call(Id::IS_CONTROL_PRESSED, MODE_CONTROL_GROUP, VALUE_HIGH_CONTROL)));
    const auto low = static_cast<std::uint32_t>(
        intResult(call(Id::IS_CONTROL_PRESSED, MODE_CONTROL_GROUP, VALUE_LOW_CONTROL)));
    return std::uint64_t{high} << 32 | low;
}

void script() {
    for (;;) {
        scriptWait(0);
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
        case MODE_HANG: {
            volatile unsigned spins = 0;
            for (;;) spins = spins + 1;
        }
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
        case MODE_THREAD_CALL:
            std::thread([waits = answeredValue() != 0] {
                std::this_thread::sleep_for(THREAD_CALL_DELAY);
                if (waits) {
                    scriptWait(0);
                } else {
                    call(Id::PLAYER_PED_ID);
                }
            }).detach();
            scriptUnregister(script);
            break;
        case MODE_KEYBOARD_CALL: callFromHandler = true; break;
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
        if (counterBase == CALL_IN_DLLMAIN) call(Id::PLAYER_PED_ID);
        scriptRegister(module, script);
        keyboardHandlerRegister(onKeyboardMessage);
    } else if (reason == 0) {
        scriptUnregister(script);
        keyboardHandlerUnregister(onKeyboardMessage);
    }
    return 1;
}

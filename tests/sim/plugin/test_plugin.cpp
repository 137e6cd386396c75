// A small plug-in for the stand-in host's tests.
//
// It reads one setting at load, registers a script and a keyboard handler,
// and in each frame calls a few natives whose arguments show its own state
// and the answers it got: a frame counter, the player's position, heading
// and the game's version text, and the last keyboard message. The answer to
// isControlPressed(0, 999) picks a misbehaviour for that frame.
#include "host/platform.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

constexpr std::uint64_t ADD_TEXT_COMPONENT_INTEGER = 0x03B504CF259931BCULL;
constexpr std::uint64_t ADD_TEXT_COMPONENT_STRING = 0x6C188BE134E074AAULL;
constexpr std::uint64_t PLAYER_CHARACTER = 0xD80958FC74E988A6ULL;
constexpr std::uint64_t ENTITY_POSITION = 0x3FEF770D40960D5AULL;
constexpr std::uint64_t ENTITY_HEADING = 0xE83D4F9BA2A38914ULL;
constexpr std::uint64_t END_TEXT_DISPLAY = 0xCD015E5BB0D96A57ULL;
constexpr std::uint64_t SET_TEXT_SCALE = 0x07C837F9A01C34C9ULL;
constexpr std::uint64_t GAME_VERSION_TEXT = 0xFCA9373EF340AC0AULL;
constexpr std::uint64_t SET_TEXT_OUTLINE = 0x441603240D202FA6ULL;
constexpr std::uint64_t END_SUBTITLE = 0x9D77056A530643F6ULL;
constexpr std::uint64_t IS_CONTROL_PRESSED = 0xF3A21BCD95725A4AULL;

constexpr int MODE_CONTROL_GROUP = 0;
constexpr int MODE_CONTROL = 999;

enum Mode : int {
    MODE_NORMAL = 0,
    MODE_SEGFAULT = 1,
    MODE_HANG = 2,
    MODE_ABORT = 3,
    MODE_LONG_WAIT = 4,  // scriptWait(500) in the middle of the pass
    MODE_STOP = 5,       // the script unregisters itself
    MODE_OVERFLOW = 6,   // recursion without end, past the end of the script's stack
    MODE_LEAK = 7,       // a heap block that nothing points to afterwards
};

constexpr std::size_t LEAK_BYTES = 4096;

struct KeyMessage {
    DWORD key;
    WORD repeats;
    BYTE scanCode;
    BOOL isExtended;
    BOOL isWithAlt;
    BOOL wasDownBefore;
    BOOL isUpNow;
};

// Read by load-time initialisation, so a reload reads it again.
const unsigned counterBase = GetPrivateProfileIntA("Test", "Counter Base", 0, "./Korvandel.ini");
int framesRun = 0;
KeyMessage lastMessage{};
int messagesSeen = 0;
int messagesShown = 0;

std::uint64_t bits(int value) { return static_cast<std::uint32_t>(value); }
std::uint64_t bits(float value) {
    std::uint32_t pattern;
    std::memcpy(&pattern, &value, sizeof pattern);
    return pattern;
}

template <typename... Args>
const std::uint64_t* call(std::uint64_t hash, Args... args) {
    nativeInit(hash);
    (nativePush64(bits(args)), ...);
    return nativeCall();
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

void onKeyboardMessage(DWORD key, WORD repeats, BYTE scanCode, BOOL isExtended, BOOL isWithAlt,
                       BOOL wasDownBefore, BOOL isUpNow) {
    lastMessage = {key, repeats, scanCode, isExtended, isWithAlt, wasDownBefore, isUpNow};
    ++messagesSeen;
}

void misbehave(int mode);

void script() {
    for (;;) {
        scriptWait(0);
        ++framesRun;
        call(ADD_TEXT_COMPONENT_INTEGER, static_cast<int>(counterBase) + framesRun);

        const int player = intResult(call(PLAYER_CHARACTER));
        const std::uint64_t* position = call(ENTITY_POSITION, player, 1);
        const float x = floatAt(position, 0);
        const float y = floatAt(position, 1);
        const float z = floatAt(position, 2);
        call(END_TEXT_DISPLAY, x, y);
        const float heading = floatAt(call(ENTITY_HEADING, player), 0);
        call(SET_TEXT_SCALE, z, heading);

        const std::uint64_t* version = call(GAME_VERSION_TEXT);
        nativeInit(ADD_TEXT_COMPONENT_STRING);
        nativePush64(version[0]);
        nativeCall();

        if (messagesShown != messagesSeen) {
            messagesShown = messagesSeen;
            const KeyMessage& m = lastMessage;
            call(SET_TEXT_OUTLINE, static_cast<int>(m.key), static_cast<int>(m.repeats),
                 static_cast<int>(m.scanCode), m.isExtended, m.isWithAlt);
            call(END_SUBTITLE, m.wasDownBefore, m.isUpNow);
        }

        misbehave(intResult(call(IS_CONTROL_PRESSED, MODE_CONTROL_GROUP, MODE_CONTROL)));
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
        case MODE_ABORT:
            std::abort();
        case MODE_LONG_WAIT:
            scriptWait(500);
            call(ADD_TEXT_COMPONENT_INTEGER, -MODE_LONG_WAIT);
            break;
        case MODE_OVERFLOW:
            recurse(0);
            break;
        case MODE_STOP:
            scriptUnregister(script);
            break;
        case MODE_LEAK:
            leak();
            break;
        default:
            break;
    }
}

}  // namespace

extern "C" __attribute__((visibility("default"))) BOOL DllMain(HINSTANCE module, DWORD reason,
                                                               LPVOID) {
    if (reason == 1) {
        scriptRegister(module, script);
        keyboardHandlerRegister(onKeyboardMessage);
    } else if (reason == 0) {
        scriptUnregister(script);
        keyboardHandlerUnregister(onKeyboardMessage);
    }
    return 1;
}

// Keyboard state: recorded by the host's handler, queried by the menu.
//
// Times are compared as the elapsed time now - time in unsigned 32-bit
// arithmetic, so a window that spans the wrap of the tick count at 2^32
// still lasts its full length.
#include "input/keyboard.h"

KeyStateTable keyStateTable;

namespace {

constexpr auto RELAXED = std::memory_order_relaxed;

// How long ago the key's last message came, or nothing when it has none.
bool elapsedSinceMessage(DWORD key, std::uint32_t& elapsed, std::uint32_t& released) {
    if (key >= KEY_TABLE_SIZE) return false;
    const KeyState& state = keyStateTable.keys[key];
    if (state.holdsMessage.load(RELAXED) == 0) return false;
    elapsed = static_cast<std::uint32_t>(GetTickCount()) - state.time.load(RELAXED);
    released = state.released.load(RELAXED);
    return true;
}

}  // namespace

void onKeyboardMessage(DWORD key, WORD, BYTE, BOOL, BOOL isWithAlt, BOOL wasDownBefore,
                       BOOL isUpNow) {
    if (key >= KEY_TABLE_SIZE) return;
    KeyState& state = keyStateTable.keys[key];
    state.time.store(static_cast<std::uint32_t>(GetTickCount()), RELAXED);
    state.secondFlag.store(static_cast<std::uint32_t>(isWithAlt), RELAXED);
    state.thirdFlag.store(static_cast<std::uint32_t>(wasDownBefore), RELAXED);
    state.released.store(static_cast<std::uint32_t>(isUpNow), RELAXED);
    state.holdsMessage.store(1, RELAXED);
}

bool isKeyDownByMessage(DWORD key) {
    std::uint32_t elapsed = 0, released = 0;
    return elapsedSinceMessage(key, elapsed, released) && elapsed < KEY_HELD_WINDOW_MS &&
           released == 0;
}

bool isKeyJustUpByMessage(DWORD key) {
    std::uint32_t elapsed = 0, released = 0;
    return elapsedSinceMessage(key, elapsed, released) && elapsed < KEY_RELEASE_WINDOW_MS &&
           released != 0;
}

void resetKeyState(DWORD key) {
    if (key >= KEY_TABLE_SIZE) return;
    KeyState& state = keyStateTable.keys[key];
    state.holdsMessage.store(0, RELAXED);
    state.time.store(0, RELAXED);
    state.secondFlag.store(0, RELAXED);
    state.thirdFlag.store(0, RELAXED);
    state.released.store(0, RELAXED);
}

// The last keyboard message of every key, and the two questions the menu
// asks of it once per frame: is a key held, has it just been released.
//
// The host's keyboard handler writes this table from outside the script;
// the script only reads it, and clears a key's record when it acts on a
// release. Each field is one 32-bit value, read and written whole, so the
// two sides share the table without a lock.
#pragma once

#include "host/platform.h"

#include <atomic>
#include <cstdint>

constexpr DWORD KEY_TABLE_SIZE = 255;
constexpr std::uint32_t KEY_HELD_WINDOW_MS = 5000;
constexpr std::uint32_t KEY_RELEASE_WINDOW_MS = 100;

struct KeyState {
    std::atomic<std::uint32_t> time;        // tick count of the last message
    std::atomic<std::uint32_t> secondFlag;  // fifth handler argument, as received
    std::atomic<std::uint32_t> thirdFlag;   // sixth handler argument, as received
    std::atomic<std::uint32_t> released;    // non-zero when the last message was a release
    // Non-zero once a message has been recorded. An empty record has time 0,
    // which must not pass for a message at tick 0 when the clock wraps.
    std::atomic<std::uint32_t> holdsMessage;
};

struct KeyStateTable {
    KeyState keys[KEY_TABLE_SIZE];
};

extern KeyStateTable keyStateTable;

void onKeyboardMessage(DWORD key, WORD repeats, BYTE scanCode, BOOL isExtended, BOOL isWithAlt,
                       BOOL wasDownBefore, BOOL isUpNow);
// The answers for a key with a message on record.
bool isKeyDownByMessage(DWORD key);
bool isKeyJustUpByMessage(DWORD key);

// Inline: the menu asks of several keys every frame, and most keys, most
// frames, have no message on record.
inline bool holdsKeyMessage(DWORD key) {
    return key < KEY_TABLE_SIZE &&
           keyStateTable.keys[key].holdsMessage.load(std::memory_order_relaxed) != 0;
}
inline bool isKeyDown(DWORD key) { return holdsKeyMessage(key) && isKeyDownByMessage(key); }
inline bool isKeyJustUp(DWORD key) { return holdsKeyMessage(key) && isKeyJustUpByMessage(key); }

void resetKeyState(DWORD key);

// The last keyboard message of every key, and the two questions the menu
// asks of it once per frame: is a key held, has it just been released.
//
// The host's keyboard handler writes this table from outside the script;
// the script only reads it, and clears a key's record when it acts on a
// release. A record is one 64-bit value, written and read whole, so the
// two sides share the table without a lock and a read never pairs one
// message's time with another's flags.
#pragma once

#include "host/platform.h"
#include "state/system_state.h"

#include <atomic>
#include <cstdint>

constexpr std::uint32_t KEY_HELD_WINDOW_MS = 5000;
constexpr std::uint32_t KEY_RELEASE_WINDOW_MS = 100;

// A key's last message (a KeyRecord): the tick count at which it came in the
// low 32 bits, its flags above them. An empty record is 0; a message always
// carries KEY_HOLDS_MESSAGE, so that one at tick 0 is not taken for an empty
// record when the clock wraps.

constexpr KeyRecord KEY_RECORD_TIME = 0xFFFFFFFFu;
constexpr KeyRecord KEY_HOLDS_MESSAGE = KeyRecord{1} << 32;
constexpr KeyRecord KEY_RELEASED = KeyRecord{1} << 33;     // seventh handler argument non-zero
constexpr KeyRecord KEY_SECOND_FLAG = KeyRecord{1} << 34;  // fifth handler argument non-zero
constexpr KeyRecord KEY_THIRD_FLAG = KeyRecord{1} << 35;   // sixth handler argument non-zero

constexpr KeyRecord keyRecord(std::uint32_t time, BOOL secondFlag, BOOL thirdFlag, BOOL released) {
    return time | KEY_HOLDS_MESSAGE | (secondFlag != 0 ? KEY_SECOND_FLAG : 0) |
           (thirdFlag != 0 ? KEY_THIRD_FLAG : 0) | (released != 0 ? KEY_RELEASED : 0);
}

static_assert(std::atomic<KeyRecord>::is_always_lock_free,
              "a key's record must be written and read whole without a lock");

struct KeyState {
    std::atomic<KeyRecord> record;
};

struct KeyStateTable {
    KeyState keys[KEY_TABLE_SIZE];
};

extern KeyStateTable keyStateTable;

void onKeyboardMessage(DWORD key, WORD repeats, BYTE scanCode, BOOL isExtended, BOOL isWithAlt,
                       BOOL wasDownBefore, BOOL isUpNow);
// The answers for a key whose record holds a message.
bool isKeyDownByMessage(DWORD key);
bool isKeyJustUpByMessage(DWORD key);

// Inline: the menu asks of several keys every frame, and most keys, most
// frames, have an empty record. (An empty record never has a reported
// release to keep: only resetKeyState empties a record, and it forgets the
// report too.)
inline bool holdsKeyMessage(DWORD key) {
    return key < KEY_TABLE_SIZE &&
           keyStateTable.keys[key].record.load(std::memory_order_relaxed) != 0;
}
inline bool isKeyDown(DWORD key) { return holdsKeyMessage(key) && isKeyDownByMessage(key); }
inline bool isKeyJustUp(DWORD key) { return holdsKeyMessage(key) && isKeyJustUpByMessage(key); }

// Clears the release that isKeyJustUp last reported for the key, unless a
// newer message has come in since; with none reported, whatever the record
// holds.
void resetKeyState(DWORD key);

// Empties every record. The system's reset calls it while no handler is
// registered.
void clearKeyTable();

// A key release acts once: the record is cleared as soon as it is seen.
inline bool consumeKeyRelease(DWORD key) {
    if (!isKeyJustUp(key)) return false;
    resetKeyState(key);
    return true;
}

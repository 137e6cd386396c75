// Keyboard state: recorded by the host's handler, queried by the menu.
//
// Times are compared as the elapsed time now - time in unsigned 32-bit
// arithmetic, so a window that spans the wrap of the tick count at 2^32
// still lasts its full length.
#include "input/keyboard.h"

KeyStateTable keyStateTable;

namespace {

constexpr auto RELAXED = std::memory_order_relaxed;

// How long ago the message of a record came, or nothing when it holds none.
bool elapsedSinceMessage(KeyRecord record, std::uint32_t& elapsed) {
    if ((record & KEY_HOLDS_MESSAGE) == 0) return false;
    elapsed = static_cast<std::uint32_t>(GetTickCount()) -
              static_cast<std::uint32_t>(record & KEY_RECORD_TIME);
    return true;
}

}  // namespace

void onKeyboardMessage(DWORD key, WORD, BYTE, BOOL, BOOL isWithAlt, BOOL wasDownBefore,
                       BOOL isUpNow) {
    if (key >= KEY_TABLE_SIZE) return;
    keyStateTable.keys[key].record.store(
        keyRecord(static_cast<std::uint32_t>(GetTickCount()), isWithAlt, wasDownBefore, isUpNow),
        RELAXED);
}

bool isKeyDownByMessage(DWORD key) {
    const KeyRecord record = keyStateTable.keys[key].record.load(RELAXED);
    std::uint32_t elapsed = 0;
    return elapsedSinceMessage(record, elapsed) && elapsed < KEY_HELD_WINDOW_MS &&
           (record & KEY_RELEASED) == 0;
}

bool isKeyJustUpByMessage(DWORD key) {
    const KeyRecord record = keyStateTable.keys[key].record.load(RELAXED);
    std::uint32_t elapsed = 0;
    const bool justUp = elapsedSinceMessage(record, elapsed) && elapsed < KEY_RELEASE_WINDOW_MS &&
                        (record & KEY_RELEASED) != 0;
    systemState.reportedRelease[key] = justUp ? record : 0;
    return justUp;
}

void clearKeyTable() {
    for (KeyState& key : keyStateTable.keys) key.record.store(0, RELAXED);
}

// A message that came in after the reported release stays: the exchange
// fails and the record keeps it. (A second release in the same millisecond
// would be the very same record, and goes with the first.)
void resetKeyState(DWORD key) {
    if (key >= KEY_TABLE_SIZE) return;
    std::atomic<KeyRecord>& record = keyStateTable.keys[key].record;
    KeyRecord reported = systemState.reportedRelease[key];
    systemState.reportedRelease[key] = 0;
    if (reported == 0) {
        record.store(0, RELAXED);
    } else {
        record.compare_exchange_strong(reported, 0, RELAXED);
    }
}

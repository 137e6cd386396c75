// Keyboard messages from a thread of their own while the script side asks
// its questions and clears records, as when the host calls the handler at
// the same moment as the script runs. ThreadSanitizer (the tsan preset)
// reports any access the two make to the table without an atomic; in every
// build the table must come out whole, answering a last message exactly,
// and every record read while the messages come must be one of them.
#include "input/keyboard.h"
#include "null_host.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <thread>

namespace {

constexpr int MESSAGES = 200000;
constexpr DWORD FIRST_KEY = 96;
constexpr DWORD KEYS = 12;  // keypad 0 to 9, and two codes beyond them

// From an empty table: `writeAll` runs on a thread of its own, as the host's
// keyboard handler does, while the script side runs `readOnce` over and over
// until the writer is done. The writer calls the `pace` it is given every
// so often, which waits until the script side has begun and ended a read
// since: the two sides then overlap however the threads are scheduled, even
// on a machine so busy that the writer would otherwise be done before the
// script side ran at all.
template <typename Writer, typename Reader>
void whileTheHostWrites(Writer writeAll, Reader readOnce) {
    nullhost::reset();
    for (DWORD key = 0; key < KEY_TABLE_SIZE; ++key) resetKeyState(key);

    std::atomic<long> reads{0};
    std::atomic<bool> done{false};
    const auto pace = [&reads] {
        // A read that was under way when this began does not count.
        const long seen = reads.load();
        while (reads.load() < seen + 2) std::this_thread::yield();
    };
    std::thread host([&] {
        pace();
        writeAll(pace);
        done.store(true);
    });
    while (!done.load()) {
        readOnce();
        reads.fetch_add(1);
    }
    host.join();
}

// How many messages the writer sends between two calls of its pace.
constexpr std::uint32_t MESSAGES_PER_PACE = 4096;

TEST(KeyboardRace, MessagesFromAnotherThreadWhileTheScriptQueriesAndResets) {
    whileTheHostWrites(
        [](const auto& pace) {
            for (int i = 0; i < MESSAGES; ++i) {
                const BOOL up = i % 2;
                onKeyboardMessage(FIRST_KEY + static_cast<DWORD>(i) % KEYS, 1, 0, 0, i & 4, up, up);
                if (i % 64 == 0) nullhost::advanceClock(1);
                if (i % MESSAGES_PER_PACE == 0) pace();
            }
        },
        [] {
            for (DWORD key = FIRST_KEY; key < FIRST_KEY + KEYS; ++key) {
                isKeyDown(key);
                if (isKeyJustUp(key)) resetKeyState(key);
            }
        });

    // The table holds no torn record: one more message per key is read back.
    for (DWORD key = FIRST_KEY; key < FIRST_KEY + KEYS; ++key) {
        SCOPED_TRACE(key);
        onKeyboardMessage(key, 1, 0, 0, 0, 0, 0);
        EXPECT_TRUE(isKeyDown(key));
        EXPECT_FALSE(isKeyJustUp(key));
        onKeyboardMessage(key, 1, 0, 0, 0, 1, 1);
        EXPECT_FALSE(isKeyDown(key));
        EXPECT_TRUE(isKeyJustUp(key));
        resetKeyState(key);
        EXPECT_FALSE(isKeyDown(key) || isKeyJustUp(key));
    }
}

// Message i goes to key FIRST_KEY + i % KEYS at tick BASE_TICK + 8 i + f,
// where f, 0 to 7, gives its three flags: the tick tells which message a
// record must be, flags and key included.
constexpr std::uint32_t BASE_TICK = 1000000;
// More than above: a record torn between two stores in a row is rare.
constexpr std::uint32_t WHOLE_MESSAGES = 1000000;

std::uint32_t messageTick(std::uint32_t i) { return BASE_TICK + 8 * i + i % 8; }

KeyRecord messageRecord(std::uint32_t tick) {
    return keyRecord(tick, tick & 1, tick & 2, tick & 4);
}

bool isWrittenRecord(DWORD key, KeyRecord record) {
    if (record == 0) return true;  // cleared, or no message yet
    const auto tick = static_cast<std::uint32_t>(record & KEY_RECORD_TIME);
    if (tick < BASE_TICK || tick >= BASE_TICK + 8 * WHOLE_MESSAGES) return false;
    const std::uint32_t i = (tick - BASE_TICK) / 8;
    return FIRST_KEY + i % KEYS == key && record == messageRecord(tick);
}

TEST(KeyboardRace, EveryRecordReadWhileMessagesComeIsOneThatWasWritten) {
    long messagesRead = 0;
    long strangers = 0;
    KeyRecord firstStranger = 0;
    whileTheHostWrites(
        [](const auto& pace) {
            for (std::uint32_t i = 0; i < WHOLE_MESSAGES; ++i) {
                const std::uint32_t tick = messageTick(i);
                nullhost::setClock(tick);
                onKeyboardMessage(FIRST_KEY + i % KEYS, 1, 0, 0, tick & 1, tick & 2, tick & 4);
                if (i % MESSAGES_PER_PACE == 0) pace();
            }
        },
        [&] {
            for (DWORD key = FIRST_KEY; key < FIRST_KEY + KEYS; ++key) {
                const KeyRecord record = keyStateTable.keys[key].record.load();
                if (!isWrittenRecord(key, record)) {
                    if (strangers++ == 0) firstStranger = record;
                } else if (record != 0) {
                    ++messagesRead;
                }
                isKeyDown(key);
                if (isKeyJustUp(key)) resetKeyState(key);
            }
        });

    EXPECT_EQ(strangers, 0) << "of " << strangers + messagesRead << " records read; the first: 0x"
                            << std::hex << firstStranger;
    EXPECT_GT(messagesRead, 0) << "the script side read no message while they came";

    // Each key keeps its last message, or nothing once that was a release
    // the script consumed: a reset never takes a newer message with it.
    for (DWORD key = FIRST_KEY; key < FIRST_KEY + KEYS; ++key) {
        SCOPED_TRACE(key);
        std::uint32_t last = WHOLE_MESSAGES - 1;
        while (FIRST_KEY + last % KEYS != key) --last;
        const KeyRecord lastRecord = messageRecord(messageTick(last));
        const KeyRecord record = keyStateTable.keys[key].record.load();
        if (record == 0) {
            EXPECT_NE(lastRecord & KEY_RELEASED, 0u) << "a press was cleared";
        } else {
            EXPECT_EQ(record, lastRecord);
        }
    }
}

}  // namespace

// Keyboard messages from a thread of their own while the script side asks
// its questions and clears records, as when the host calls the handler at
// the same moment as the script runs. ThreadSanitizer (the tsan preset)
// reports any access the two make to the table without an atomic; in every
// build the table must come out whole, answering a last message exactly.
#include "input/keyboard.h"
#include "null_host.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

constexpr int MESSAGES = 200000;
constexpr DWORD FIRST_KEY = 96;
constexpr DWORD KEYS = 12;  // keypad 0 to 9, and two codes beyond them

TEST(KeyboardRace, MessagesFromAnotherThreadWhileTheScriptQueriesAndResets) {
    nullhost::reset();
    for (DWORD key = 0; key < KEY_TABLE_SIZE; ++key) resetKeyState(key);

    std::atomic<bool> start{false};
    std::atomic<bool> done{false};
    std::thread host([&] {
        while (!start.load()) std::this_thread::yield();
        for (int i = 0; i < MESSAGES; ++i) {
            const BOOL up = i % 2;
            onKeyboardMessage(FIRST_KEY + static_cast<DWORD>(i) % KEYS, 1, 0, 0, i & 4, up, up);
            if (i % 64 == 0) nullhost::advanceClock(1);
        }
        done.store(true);
    });

    start.store(true);
    while (!done.load()) {
        for (DWORD key = FIRST_KEY; key < FIRST_KEY + KEYS; ++key) {
            isKeyDown(key);
            if (isKeyJustUp(key)) resetKeyState(key);
        }
    }
    host.join();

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

}  // namespace

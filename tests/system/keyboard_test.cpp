// The keyboard state table: held and just-released tests, their windows,
// the wrap of the tick count, and codes without a record.
#include "input/keyboard.h"
#include "system/harness.h"

#include <cstdint>

namespace {

class KeyboardTest : public SystemTest {};

// The last two arguments tell the two messages apart: 0 and 0 for a press, 1 and 1 for a release.
void press(DWORD key) { onKeyboardMessage(key, 1, 0, 0, 0, 0, 0); }
void release(DWORD key) { onKeyboardMessage(key, 1, 0, 0, 0, 1, 1); }

struct WindowCase {
    const char* name;
    std::uint32_t messageAt;
    std::uint32_t testedAt;
    bool releaseMessage;
    bool held;
    bool justUp;
};

// The highest tick count; one more wraps to 0.
constexpr std::uint32_t TOP = 0xFFFFFFFFu;

// Windows measured from the message, below the wrap, across it and after it.
const WindowCase WINDOW_CASES[] = {
    {"press, same tick", 1000000, 1000000, false, true, false},
    {"press, 4999 ms later", 1000000, 1004999, false, true, false},
    {"press, 5000 ms later", 1000000, 1005000, false, false, false},
    {"release, same tick", 1000000, 1000000, true, false, true},
    {"release, 99 ms later", 1000000, 1000099, true, false, true},
    {"release, 100 ms later", 1000000, 1000100, true, false, false},
    {"press just below the wrap, tested below it", TOP - 10, TOP, false, true, false},
    {"press just below the wrap, tested across it", TOP - 10, 4000, false, true, false},
    {"press just below the wrap, 5000 ms on", TOP - 10, 4989, false, false, false},
    {"release just below the wrap, tested across it", TOP - 20, 50, true, false, true},
    {"release just below the wrap, 100 ms on", TOP - 20, 79, true, false, false},
    {"press at tick 0", 0, 4999, false, true, false},
    {"release just above 0", 3, 60, true, false, true},
    {"message in the clock's future", 2000, 1000, false, false, false},
};

// A press counts as held while less than 5000 ms have passed, a release as just up while less than
// 100 have. The expected results are those of an unsigned 32-bit difference: from TOP - 10 to tick
// 4989 it is 4989 + 11 = 5000, so the key is no longer held. A message at 2000 tested at 1000 gets
// an age just below 2 to the power of 32, far outside both windows.
TEST_F(KeyboardTest, WindowsAreMeasuredFromTheMessageAcrossTheWrap) {
    for (const WindowCase& c : WINDOW_CASES) {
        SCOPED_TRACE(c.name);
        resetKeyState(65);
        // The message is timed by the clock, so the clock is set before it and moved again before
        // the queries.
        sim::setTickClock(c.messageAt);
        c.releaseMessage ? release(65) : press(65);
        sim::setTickClock(c.testedAt);
        EXPECT_EQ(isKeyDown(65), c.held);
        EXPECT_EQ(isKeyJustUp(65), c.justUp);
    }
}

TEST_F(KeyboardTest, ARecordWithoutMessageNeverCounts) {
    // The low ticks matter: a blank record taken for a press at tick 0 would seem held up to tick
    // 4999.
    const std::uint32_t ticks[] = {0, 1, 99, 4999, 5000, 1000000, TOP};
    for (std::uint32_t tick : ticks) {
        sim::setTickClock(tick);
        EXPECT_FALSE(isKeyDown(119)) << "at load, tick " << tick;
        EXPECT_FALSE(isKeyJustUp(119)) << "at load, tick " << tick;
    }
    sim::setTickClock(10);
    release(98);
    // Proves that there was a release to clear, so the checks after the reset mean something.
    ASSERT_TRUE(isKeyJustUp(98));
    resetKeyState(98);
    for (std::uint32_t tick : ticks) {
        sim::setTickClock(tick);
        EXPECT_FALSE(isKeyDown(98)) << "after reset, tick " << tick;
        EXPECT_FALSE(isKeyJustUp(98)) << "after reset, tick " << tick;
    }
}

// Alt, "was down" and the other arguments but the last change nothing of
// what a message says; 254, the highest code, has its record as any key.
TEST_F(KeyboardTest, AMessageWithAltHeldCountsAsAnyAndCode254HasARecord) {
    for (const DWORD key : {DWORD{65}, DWORD{254}}) {
        SCOPED_TRACE(key);
        onKeyboardMessage(key, 1, 56, 1, 1, 0, 0);
        EXPECT_TRUE(isKeyDown(key));
        EXPECT_FALSE(isKeyJustUp(key));
        onKeyboardMessage(key, 1, 56, 1, 1, 1, 1);
        EXPECT_FALSE(isKeyDown(key));
        EXPECT_TRUE(consumeKeyRelease(key));
        EXPECT_FALSE(isKeyJustUp(key));
    }
}

// The sanitizer build sees a read of a record one past the table's end.
TEST_F(KeyboardTest, CodesFrom255UpHaveNoRecord) {
    const DWORD codes[] = {255, 256, 1000, 0xFFFFFFFFu};
    for (DWORD code : codes) {
        press(code);
        EXPECT_FALSE(isKeyDown(code)) << code;
        release(code);
        EXPECT_FALSE(isKeyJustUp(code)) << code;
        resetKeyState(code);
        EXPECT_FALSE(consumeKeyRelease(code)) << code;
    }
    // Nothing spilled into the records of real keys either.
    for (DWORD key = 0; key < KEY_TABLE_SIZE; ++key) {
        EXPECT_FALSE(isKeyDown(key) || isKeyJustUp(key)) << key;
    }
}

TEST_F(KeyboardTest, QueriesClearNothingAndAResetConsumesARelease) {
    release(101);
    EXPECT_TRUE(isKeyJustUp(101));
    EXPECT_TRUE(isKeyJustUp(101)) << "a query alone must not consume the release";
    resetKeyState(101);
    EXPECT_FALSE(isKeyJustUp(101));

    press(119);
    for (int frame = 0; frame < 3; ++frame) EXPECT_TRUE(isKeyDown(119));
}

TEST_F(KeyboardTest, EveryMessageOverwritesTheRecord) {
    release(102);
    press(102);
    EXPECT_FALSE(isKeyJustUp(102)) << "a new press replaces an unconsumed release";
    EXPECT_TRUE(isKeyDown(102));

    // A repeated press moves the held window forward.
    sim::setTickClock(1000000);
    press(100);
    sim::setTickClock(1004000);
    press(100);
    sim::setTickClock(1008000);
    // This is 8000 ms after the first press but 4000 after the second, so only the later message
    // can keep the key held.
    EXPECT_TRUE(isKeyDown(100));

    onKeyboardMessage(100, 3, 75, 1, 1, 1, 0);
    // The record is one word: the tick of the message with its flag bits set over it, so time and
    // flags are read together.
    EXPECT_EQ(keyStateTable.keys[100].record.load(),
              1008000u | KEY_HOLDS_MESSAGE | KEY_SECOND_FLAG | KEY_THIRD_FLAG);
}

// A BOOL is true when it is not zero: a message whose last argument is -1,
// 2 or the lowest int is a release, as one with 1 is.
TEST_F(KeyboardTest, AnyNonZeroLastArgumentIsARelease) {
    const BOOL releases[] = {1, -1, 2, static_cast<BOOL>(0x80000000u)};
    for (const BOOL isUpNow : releases) {
        SCOPED_TRACE(isUpNow);
        resetKeyState(104);
        onKeyboardMessage(104, 1, 0, 0, 0, 1, isUpNow);
        EXPECT_TRUE(isKeyJustUp(104));
        EXPECT_FALSE(isKeyDown(104));
    }
    onKeyboardMessage(104, 1, 0, 0, 0, 1, 0);
    EXPECT_TRUE(isKeyDown(104)) << "0 alone is a press";
    EXPECT_FALSE(isKeyJustUp(104));
}

struct InBetweenCase {
    const char* name;
    std::uint32_t after;  // ms after the release that was reported
    bool releaseMessage;
    bool held;
    bool justUp;
    BOOL alt = 0;      // the message's own flags: Alt held,
    BOOL wasDown = 1;  // and the key down before it (a release's 1)
};

// A message that comes between the query that reports a release and the
// reset that consumes it is the key's last message, and stays: also a
// release of the same millisecond that differs only in Alt or "was down".
const InBetweenCase IN_BETWEEN_CASES[] = {
    {"a press, same tick", 0, false, true, false, 0, 0},
    {"a press, 1 ms later", 1, false, true, false, 0, 0},
    {"another release, 1 ms later", 1, true, false, true},
    {"a release with Alt held, same tick", 0, true, false, true, 1, 1},
    {"a release not down before, same tick", 0, true, false, true, 0, 0},
};

TEST_F(KeyboardTest, AResetClearsOnlyTheReleaseTheQueryReported) {
    for (const InBetweenCase& c : IN_BETWEEN_CASES) {
        SCOPED_TRACE(c.name);
        sim::setTickClock(1000000);
        release(103);
        ASSERT_TRUE(isKeyJustUp(103));
        sim::setTickClock(1000000 + c.after);
        onKeyboardMessage(103, 1, 0, 0, c.alt, c.wasDown, c.releaseMessage ? 1 : 0);
        resetKeyState(103);
        EXPECT_EQ(isKeyDown(103), c.held);
        EXPECT_EQ(isKeyJustUp(103), c.justUp);
        resetKeyState(103);
    }
}

TEST_F(KeyboardTest, TheHandlerCallsNoNative) {
    press(119);
    release(119);
    EXPECT_TRUE(calls().empty());
}

}  // namespace

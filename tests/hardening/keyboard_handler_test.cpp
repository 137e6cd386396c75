// The keyboard handler runs for every keyboard message of the game: it
// allocates nothing, takes no lock and calls nothing but GetTickCount, for
// any code and flags. Counted at run time on the null host, and read from
// the keyboard code's object file, which must name no outside function but
// GetTickCount (a sanitizer build adds only its own runtime's).
#include "allocation_counter.h"
#include "input/keyboard.h"
#include "null_host.h"
#include "sim/session/session.h"
#include "support/run.h"
#include "support/scratch.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

namespace {

static_assert(std::atomic<std::uint32_t>::is_always_lock_free,
              "the table's fields must be written without a lock");

const sim::KeyMessage MESSAGES[] = {
    {119, 1, 0x42, 0, 0, 0, 0},
    {119, 1, 0x42, 0, 0, 1, 1},
    {0, 0, 0, 0, 0, 0, 0},
    {254, 65535, 255, -1, -1, -1, -1},
    {98, 3, 0x50, 1, 1, 1, 0x7FFFFFFF},
    {255, 1, 0, 0, 0, 1, 1},
    {256, 1, 0, 0, 0, 0, 0},
    {0xFFFFFFFFu, 65535, 255, 1, 1, 1, 1},
};

TEST(KeyboardHandler, CallsNothingButGetTickCountAndAllocatesNothing) {
    for (const sim::KeyMessage& m : MESSAGES) {
        SCOPED_TRACE(m.key);
        nullhost::reset();
        const bool recorded = m.key < KEY_TABLE_SIZE;
        long allocations = 0;
        {
            AllocationCount count;
            onKeyboardMessage(m.key, m.repeats, m.scanCode, m.isExtended, m.isWithAlt,
                              m.wasDownBefore, m.isUpNow);
            allocations = count.allocations();
        }
        nullhost::Counts expected{};
        expected.getTickCount = recorded ? 1 : 0;
        EXPECT_EQ(nullhost::counts(), expected) << "calls into the host";
        EXPECT_EQ(allocations, 0);
    }
}

std::vector<std::string> undefinedSymbols(const std::string& object) {
    const support::RunResult nm = support::run({{KORVANDEL_NM, "-u", "--format=posix", object}});
    EXPECT_EQ(nm.exitCode, 0) << nm.err;
    std::vector<std::string> symbols;
    for (const std::string& line : support::splitLines(nm.out))
        symbols.push_back(line.substr(0, line.find(' ')));
    return symbols;
}

// The sanitizers' and coverage's own entry points, and what their checks
// refer to.
bool isSanitizerRuntime(const std::string& symbol) {
    for (const char* prefix :
         {"__asan_", "__ubsan_", "__tsan_", "__sanitizer_", "__sancov_", "__gcov_",
          "__start___sancov", "__stop___sancov", "_GLOBAL_OFFSET_TABLE_",
          "_ZTVN10__cxxabiv120__function_type_infoE"}) {
        if (symbol.rfind(prefix, 0) == 0) return true;
    }
    return false;
}

TEST(KeyboardHandler, TheKeyboardCodeNamesNoOutsideFunctionButGetTickCount) {
    const std::vector<std::string> symbols = undefinedSymbols(KORVANDEL_KEYBOARD_OBJECT);
    ASSERT_FALSE(symbols.empty()) << "nm read nothing from " << KORVANDEL_KEYBOARD_OBJECT;
    bool tickCount = false;
    for (const std::string& symbol : symbols) {
        if (symbol == "GetTickCount") {
            tickCount = true;
        } else if (symbol == "systemState") {
            // Data, not a function: the script's side keeps its reported
            // releases in the system's state record.
        } else {
            EXPECT_TRUE(isSanitizerRuntime(symbol)) << symbol;
        }
    }
    EXPECT_TRUE(tickCount);
}

}  // namespace

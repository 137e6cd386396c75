// The fixture of the system's unit tests.
#include "system/harness.h"

#include "plugin/reset.h"

#include <sstream>

void SystemTest::SetUp() {
    sim::setTraceNames(true);
    ASSERT_EQ(sim::reset(), "");
    resetSystem();
    sim::takeTrace();
}

void SystemTest::session(std::string_view line) { ASSERT_EQ(sim::runLine(line), "") << line; }

std::vector<std::string> SystemTest::calls() {
    std::vector<std::string> lines = sim::takeTrace();
    for (std::string& line : lines) line.erase(0, line.find(' ') + 1);
    return lines;
}

::testing::AssertionResult callsMatch(const std::vector<std::string>& actual,
                                      const std::vector<std::string>& expected) {
    std::ostringstream why;
    bool same = actual.size() == expected.size();
    for (std::size_t i = 0; i < std::max(actual.size(), expected.size()); ++i) {
        const std::string got = i < actual.size() ? actual[i] : "<none>";
        const std::string want = i < expected.size() ? expected[i] : "<none>";
        if (i >= actual.size() || i >= expected.size() || !lineMatches(want, got)) {
            same = false;
            why << "\n  call " << i + 1 << ": got  " << got << "\n          want " << want;
        }
    }
    if (same) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << actual.size() << " calls, " << expected.size() << " expected" << why.str();
}

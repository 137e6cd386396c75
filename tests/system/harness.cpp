// How the system's unit tests compare traced calls.
#include "system/harness.h"

#include <sstream>

::testing::AssertionResult callsMatch(const std::vector<std::string>& actual,
                                      const std::vector<std::string>& expected) {
    std::ostringstream why;
    bool same = actual.size() == expected.size();
    // Runs to the longer of the two lists, so missing and surplus calls are both reported.
    for (std::size_t i = 0; i < std::max(actual.size(), expected.size()); ++i) {
        const std::string got = i < actual.size() ? actual[i] : "<none>";
        const std::string want = i < expected.size() ? expected[i] : "<none>";
        // The bounds are tested first, so a placeholder is never matched as if it were a call.
        if (i >= actual.size() || i >= expected.size() || !lineMatches(want, got)) {
            same = false;
            why << "\n  call " << i + 1 << ": got  " << got << "\n          want " << want;
        }
    }
    if (same) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << actual.size() << " calls, " << expected.size() << " expected" << why.str();
}

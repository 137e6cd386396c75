// The fixture of the system's unit tests: the one fixture (support/
// system_fixture.h), natives traced by name. The tests link the system's own
// object files with the stand-in host, call the system's functions directly
// and read back, from the host's trace, the natives they called, in order,
// by name, with their decoded arguments.
#pragma once

#include "support/system_fixture.h"
#include "tools/trace_pattern.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using SystemTest = support::SystemFixture;

// Every call of `actual` matches the pattern of `expected` at the same place.
::testing::AssertionResult callsMatch(const std::vector<std::string>& actual,
                                      const std::vector<std::string>& expected);

// Well-known arguments, written once.
inline const std::string SOUND_SET = "\"HUD_FRONTEND_DEFAULT_SOUNDSET\"";
inline std::string sound(const std::string& name) {
    return "PLAY_SOUND_FRONTEND -1 \"" + name + "\" " + SOUND_SET + " 0";
}

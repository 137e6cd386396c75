// The fixture of the system's unit tests.
//
// The tests link the system's own object files with the stand-in host, call
// the system's functions directly and read back, from the host's trace, the
// natives they called, in order, by name, with their decoded arguments.
#pragma once

#include "sim/host/host.h"
#include "sim/trace/trace.h"
#include "tools/trace_pattern.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

class SystemTest : public ::testing::Test {
protected:
    // The host as at the start of a session and the system as just loaded,
    // with an empty trace.
    void SetUp() override;

    // Carries out one session line on the host ("answer ...", "clock ...").
    static void session(std::string_view line);

    // The calls traced since the last take, without their frame numbers.
    static std::vector<std::string> calls();
};

// Every call of `actual` matches the pattern of `expected` at the same place.
::testing::AssertionResult callsMatch(const std::vector<std::string>& actual,
                                      const std::vector<std::string>& expected);

// Well-known arguments, written once.
inline const std::string SOUND_SET = "\"HUD_FRONTEND_DEFAULT_SOUNDSET\"";
inline std::string sound(const std::string& name) {
    return "PLAY_SOUND_FRONTEND -1 \"" + name + "\" " + SOUND_SET + " 0";
}

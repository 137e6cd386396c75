// The one fixture of the tests that run the system, or a plug-in, on the
// stand-in host. Each test starts from the host as at the start of a session
// (no plug-in loaded, an empty trace) and, in a test program linked with the
// system's own objects (KORVANDEL_TEST_LINKS_SYSTEM), from the system as just
// loaded: its one reset, resetSystem(). Natives are traced by name, or by
// hash as korvandel-sim traces them by default. A plug-in the test loaded is
// unloaded at its end.
#pragma once

#include "sim/host/host.h"
#include "sim/trace/trace.h"
#if KORVANDEL_TEST_LINKS_SYSTEM
#include "plugin/reset.h"
#endif

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace support {

enum class TraceNatives { ByName, ByHash };

class SystemFixture : public ::testing::Test {
protected:
    explicit SystemFixture(TraceNatives natives = TraceNatives::ByName) : natives_(natives) {}

    void SetUp() override {
        if (sim::isLoaded()) {
            ASSERT_EQ(sim::unload(), "");
        }
        sim::setTraceOutput(nullptr);
        sim::setTraceNames(natives_ == TraceNatives::ByName);
        ASSERT_EQ(sim::reset(), "");
#if KORVANDEL_TEST_LINKS_SYSTEM
        resetSystem();
#endif
        sim::takeTrace();
    }

    void TearDown() override {
        if (sim::isLoaded()) {
            EXPECT_EQ(sim::unload(), "");
        }
    }

    // Carries out one session line on the host ("answer ...", "clock ...").
    static void session(std::string_view line) { ASSERT_EQ(sim::runLine(line), "") << line; }

    // The calls traced since the last take, without their frame numbers.
    static std::vector<std::string> calls() {
        std::vector<std::string> lines = sim::takeTrace();
        for (std::string& line : lines) line.erase(0, line.find(' ') + 1);
        return lines;
    }

private:
    TraceNatives natives_;
};

}  // namespace support

// The fixture of the hardening tests that load the real system library: the
// host as at the start of a session, and a working folder of the test's own,
// where ./Korvandel.ini is the test's to write. The trace names natives by
// name.
#pragma once

#include "sim/host/host.h"
#include "sim/trace/trace.h"
#include "support/scratch.h"

#include <gtest/gtest.h>

class LoadedSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        sim::setTraceOutput(nullptr);
        sim::setTraceNames(true);
        ASSERT_EQ(sim::reset(), "");
    }

    void TearDown() override {
        if (sim::isLoaded()) {
            EXPECT_EQ(sim::unload(), "");
        }
    }

    const support::ScratchFolder folder_;
    const support::WorkingDirectory here_{folder_.path()};
};

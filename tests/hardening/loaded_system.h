// The fixture of the hardening tests that load the real system library: the
// host as at the start of a session, and a working folder of the test's own,
// where ./Korvandel.ini is the test's to write. The trace names natives by
// name.
#pragma once

#include "sim/core/host.h"
#include "sim/core/trace.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

class LoadedSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        sim::setTraceOutput(nullptr);
        sim::setTraceNames(true);
        ASSERT_EQ(sim::reset(), "");
        previous_ = std::filesystem::current_path();
        std::string pattern =
            (std::filesystem::temp_directory_path() / "korvandel-hardening-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        std::filesystem::current_path(folder_);
    }

    void TearDown() override {
        if (sim::isLoaded()) {
            EXPECT_EQ(sim::unload(), "");
        }
        std::filesystem::current_path(previous_);
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    std::filesystem::path previous_;
    std::filesystem::path folder_;
};

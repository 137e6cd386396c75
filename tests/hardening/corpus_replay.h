// Every file of a fuzz target's corpus in fuzz/corpus/NAME, its seeds and
// the inputs that once failed, run through the target in the normal suite.
// A failing check ends the test program, so each file is named on standard
// error before it runs.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

inline void replayCorpus(const char* name, int (*target)(const std::uint8_t*, std::size_t)) {
    const std::filesystem::path folder = std::filesystem::path(KORVANDEL_FUZZ_CORPUS) / name;
    ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder;
    int replayed = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream file(entry.path(), std::ios::binary);
        const std::vector<char> bytes{std::istreambuf_iterator<char>(file),
                                      std::istreambuf_iterator<char>()};
        std::fprintf(stderr, "replaying %s\n", entry.path().c_str());
        target(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        ++replayed;
    }
    EXPECT_GT(replayed, 0) << "no input in " << folder;
}

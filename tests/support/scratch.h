// A scratch folder per test, and the small file helpers that go with it.
// The folder is named after the test (or as its maker asks, outside a test)
// and removed at its end, unless the test has failed: then its files stay
// for a look, and the path is told.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace support {

namespace fs = std::filesystem;

class ScratchFolder {
public:
    explicit ScratchFolder(std::string name = {}) {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        if (name.empty() && test != nullptr) {
            name = std::string(test->test_suite_name()) + "." + test->name();
        }
        name = name.empty() ? "korvandel" : "korvandel-" + name;
        for (char& c : name) {
            if (c == '/') c = '_';
        }
        std::string pattern = (fs::temp_directory_path() / (name + "-XXXXXX")).string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        path_ = pattern;
    }
    ~ScratchFolder() {
        if (::testing::Test::HasFailure()) {
            std::cerr << "the test's files are kept in " << path_.string() << "\n";
            return;
        }
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const fs::path& path() const { return path_; }
    fs::path operator/(const std::string& name) const { return path_ / name; }

private:
    fs::path path_;
};

// Makes `folder` the working directory for the time of a test, or of a
// part of one.
class WorkingDirectory {
public:
    explicit WorkingDirectory(const fs::path& folder) : previous_(fs::current_path()) {
        fs::current_path(folder);
    }
    ~WorkingDirectory() { fs::current_path(previous_); }
    WorkingDirectory(const WorkingDirectory&) = delete;
    WorkingDirectory& operator=(const WorkingDirectory&) = delete;

private:
    fs::path previous_;
};

inline void writeFile(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

inline std::string readFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

inline std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

inline std::vector<std::string> readLines(const fs::path& path) {
    return splitLines(readFile(path));
}

}  // namespace support

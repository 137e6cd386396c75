// Helpers of the window tests: the tests' own X server, korvandel-sim
// running with --window in a folder of its own, keys typed with xdotool,
// screenshots with ImageMagick's import, and waiting on the live trace.
//
// Every wait polls with a generous bound, so that a slow machine only
// makes the tests slower, and a fault fails them instead of hanging.
#pragma once

#include "render/picture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace live {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr auto BOUND = 30s;
constexpr auto POLL = 20ms;

// Polls until `done` is true; false once the bound has passed.
inline bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds bound = BOUND) {
    const auto until = std::chrono::steady_clock::now() + bound;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(POLL);
    }
    return true;
}

// Points DISPLAY at the X server that the test fixture started.
inline bool useTestDisplay() {
    const char* state = std::getenv("KORVANDEL_XVFB_STATE");
    if (state == nullptr) return std::getenv("DISPLAY") != nullptr;
    std::ifstream file(fs::path(state) / "display");
    int number = -1;
    if (!(file >> number) || number < 0) return false;
    ::setenv("DISPLAY", (":" + std::to_string(number)).c_str(), 1);
    return true;
}

inline std::string quoted(const std::string& text) { return "'" + text + "'"; }

// Runs a shell command; its standard output, or none when it failed.
inline std::optional<std::string> shell(const std::string& command) {
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return std::nullopt;
    std::string output;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        output.append(buffer, n);
    return ::pclose(pipe) == 0 ? std::optional(output) : std::nullopt;
}

inline std::vector<std::string> readLines(const fs::path& path) {
    std::ifstream file(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    return lines;
}

inline std::uint64_t frameOf(const std::string& traceLine) {
    return std::strtoull(traceLine.c_str(), nullptr, 10);
}

// A folder of its own per test, kept when the test fails.
class Folder {
public:
    Folder() {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        path_ = fs::temp_directory_path() /
                ("korvandel-window-" + std::to_string(::getpid()) + "-" + test->name());
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~Folder() {
        if (!::testing::Test::HasFailure()) fs::remove_all(path_);
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    const fs::path& path() const { return path_; }
    fs::path operator/(const std::string& name) const { return path_ / name; }

private:
    fs::path path_;
};

// korvandel-sim --window, started in `folder` with trace.txt and
// record.session there.
class Window {
public:
    Window(const Folder& folder, std::vector<std::string> extra = {},
           const std::string& plugin = KORVANDEL_PLUGIN_PATH)
        : folder_(folder) {
        std::vector<std::string> arguments = {
            KORVANDEL_SIM_PATH, "--window",  "--plugin", plugin,
            "--trace",          "trace.txt", "--record", "record.session"};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        pid_ = ::fork();
        if (pid_ == 0) {
            if (::chdir(folder.path().c_str()) != 0) ::_exit(127);
            std::vector<char*> argv;
            for (std::string& argument : arguments) argv.push_back(argument.data());
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
    }
    ~Window() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Waits for the window to be shown and to have drawn a frame.
    bool waitUntilShown() {
        const std::string search =
            "xdotool search --onlyvisible --pid " + std::to_string(pid_) + " --name '^Korvandel$'";
        const bool found = waitFor([&] {
            const auto out = shell(search + " 2>/dev/null");
            if (!out || out->empty()) return false;
            id_ = out->substr(0, out->find('\n'));
            return true;
        });
        return found && waitForFrame(2);
    }

    const std::string& id() const { return id_; }

    std::vector<std::string> trace() const { return readLines(folder_ / "trace.txt"); }

    std::uint64_t lastFrame() const {
        const std::vector<std::string> lines = trace();
        return lines.empty() ? 0 : frameOf(lines.back());
    }

    bool waitForFrame(std::uint64_t frame) const {
        return waitFor([&] { return lastFrame() >= frame; });
    }

    // The frame of the first trace line after frame `after` that holds
    // `text`; 0 when none came within the bound.
    std::uint64_t waitForLine(const std::string& text, std::uint64_t after = 0) const {
        std::uint64_t found = 0;
        waitFor([&] {
            for (const std::string& line : trace()) {
                if (frameOf(line) > after && line.find(text) != std::string::npos) {
                    found = frameOf(line);
                    return true;
                }
            }
            return false;
        });
        return found;
    }

    // xdotool with the window focused: "key KP_Down", "keydown F8", ...
    bool type(const std::string& keys) const {
        return shell("xdotool windowfocus --sync " + id_ + " " + keys).has_value();
    }

    // Waits until the frames after `frame` have been drawn, then takes a
    // picture of the window.
    Picture screenshot(std::uint64_t frame, const std::string& name) const {
        // Frame N+2 has begun only once frame N+1, which shows what N did,
        // has been drawn.
        EXPECT_TRUE(waitForFrame(frame + 2)) << "no frames after " << frame;
        const fs::path file = folder_ / name;
        EXPECT_TRUE(shell("import -window " + id_ + " PNG24:" + quoted(file.string())).has_value());
        return readPicture(file.string());
    }

    // SIGTERM, as a terminal or a desktop ends the program; its exit code.
    int stop() {
        ::kill(pid_, SIGTERM);
        return end();
    }

    // Waits for the program to end by itself; its exit code, or -1 when a
    // signal ended it or it did not end within the bound.
    int end() {
        int status = -1;
        const bool ended = waitFor([&] { return ::waitpid(pid_, &status, WNOHANG) == pid_; });
        pid_ = ended ? -1 : pid_;
        return ended && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    pid_t pid() const { return pid_; }

private:
    const Folder& folder_;
    pid_t pid_ = -1;
    std::string id_;
};

}  // namespace live

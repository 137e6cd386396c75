// Helpers of the window tests: the tests' own X server, korvandel-sim
// running with --window in the test's scratch folder, keys typed with
// xdotool, screenshots with ImageMagick's import, and waiting on the live
// trace and recording.
//
// Every wait polls with a generous bound, so that a slow machine only
// makes the tests slower, and a fault fails them instead of hanging. No
// wait is for a time: each ends on what the window wrote, so a key counts
// as typed only once the recording shows that the window took it.
#pragma once

#include "render/picture.h"
#include "support/run.h"
#include "support/scratch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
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

// Runs a tool such as xdotool; its standard output, or none when it failed.
inline std::optional<std::string> tool(const std::vector<std::string>& arguments) {
    const support::RunResult run = support::run({arguments});
    return run.exitCode == 0 ? std::optional(run.out) : std::nullopt;
}

inline std::uint64_t frameOf(const std::string& traceLine) {
    return std::strtoull(traceLine.c_str(), nullptr, 10);
}

// korvandel-sim --window, started in `folder` with trace.txt and
// record.session there.
class Window {
public:
    Window(const support::ScratchFolder& folder, const std::vector<std::string>& extra = {},
           const std::string& plugin = KORVANDEL_PLUGIN_PATH)
        : folder_(folder), process_(command(folder, extra, plugin)) {}

    // Waits for the window to be shown and to have drawn a frame.
    bool waitUntilShown() {
        const bool found = waitFor([&] {
            // --all: by itself xdotool takes a window that matches either
            // condition, such as the window of a run that has just ended.
            const auto out = tool({"xdotool", "search", "--all", "--onlyvisible", "--pid",
                                   std::to_string(process_.pid()), "--name", "^Korvandel$"});
            if (!out || out->empty()) return ended();
            id_ = out->substr(0, out->find('\n'));
            return true;
        });
        return found && !id_.empty() && waitForFrame(2);
    }

    const std::string& id() const { return id_; }

    std::vector<std::string> trace() const { return support::readLines(folder_ / "trace.txt"); }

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

    // xdotool with the window focused: "key KP_Down", "keydown F8", ...;
    // true once the recording shows each key's press and release (the
    // press alone for keydown, the release alone for keyup), or the press
    // when the program ended on it.
    bool type(const std::string& keys) const {
        std::istringstream words(keys);
        std::string command;
        words >> command;
        std::vector<std::string> arguments = {"xdotool", "windowfocus", "--sync", id_, command};
        long strokes = 0;
        for (std::string word; words >> word; ++strokes) arguments.push_back(word);
        const KeysTaken before = keysTaken();
        const KeysTaken wanted = {
            .presses = before.presses + (command == "keyup" ? 0 : strokes),
            .releases = before.releases + (command == "keydown" ? 0 : strokes)};
        if (!tool(arguments)) return false;
        bool took = false;
        waitFor([&] {
            const bool over = ended();  // first, so that the recording read is complete
            const KeysTaken now = keysTaken();
            took = now.presses >= wanted.presses && (over || now.releases >= wanted.releases);
            return took || over;
        });
        return took;
    }

    // Waits until the frames after `frame` have been drawn, then takes a
    // picture of the window.
    Picture screenshot(std::uint64_t frame, const std::string& name) const {
        // Frame N+2 has begun only once frame N+1, which shows what N did,
        // has been drawn.
        EXPECT_TRUE(waitForFrame(frame + 2)) << "no frames after " << frame;
        const fs::path file = folder_ / name;
        EXPECT_TRUE(tool({"import", "-window", id_, "PNG24:" + file.string()}).has_value());
        return readPicture(file.string());
    }

    // SIGTERM, as a terminal or a desktop ends the program; its exit code.
    int stop() {
        process_.signal(SIGTERM);
        return end();
    }

    // Waits for the program to end by itself; its exit code.
    int end() {
        const std::optional<support::RunResult> ended = process_.waitWithin(BOUND);
        return ended ? ended->exitCode : -1;
    }

    pid_t pid() const { return process_.pid(); }

private:
    struct KeysTaken {
        long presses = 0;
        long releases = 0;
    };

    // The key presses and releases the recording holds; auto-repeats aside.
    KeysTaken keysTaken() const {
        KeysTaken taken;
        for (const std::string& line : support::readLines(folder_ / "record.session")) {
            if (!line.starts_with("keymsg ")) continue;
            taken.presses += line.ends_with(" pressed");
            taken.releases += line.ends_with(" released");
        }
        return taken;
    }

    // Whether the program has ended, leaving it for stop() or end() to reap.
    bool ended() const {
        siginfo_t info{};
        return ::waitid(P_PID, static_cast<id_t>(process_.pid()), &info,
                        WEXITED | WNOHANG | WNOWAIT) == 0 &&
               info.si_pid == process_.pid();
    }

    static support::Command command(const support::ScratchFolder& folder,
                                    const std::vector<std::string>& extra,
                                    const std::string& plugin) {
        std::vector<std::string> arguments = {
            KORVANDEL_SIM_PATH, "--window",  "--plugin", plugin,
            "--trace",          "trace.txt", "--record", "record.session"};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        return {.arguments = arguments,
                .folder = folder.path(),
                .out = support::inherited(),
                .err = support::inherited()};
    }

    const support::ScratchFolder& folder_;
    support::Process process_;
    std::string id_;
};

}  // namespace live

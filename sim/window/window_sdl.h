// The live window: the system runs in real time in a window of its own, fed
// by the keyboard and game controllers, and every frame is drawn as a
// snapshot of it would be.
//
// Everything the run receives is carried out as session lines (wait, keymsg,
// answer, pulse, frame), so that a recording of those lines replays to the
// same trace.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace sim::window {

struct Options {
    int width = 1280;
    int height = 720;
    std::optional<std::string> trace;   // none: no trace is written
    std::optional<std::string> record;  // the session file to write
    std::string plugin;
    bool model = true;
};

// Called before each frame's input is read, with the number of the frame
// about to run; false ends the run as closing the window does.
using FrameHook = std::function<bool(std::uint64_t frame)>;

// Runs until the window is closed, a stop signal asks for it (see
// guard::installStopSignals, which korvandel-sim's main calls) or the hook
// says so, then writes out the trace and the recording. Returns the exit
// code.
int run(const Options& options, const FrameHook& hook = {});

}  // namespace sim::window

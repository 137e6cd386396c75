// Starting the live window from korvandel-sim: the window, SDL and the
// libraries SDL brings live in a module of their own, loaded only when the
// window is asked for, so that a session run starts without them.
#pragma once

#include "sim/window/window_sdl.h"

namespace sim::window {

// Loads the window's module from beside the running program and runs the
// window in it (see run). Returns the exit code; EXIT_RUN_FAILED, with the
// reason written, when the module cannot be loaded.
int launch(const Options& options);

// The module's one entry, which launch looks up by this name.
extern "C" int korvandel_window_run(const Options* options);

}  // namespace sim::window

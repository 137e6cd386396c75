// The window's module: the entry that korvandel-sim's launch looks up.
#include "sim/window/launch.h"

namespace sim::window {

extern "C" int korvandel_window_run(const Options* options) { return run(*options); }

}  // namespace sim::window

// Loading the window's module with the platform's dynamic loader.
#include "sim/window/launch.h"

#include "sim/host/host.h"
#include "sim/platform/loader.h"

#include <iostream>
#include <string>

namespace sim::window {

int launch(const Options& options) {
    std::string error;
    const auto run = reinterpret_cast<decltype(&korvandel_window_run)>(
        loader::moduleEntry(KORVANDEL_WINDOW_MODULE, "korvandel_window_run", error));
    if (run == nullptr) {
        std::cerr << "korvandel-sim: the window's module: " << error << '\n';
        return EXIT_RUN_FAILED;
    }
    return run(&options);
}

}  // namespace sim::window

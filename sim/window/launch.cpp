// Loading the window's module with the platform's dynamic loader.
#include "sim/window/launch.h"

#include "sim/host/host.h"
#include "sim/platform/loader.h"

#include <dlfcn.h>

#include <iostream>
#include <string>

namespace sim::window {

int launch(const Options& options) {
    const std::string path = loader::executableFolder() + KORVANDEL_WINDOW_MODULE;
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    const auto run = module == nullptr ? nullptr
                                       : reinterpret_cast<decltype(&korvandel_window_run)>(
                                             dlsym(module, "korvandel_window_run"));
    if (run == nullptr) {
        std::cerr << "korvandel-sim: cannot load the window's module " << path << ": " << dlerror()
                  << '\n';
        return EXIT_RUN_FAILED;
    }
    return run(&options);
}

}  // namespace sim::window

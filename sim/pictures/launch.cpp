// Loading the renderer's module with the platform's dynamic loader.
#include "sim/pictures/snapshots.h"

#include "sim/platform/loader.h"

namespace sim::pictures {

std::string installSnapshots(const SnapshotOptions& options) {
    std::string error;
    const auto install = reinterpret_cast<decltype(&korvandel_snapshots_install)>(
        loader::moduleEntry(KORVANDEL_PICTURES_MODULE, "korvandel_snapshots_install", error));
    if (install == nullptr) return "the renderer's module: " + error;
    install(&options);
    return {};
}

}  // namespace sim::pictures

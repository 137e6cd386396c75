// Pictures of a session's `snapshot` lines. The renderer, Cairo and the
// libraries they bring live in a module of their own, loaded only when
// pictures are asked for, so that a session run without them starts
// without them.
#pragma once

#include <string>

namespace sim::pictures {

struct SnapshotOptions {
    std::string folder;
    int width = 0;
    int height = 0;
};

// Loads the renderer's module from beside the running program and has it
// draw every `snapshot` of the run into the folder. Returns what went wrong,
// or an empty text.
std::string installSnapshots(const SnapshotOptions& options);

// The module's one entry, which installSnapshots looks up by this name.
extern "C" void korvandel_snapshots_install(const SnapshotOptions* options);

}  // namespace sim::pictures

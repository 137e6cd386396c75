// Runs that fail alike under both hosts, for the tests of the stand-in
// host on Linux and of its Windows front under Wine.
#pragma once

#include "support/run.h"

#include <filesystem>
#include <string>
#include <vector>

namespace simtest {

namespace fs = std::filesystem;

// Ways a run's trace cannot be written, for both hosts: to a full device by
// --trace or as standard output, or to a closed standard output. Each goes
// with a session whose trace fails in its last write and one that fails in
// a block in the middle of the run (2000 frames fill several).
struct TraceWriteFailure {
    const char* what;
    std::vector<std::string> arguments;
    support::Stream output;
};

inline const TraceWriteFailure TRACE_WRITE_FAILURES[] = {
    {"--trace /dev/full", {"--trace", "/dev/full"}, support::caught()},
    {"standard output /dev/full", {}, support::toFile("/dev/full")},
    {"standard output closed", {}, support::closed()},
};

inline constexpr const char* TRACE_WRITE_SESSIONS[] = {"frame\n", "frame 2000\nframe\n"};

// Session paths neither host can read, made in `folder`: a missing file, a
// folder (it opens on Linux and fails its first read) and /proc/self/mem,
// whose reads fail even for root.
inline constexpr const char* UNREADABLE_SESSIONS[] = {"absent.session", "folder.session",
                                                      "/proc/self/mem"};
inline void makeUnreadableSessions(const fs::path& folder) {
    fs::create_directory(folder / "folder.session");
}

// What a host says of an unreadable session file, at the start of its message.
inline std::string unreadableSessionMessage(const std::string& session) {
    return "korvandel-sim: cannot read the session file " + session + ": ";
}

}  // namespace simtest

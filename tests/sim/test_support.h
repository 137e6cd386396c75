// Helpers for the stand-in host's tests: calling natives as the system does,
// a host fixture and runs of korvandel-sim.
#pragma once

#include "host/native_list.h"
#include "host/platform.h"
#include "run_cases.h"
#include "sim/host/host.h"
#include "sim/session/session.h"
#include "sim/trace/trace.h"
#include "support/natives.h"
#include "support/run.h"
#include "support/scratch.h"
#include "support/system_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

namespace simtest {

namespace fs = std::filesystem;

// One native call with raw 64-bit argument slots.
inline const std::uint64_t* callNative(std::uint64_t hash,
                                       std::initializer_list<std::uint64_t> arguments = {}) {
    nativeInit(hash);
    for (std::uint64_t argument : arguments) nativePush64(argument);
    return nativeCall();
}

inline const std::uint64_t* callNative(native::Id id,
                                       std::initializer_list<std::uint64_t> arguments = {}) {
    return callNative(native::signature(id).hash, arguments);
}

inline std::uint64_t textSlot(const char* text) { return reinterpret_cast<std::uintptr_t>(text); }

inline std::uint64_t floatSlot(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// The one fixture (support/system_fixture.h) with natives traced by hash,
// as by default; `run` is the host tests' name for a session line.
class HostTest : public support::SystemFixture {
protected:
    HostTest() : SystemFixture(support::TraceNatives::ByHash) {}
    static void run(std::string_view line) { session(line); }
};

// Runs `korvandel-sim arguments...` in `folder`, its standard output going
// to `output`.
inline support::RunResult runSim(const fs::path& folder, std::vector<std::string> arguments,
                                 const support::Stream& output = support::caught()) {
    arguments.insert(arguments.begin(), KORVANDEL_SIM);
    return support::run({.arguments = arguments, .folder = folder, .out = output});
}

// Writes `session` to FOLDER/test.session and runs korvandel-sim on it with
// the test plug-in and the extra arguments.
inline support::RunResult runSession(const support::ScratchFolder& folder,
                                     const std::string& session,
                                     std::vector<std::string> extra = {},
                                     const std::string& plugin = SIM_TEST_PLUGIN,
                                     const support::Stream& output = support::caught()) {
    support::writeFile(folder / "test.session", session);
    std::vector<std::string> arguments = {"test.session", "--plugin", plugin};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return runSim(folder.path(), arguments, output);
}

}  // namespace simtest

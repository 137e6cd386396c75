// How much memory korvandel-sim takes for a long session: the peak resident
// size of a run on a 20 MB session, of the shortest command lines or of one
// line of ten million tokens, over that of a run on an empty session, is at
// most 4 times the file's size.
#include "sim/host/host.h"
#include "support/run.h"
#include "support/scratch.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <string_view>

namespace {

using support::ScratchFolder;

constexpr std::size_t SESSION_BYTES = 20u << 20;
constexpr std::size_t MOST_BYTES_PER_SESSION_BYTE = 4;

// The peak resident size of one run of korvandel-sim on `session`, in bytes.
long peakBytes(const std::string& session, int& exitCode) {
    const support::RunResult run =
        support::run({.arguments = {KORVANDEL_SIM, session, "--plugin", SIM_TEST_PLUGIN},
                      .out = support::toFile("/dev/null")});
    exitCode = run.exitCode;
    return run.peakBytes;
}

// A session of SESSION_BYTES, written a piece at a time, so that this
// process stays as small as for the empty run: a child starts with its
// parent's size.
struct LongSession {
    const char* what;
    std::string_view start;
    std::string_view piece;
    int exitCode;
};

const LongSession LONG_SESSIONS[] = {
    {"the shortest command lines", "", "wait 1\n", sim::EXIT_SESSION_RAN},
    // Refused, but only once it has been read.
    {"one line of ten million tokens", "answer IS_CONTROL_PRESSED", " 1", sim::EXIT_MALFORMED},
};

TEST(SessionMemory, ALongSessionTakesAtMostFourTimesItsSize) {
#if defined(KORVANDEL_SANITIZED)
    GTEST_SKIP() << "the sanitizers' own memory would be measured";
#endif
    const ScratchFolder folder;
    const std::string empty = (folder / "empty.session").string();
    support::writeFile(empty, "# nothing to do\n");
    int exitCode = -1;
    const long base = peakBytes(empty, exitCode);
    ASSERT_EQ(exitCode, sim::EXIT_SESSION_RAN);
    for (const LongSession& session : LONG_SESSIONS) {
        SCOPED_TRACE(session.what);
        const std::string path = (folder / "long.session").string();
        {
            std::ofstream file(path, std::ios::binary);
            file << session.start;
            for (std::size_t written = session.start.size();
                 written + session.piece.size() <= SESSION_BYTES; written += session.piece.size()) {
                file << session.piece;
            }
        }
        const long peak = peakBytes(path, exitCode);
        EXPECT_EQ(exitCode, session.exitCode);
        const auto size = static_cast<long>(std::filesystem::file_size(path));
        EXPECT_LE(peak - base, static_cast<long>(MOST_BYTES_PER_SESSION_BYTE) * size)
            << "peak " << peak / 1024 << " KiB, empty session " << base / 1024 << " KiB, file "
            << size / 1024
            << " KiB: " << static_cast<double>(peak - base) / static_cast<double>(size)
            << " times its size";
    }
}

}  // namespace

// The runs under Wine, with a `wine` of the test's own first on PATH: it
// fails its first starts silently, as Wine does on a busy machine, or
// ends as the program would.
#include "support/wine.h"
#include "support/scratch.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

using support::ScratchFolder;

struct WineCase {
    const char* what;
    int silentFailures;     // starts that end with exit code 1 and no output
    const char* endScript;  // what the start after them does
    support::Stream out;
    int exitCode;
    int starts;
};

const WineCase WINE_CASES[] = {
    {"a start that runs", 0, "echo ran; exit 0", support::caught(), 0, 1},
    {"two failed starts, then one that runs", 2, "echo ran; exit 0", support::caught(), 0, 3},
    {"a third failed start is the result", 3, "echo ran; exit 0", support::caught(), 1, 3},
    {"an exit 1 that says why is the program's own", 0, "echo why >&2; exit 1", support::caught(),
     1, 1},
    {"an exit 1 after a trace is the program's own", 0, "echo 0 scriptRegister; exit 1",
     support::caught(), 1, 1},
    {"other exit codes are the program's", 0, "exit 3", support::caught(), 3, 1},
    {"a silent exit 1 with its output sent elsewhere", 1, "exit 0", support::closed(), 0, 2},
};

TEST(RunUnderWine, StartsAgainOnlyWhatWineFailedSilently) {
    const ScratchFolder folder;
    support::writeFile(folder / "wine",
                       "#!/bin/sh\n"
                       "n=$(cat starts 2>/dev/null || echo 0)\n"
                       "echo $((n + 1)) > starts\n"
                       "[ \"$n\" -lt \"$SILENT_FAILURES\" ] && exit 1\n"
                       "[ \"$1\" = program.exe ] || exit 9\n"
                       "eval \"$END_SCRIPT\"\n");
    std::filesystem::permissions(folder / "wine", std::filesystem::perms::owner_all);
    const std::string path = folder.path().string() + ":" + std::getenv("PATH");
    ASSERT_EQ(setenv("PATH", path.c_str(), 1), 0);

    for (const WineCase& c : WINE_CASES) {
        std::filesystem::remove(folder / "starts");
        const support::RunResult result = support::runUnderWine(
            {.arguments = {"program.exe"},
             .folder = folder.path(),
             .environment = {"SILENT_FAILURES=" + std::to_string(c.silentFailures),
                             std::string("END_SCRIPT=") + c.endScript},
             .out = c.out});
        EXPECT_EQ(result.exitCode, c.exitCode) << c.what << ": " << result.err;
        EXPECT_EQ(support::readFile(folder / "starts"), std::to_string(c.starts) + "\n") << c.what;
    }
}

}  // namespace

// korvandel-sim in the AddressSanitizer build: the leak check at the end of
// a run, and the script's fake stacks freed at each unload. Built into the
// tests of that build only.
#include "test_support.h"

#include <cstdlib>
#include <string>

namespace {

using support::ScratchFolder;

// The sanitizer's options of this process, with OPTION added (a later
// option of the same name wins).
std::string asanOptions(const std::string& option) {
    const char* inherited = std::getenv("ASAN_OPTIONS");
    return "ASAN_OPTIONS=" + std::string(inherited != nullptr ? inherited : "") + ":" + option;
}

constexpr const char* PICK_LEAK =
    "pulse IS_CONTROL_PRESSED 0 999 = 10\n";  // the plug-in's leak mode

TEST(LeakSanitizer, ALeakFailsTheRunWithItsOwnExitCode) {
    struct Case {
        std::string session;
        int exitCode;
    };
    // The plug-in leaks in frame 2; with `unload` its frames are in a library
    // already freed, which the report shows as an unknown module.
    const std::string leaking = std::string("frame\n") + PICK_LEAK + "frame\nframe\n";
    const Case cases[] = {
        {"frame\nreload\nframe\nunload\n", sim::EXIT_SESSION_RAN},
        {"frame\nreload\nframe\n", sim::EXIT_SESSION_RAN},
        {leaking, sim::EXIT_LEAKED},
        {leaking + "unload\n", sim::EXIT_LEAKED},
    };
    for (const Case& c : cases) {
        const ScratchFolder folder;
        support::writeFile(folder / "test.session", c.session);
        const support::RunResult run =
            support::run({.arguments = {KORVANDEL_SIM, "test.session", "--plugin", SIM_TEST_PLUGIN},
                          .folder = folder.path(),
                          .environment = {asanOptions("detect_leaks=1")}});
        EXPECT_EQ(run.exitCode, c.exitCode) << c.session << run.err;
        const bool reported =
            run.err.find("LeakSanitizer: detected memory leaks") != std::string::npos &&
            run.err.find("korvandel-sim: LeakSanitizer found leaks") != std::string::npos;
        EXPECT_EQ(reported, c.exitCode == sim::EXIT_LEAKED) << c.session << run.err;
    }
}

// The peak resident memory of one run of korvandel-sim on SESSION, in KiB.
long peakKilobytes(const ScratchFolder& folder, const std::string& session) {
    support::writeFile(folder / "test.session", session);
    const support::RunResult run = support::run(
        {.arguments = {KORVANDEL_SIM, "test.session", "--plugin", SIM_TEST_PLUGIN},
         .folder = folder.path(),
         .environment = {asanOptions("detect_stack_use_after_return=1:detect_leaks=0")},
         .out = support::toFile("/dev/null")});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return run.peakBytes / 1024;
}

// Each reload drops a script suspended inside the host, whose stack has a
// fake stack of its own. The test plug-in, unlike the system, has no
// instrumented globals: the sanitizer keeps its record of each load's
// globals to the end of the process, about 17 KiB per load of the system.
TEST(AddressSanitizer, FiveHundredReloadsTakeAtMostTwiceTheMemoryOfTen) {
    const ScratchFolder folder;
    const auto reloads = [](int count) {
        std::string session;
        for (int run = 0; run < count; ++run) session += "frame\nreload\n";
        return session;
    };
    const long ten = peakKilobytes(folder, reloads(10));
    const long fiveHundred = peakKilobytes(folder, reloads(500));
    ASSERT_GT(ten, 0);
    EXPECT_LE(fiveHundred, 2 * ten)
        << "10 reloads: " << ten << " KiB, 500: " << fiveHundred << " KiB";
}

}  // namespace

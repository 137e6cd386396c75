// korvandel-sim in the coverage build: every way a run ends writes the
// counters of the program, of the stand-in's library and of the plug-in it
// loaded, though the process leaves without its exit handlers. Built into
// the tests of that build only.
#include "plugin_trace.h"
#include "test_support.h"

#include <filesystem>
#include <set>
#include <string>

namespace {

using support::ScratchFolder;

// The names of the counter files under `folder`.
std::set<std::string> counterFiles(const std::filesystem::path& folder) {
    std::set<std::string> names;
    if (!std::filesystem::is_directory(folder)) return names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.path().extension() == ".gcda") names.insert(entry.path().filename().string());
    }
    return names;
}

TEST(Coverage, EveryEndOfARunWritesTheCountersOfEachPart) {
    struct Case {
        const char* end;
        std::string session;
        std::string plugin;
        int exitCode;
    };
    const Case cases[] = {
        {"the session ran", "frame\n", SIM_TEST_PLUGIN, sim::EXIT_SESSION_RAN},
        {"the plug-in cannot be loaded", "frame\n", "/nonexistent/plugin.so", sim::EXIT_RUN_FAILED},
        {"a crash", "frame\n" + simtest::modeLine(1) + "\nframe\n", SIM_TEST_PLUGIN,
         sim::EXIT_CRASHED},
        {"a hang", "frame\n" + simtest::modeLine(2) + "\nframe\n", SIM_TEST_PLUGIN, sim::EXIT_HUNG},
        {"a refused call", "frame\n" + simtest::modeLine(8) + "\nframe\n", SIM_TEST_PLUGIN,
         sim::EXIT_REFUSED},
    };
    for (const Case& c : cases) {
        const ScratchFolder folder;
        support::writeFile(folder / "test.session", c.session);
        // The counters go under a folder of the run's own, away from the
        // build's, which the other tests write at the same time.
        const std::filesystem::path counters = folder / "counters";
        const support::RunResult run = support::run(
            {.arguments = {KORVANDEL_SIM, "test.session", "--plugin", c.plugin},
             .folder = folder.path(),
             .environment = {"GCOV_PREFIX=" + counters.string(), "GCOV_PREFIX_STRIP=0"}});
        EXPECT_EQ(run.exitCode, c.exitCode) << c.end << ": " << run.err;
        const std::set<std::string> written = counterFiles(counters);
        EXPECT_TRUE(written.contains("main.cpp.gcda")) << c.end;
        EXPECT_TRUE(written.contains("trace.cpp.gcda")) << c.end;
        EXPECT_EQ(written.contains("test_plugin.cpp.gcda"), c.plugin == SIM_TEST_PLUGIN) << c.end;
    }
}

}  // namespace

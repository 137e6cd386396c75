// The display the window runs on. With none to reach, korvandel-sim
// --window ends at once with a message instead of running in a window that
// nobody sees and that takes no keys, unless such a driver is asked for by
// name. With the windows of two runs on one display, each run is found by
// its own window and takes only the keys typed into it.
#include "live.h"
#include "sim/host/exit_codes.h"

#include <algorithm>

namespace {

using live::Window;
using support::ScratchFolder;

// korvandel-sim --window where no X server answers on the display and no
// Wayland compositor runs, with SDL_VIDEODRIVER set to `driver`.
support::Command withoutDisplay(const ScratchFolder& folder, const std::string& driver) {
    return {.arguments = {KORVANDEL_SIM_PATH, "--window", "--plugin", KORVANDEL_PLUGIN_PATH,
                          "--trace", "trace.txt"},
            .folder = folder.path(),
            .environment = {"DISPLAY=:65535",
                            "WAYLAND_DISPLAY=", "XDG_RUNTIME_DIR=" + folder.path().string(),
                            "SDL_VIDEODRIVER=" + driver}};
}

TEST(WindowDisplay, NoDisplayToReachEndsTheRunAtOnce) {
    const ScratchFolder folder;
    support::Process run(withoutDisplay(folder, ""));
    const std::optional<support::RunResult> ended = run.waitWithin(live::BOUND);
    ASSERT_TRUE(ended.has_value()) << "the run went on without a display";
    EXPECT_EQ(ended->exitCode, sim::EXIT_RUN_FAILED);
    EXPECT_NE(ended->err.find("cannot open a window"), std::string::npos) << ended->err;
}

// Asked for by name, a driver that shows nothing runs the window as any.
TEST(WindowDisplay, ADriverThatShowsNothingRunsWhenAskedFor) {
    const ScratchFolder folder;
    support::Process run(withoutDisplay(folder, "offscreen"));
    EXPECT_TRUE(live::waitFor([&] {
        const std::vector<std::string> trace = support::readLines(folder / "trace.txt");
        return !trace.empty() && live::frameOf(trace.back()) >= 2;
    })) << "no frames";
    run.signal(SIGTERM);
    const std::optional<support::RunResult> ended = run.waitWithin(live::BOUND);
    ASSERT_TRUE(ended.has_value());
    EXPECT_EQ(ended->exitCode, sim::EXIT_SESSION_RAN) << ended->err;
}

// The keys a recording says were pressed or released, by their names.
std::vector<std::string> keysIn(const ScratchFolder& folder) {
    std::vector<std::string> keys;
    for (const std::string& line : support::readLines(folder / "record.session")) {
        if (line.starts_with("keymsg ")) keys.push_back(line.substr(line.find("# ") + 2));
    }
    return keys;
}

TEST(WindowDisplay, TwoRunsEachTakeTheKeysOfTheirOwnWindow) {
    ASSERT_TRUE(live::useTestDisplay()) << "no X display for the window";
    const ScratchFolder first;
    const ScratchFolder second;
    Window older(first);
    ASSERT_TRUE(older.waitUntilShown());
    Window newer(second);
    ASSERT_TRUE(newer.waitUntilShown());
    EXPECT_NE(newer.id(), older.id());
    EXPECT_TRUE(newer.type("key KP_Home"));
    EXPECT_TRUE(older.type("key KP_End"));
    EXPECT_EQ(newer.stop(), 0);
    EXPECT_EQ(older.stop(), 0);
    EXPECT_EQ(keysIn(first), (std::vector<std::string>{"Keypad 1 pressed", "Keypad 1 released"}));
    EXPECT_EQ(keysIn(second), (std::vector<std::string>{"Keypad 7 pressed", "Keypad 7 released"}));
}

}  // namespace

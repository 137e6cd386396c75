// The host running a plug-in in this process: load, frames, answers seen by
// the script, key delivery, reload and unload.
#include "plugin_trace.h"
#include "test_support.h"

namespace {

using simtest::joined;
using simtest::keyPass;
using simtest::loadLines;
using simtest::pass;
using simtest::passLines;
using simtest::PluginPass;
using simtest::unloadLines;

class PluginTest : public simtest::HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        support::writeFile(folder_ / "Korvandel.ini", "[Test]\nCounter Base = 100\n");
        here_.emplace(folder_.path());
        ASSERT_EQ(sim::load(SIM_TEST_PLUGIN), "");
    }
    void TearDown() override {
        HostTest::TearDown();
        here_.reset();
    }

    void setCounterBase(int base) {
        support::writeFile(folder_ / "Korvandel.ini",
                           "[Test]\nCounter Base=" + std::to_string(base) + "\n");
    }

private:
    support::ScratchFolder folder_;
    std::optional<support::WorkingDirectory> here_;
};

TEST_F(PluginTest, LoadsThenRegistersAndRunsTheScriptToItsFirstYield) {
    EXPECT_TRUE(sim::isLoaded());
    // The script's first act is to yield, so it has called no native yet.
    EXPECT_EQ(sim::takeTrace(), loadLines(0, 100));
    EXPECT_EQ(sim::currentFrame(), 0u);
}

TEST_F(PluginTest, RunsOnePassOfTheScriptPerFrame) {
    sim::takeTrace();
    run("frame 2");
    run("frame");
    // The counter is the base plus the passes run: 100 + 1 in frame 1, 100 + 3 in frame 3.
    EXPECT_EQ(sim::takeTrace(),
              joined({passLines(pass(1, 101)), passLines(pass(2, 102)), passLines(pass(3, 103))}));
}

TEST_F(PluginTest, TheScriptSeesAnswersAndPulses) {
    run("answer PLAYER_PED_ID = 7");
    run("answer GET_ENTITY_COORDS 7 1 = 1.5 2.5 -3");
    run("answer GET_ENTITY_HEADING 7 = 90.25");
    run("pulse GET_ENTITY_HEADING * = 45");
    run("pulse GET_ONLINE_VERSION = \"v\\x01\"");
    sim::takeTrace();
    run("frame 2");
    PluginPass answered = pass(1, 101);
    answered.player = "7";
    answered.x = "1.5";
    answered.y = "2.5";
    answered.z = "-3";
    answered.heading = "90.25";
    // Only the version differs between the two frames, as its pulse lasts for one.
    PluginPass pulsed = answered;
    pulsed.version = "\"v\\x01\"";
    PluginPass after = answered;
    after.frame = 2;
    after.counter = 102;
    // The pulse for any entity is less specific than the answer for 7.
    EXPECT_EQ(sim::takeTrace(), joined({passLines(pulsed), passLines(after)}));
}

TEST_F(PluginTest, DeliversKeysToTheHandlerBetweenFrames) {
    run("frame");
    sim::takeTrace();
    run("key 119 down");
    // The handler just stores the message; the script shows it in its next pass.
    EXPECT_TRUE(sim::takeTrace().empty());
    run("frame");
    run("key 119 up");
    run("frame");
    // The order is key, repeats, scan code, extended, alt, was down, is up. Of the two frames that
    // follow, only the first shows the message.
    run("keymsg 65 3 30 1 1 0 1");
    run("frame 2");
    EXPECT_EQ(sim::takeTrace(),
              joined({passLines(keyPass(2, 102, "119 1 0 0 0", "0 0")),
                      passLines(keyPass(3, 103, "119 1 0 0 0", "1 1")),
                      passLines(keyPass(4, 104, "65 3 30 1 1", "0 1")), passLines(pass(5, 105))}));
}

TEST_F(PluginTest, ReloadStartsThePluginAfreshAndFrameNumbersGoOn) {
    run("frame 2");
    setCounterBase(200);
    sim::takeTrace();
    run("reload");
    run("frame");
    // Unload and load lines carry the number of the last frame run, 2. The new load counts its
    // passes from zero, so frame 3 shows 200 + 1.
    EXPECT_EQ(sim::takeTrace(),
              joined({unloadLines(2), loadLines(2, 200), passLines(pass(3, 201))}));
}

TEST_F(PluginTest, UnloadDetachesAndLeavesNothingToRun) {
    run("frame");
    sim::takeTrace();
    run("unload");
    EXPECT_FALSE(sim::isLoaded());
    run("key 119 down");
    run("frame 2");
    EXPECT_EQ(sim::takeTrace(), unloadLines(1));
    // Frames count on without a plug-in: one before the unload and two after.
    EXPECT_EQ(sim::currentFrame(), 3u);
}

TEST_F(PluginTest, AScriptThatUnregistersItselfIsNotResumedAgain) {
    sim::takeTrace();
    run(simtest::modeLine(5));
    run("frame 3");
    // Mode 5 acts at the end of the pass, so frame 1 is traced in full before the script
    // unregisters; frames 2 and 3 add nothing.
    EXPECT_EQ(sim::takeTrace(), joined({passLines(pass(1, 101)), {"1 scriptUnregister"}}));
    run("key 119 down");
    run("unload");
    // The plug-in unregisters its script again when it detaches, so both unload lines appear even
    // though the script is gone. The key leaves no line, having no script to show it.
    EXPECT_EQ(sim::takeTrace(), unloadLines(3));
}

// Without the guards (no handler to stop the host's thread, no trace in
// blocks to write out), the thread ends the process itself.
TEST_F(PluginTest, RefusesAThreadsCallWithoutTheGuardsInstalled) {
    EXPECT_EXIT(
        {
            run("frame");
            run(simtest::modeLine(13));
            for (const std::string& line : support::splitLines(simtest::valueLines(0))) run(line);
            for (;;) run("frame");
        },
        ::testing::ExitedWithCode(sim::EXIT_REFUSED),
        "^korvandel-sim: refused in frame [0-9]+, in the host: PLAYER_PED_ID \\(0x[0-9A-F]+\\) "
        "called from a thread of its own, a call the game would not take");
}

TEST_F(PluginTest, ResetReloadsThePluginAtFrameZero) {
    run("frame 3");
    // Moves the clock off its start so that the check after the reset means something.
    run("wait 500");
    setCounterBase(7);
    ASSERT_EQ(sim::reset(), "");
    EXPECT_EQ(sim::tickClock(), sim::START_CLOCK);
    // The lines of the three earlier frames are gone, and the base of 7 shows that the settings
    // were read again.
    EXPECT_EQ(sim::takeTrace(), loadLines(0, 7));
    run("frame");
    EXPECT_EQ(sim::takeTrace(), passLines(pass(1, 8)));
}

TEST_F(PluginTest, RefusesASecondLoadAndReportsAPluginThatCannotBeLoaded) {
    EXPECT_NE(sim::load(SIM_TEST_PLUGIN), "");
    ASSERT_EQ(sim::unload(), "");
    EXPECT_NE(sim::unload(), "");
    const std::string error = sim::load("/nonexistent/plugin.so");
    EXPECT_NE(error.find("/nonexistent/plugin.so"), std::string::npos) << error;
    EXPECT_FALSE(sim::isLoaded());
}

TEST_F(PluginTest, HandsEachFramesLinesAndTheSnapshotToTheHooks) {
    std::vector<std::vector<std::string>> frames;
    std::vector<std::uint32_t> frameClocks;
    std::vector<std::string> drawn;
    sim::setFrameHook([&](const std::vector<std::string>& lines, std::uint32_t tickNow) {
        frames.push_back(lines);
        frameClocks.push_back(tickNow);
    });
    sim::setSnapshots("pictures", [&](const std::string& path, std::uint32_t tickNow) {
        drawn.push_back(path + " at " + std::to_string(tickNow));
        return std::string(path.ends_with("bad.png") ? "cannot draw" : "");
    });
    run("frame");
    run("wait 40");
    run("key 119 down");
    run("frame");
    run("snapshot menu.png");
    const std::string failed = sim::runLine("snapshot bad.png");
    sim::setFrameHook({});
    sim::setSnapshots("", {});
    run("frame");
    run("snapshot unseen.png");

    EXPECT_EQ(failed, "cannot draw the snapshot 'bad.png' in 'pictures': cannot draw");
    EXPECT_EQ(frames,
              (std::vector<std::vector<std::string>>{
                  passLines(pass(1, 101)), passLines(keyPass(2, 102, "119 1 0 0 0", "0 0"))}));
    EXPECT_EQ(frameClocks, (std::vector<std::uint32_t>{1000000, 1000040}));
    EXPECT_EQ(drawn, (std::vector<std::string>{"pictures/menu.png at 1000040",
                                               "pictures/bad.png at 1000040"}));
}

}  // namespace

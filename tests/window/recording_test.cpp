// The recording of a live run that does not end cleanly: the test plug-in,
// made to crash, hang or make a call the game would read wrongly by a digit
// key typed into the window, and a run stopped before its window is up. The
// recording replays to the live run's own end: the same exit code and the
// same trace.
#include "live.h"

#include <algorithm>
#include <functional>

namespace {

using live::Window;
using support::ScratchFolder;

struct Ending {
    const char* key;  // the test plug-in's misbehaviour
    int exitCode;
    const char* what;
};

void PrintTo(const Ending& ending, std::ostream* os) {
    *os << "key " << ending.key << ": " << ending.what;
}

const Ending ENDINGS[] = {
    {"1", 3, "crash"},
    {"2", 4, "hang"},
    {"7", 5, "refused"},
};

// korvandel-sim FILE in the live run's folder, as a developer replays it;
// its exit code.
int replay(const ScratchFolder& folder, const std::string& plugin) {
    return support::run(
               {{KORVANDEL_SIM_PATH, "record.session", "--plugin", plugin, "--trace", "replay.txt"},
                folder.path()})
        .exitCode;
}

long framesRecorded(const std::vector<std::string>& recording) {
    return std::count(recording.begin(), recording.end(), "frame");
}

class RecordingTest : public ::testing::TestWithParam<Ending> {
protected:
    void SetUp() override { ASSERT_TRUE(live::useTestDisplay()) << "no X display for the window"; }
};

TEST_P(RecordingTest, ARunThatFailsReplaysToTheSameEnd) {
    const Ending& ending = GetParam();
    const ScratchFolder folder;
    Window window(folder, {}, KORVANDEL_TEST_PLUGIN_PATH);
    ASSERT_TRUE(window.waitUntilShown());
    ASSERT_TRUE(window.type(std::string("key ") + ending.key));
    ASSERT_EQ(window.end(), ending.exitCode);

    const std::vector<std::string> liveTrace = window.trace();
    const std::vector<std::string> recording = support::readLines(folder / "record.session");
    ASSERT_FALSE(liveTrace.empty());
    EXPECT_EQ(framesRecorded(recording), static_cast<long>(live::frameOf(liveTrace.back())))
        << "the recording holds every frame of the trace, the failed one too";
    const std::string pressed = std::string("keymsg ") + std::to_string(ending.key[0] + 0);
    EXPECT_TRUE(std::any_of(recording.begin(), recording.end(), [&](const std::string& line) {
        return line.starts_with(pressed);
    })) << "the key that made the plug-in fail";

    EXPECT_EQ(replay(folder, KORVANDEL_TEST_PLUGIN_PATH), ending.exitCode);
    const std::vector<std::string> replayed = support::readLines(folder / "replay.txt");
    EXPECT_TRUE(liveTrace == replayed)
        << "live " << liveTrace.size() << " lines, replayed " << replayed.size();
}

INSTANTIATE_TEST_SUITE_P(Endings, RecordingTest, ::testing::ValuesIn(ENDINGS),
                         [](const ::testing::TestParamInfo<Ending>& param) {
                             return std::string(param.param.what);
                         });

// A second stop signal ends the run at once, but it too leaves the frames
// the trace holds in the recording.
TEST(RecordingStop, TwoQuickStopsLeaveEveryFrameOfTheTrace) {
    ASSERT_TRUE(live::useTestDisplay()) << "no X display for the window";
    const ScratchFolder folder;
    Window window(folder);
    ASSERT_TRUE(window.waitUntilShown());
    ASSERT_TRUE(window.waitForFrame(window.lastFrame() + 20));
    ::kill(window.pid(), SIGTERM);
    ::kill(window.pid(), SIGTERM);
    window.end();

    const std::vector<std::string> liveTrace = window.trace();
    const std::vector<std::string> recording = support::readLines(folder / "record.session");
    ASSERT_FALSE(liveTrace.empty());
    EXPECT_GE(framesRecorded(recording), static_cast<long>(live::frameOf(liveTrace.back())));
    EXPECT_EQ(replay(folder, KORVANDEL_PLUGIN_PATH), 0);
    const std::vector<std::string> replayed = support::readLines(folder / "replay.txt");
    ASSERT_GE(replayed.size(), liveTrace.size());
    EXPECT_TRUE(std::equal(liveTrace.begin(), liveTrace.end(), replayed.begin()))
        << "the live trace is where the replay's begins";
}

// Whether the run has reached a moment of its start, read from outside.
struct StartMoment {
    const char* what;
    std::function<bool(const ScratchFolder& folder, pid_t pid)> reached;
};

const StartMoment START_MOMENTS[] = {
    {"the window's module is being loaded",
     [](const ScratchFolder&, pid_t pid) {
         const std::string maps = support::readFile("/proc/" + std::to_string(pid) + "/maps");
         return maps.find("korvandel-window") != std::string::npos;
     }},
    {"the display is being reached",
     [](const ScratchFolder& folder, pid_t) {
         // The trace is opened first of all.
         return std::filesystem::exists(folder / "trace.txt");
     }},
};

// The stop signal's handler is there from the start of the program: a stop
// at once, while the window's module loads or the display is still being
// reached, ends the run as cleanly as one later does.
TEST(RecordingStart, AStopBeforeTheWindowIsUpEndsCleanly) {
    ASSERT_TRUE(live::useTestDisplay()) << "no X display for the window";
    for (const StartMoment& moment : START_MOMENTS) {
        SCOPED_TRACE(moment.what);
        const ScratchFolder folder;
        Window window(folder);
        // Polled far faster than either moment passes.
        const auto until = std::chrono::steady_clock::now() + live::BOUND;
        while (!moment.reached(folder, window.pid()) && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        ASSERT_EQ(window.stop(), 0);

        const std::vector<std::string> liveTrace = window.trace();
        EXPECT_FALSE(liveTrace.empty()) << "the system was loaded";
        EXPECT_EQ(replay(folder, KORVANDEL_PLUGIN_PATH), 0);
        EXPECT_TRUE(liveTrace == support::readLines(folder / "replay.txt"));
    }
}

}  // namespace

// The live window under X, driven as a player drives it: keys typed with
// xdotool, pictures of the window sampled where the menu's parts are, and
// the recording of the run replayed to the same trace.
#include "live.h"
#include "support/natives.h"

#include <algorithm>
#include <chrono>

namespace {

using live::Window;
using support::hashText;
using support::ScratchFolder;

// The live run's recording replayed in its folder, as a developer replays
// it, with the trace to replay.txt.
support::RunResult replayRecording(const ScratchFolder& folder,
                                   const std::vector<std::string>& more = {}) {
    std::vector<std::string> arguments = {KORVANDEL_SIM_PATH,    "record.session", "--plugin",
                                          KORVANDEL_PLUGIN_PATH, "--trace",        "replay.txt"};
    arguments.insert(arguments.end(), more.begin(), more.end());
    return support::run({arguments, folder.path()});
}

std::string sound(const char* name) {
    return hashText(native::Id::PLAY_SOUND_FRONTEND) + " -1 \"" + name + "\"";
}

std::string drawnText(const char* text) {
    return hashText(native::Id::ADD_TEXT_COMPONENT_SUBSTRING_PLAYER_NAME) + " \"" + text + "\"";
}

// The caption at the lower right: "idle" fits its right end; a scenario's
// name reaches far to the left.
const Area CAPTION_RIGHT_END = {0.94, 0.955, 0.985, 0.98};
const Area CAPTION_LONG_PART = {0.80, 0.955, 0.93, 0.98};
const Area SUBTITLE = {0.25, 0.86, 0.75, 0.98};

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(live::useTestDisplay()) << "no X display for the window"; }
};

// F8 held until the menu has opened, as a player holds a key for longer
// than a frame; the frame it opened in.
std::uint64_t openMenu(const Window& window) {
    EXPECT_TRUE(window.type("keydown F8"));
    const std::uint64_t opened = window.waitForLine(sound("SELECT"));
    EXPECT_TRUE(window.type("keyup F8"));
    EXPECT_NE(opened, 0u) << "F8 did not open the menu";
    return opened;
}

// One key stroke, and the frame in which it made the menu say `heard`.
std::uint64_t stroke(const Window& window, const std::string& key, const std::string& heard,
                     std::uint64_t after) {
    EXPECT_TRUE(window.type("key " + key));
    const std::uint64_t frame = window.waitForLine(heard, after);
    EXPECT_NE(frame, 0u) << key << " was not followed by " << heard;
    return frame;
}

// The menu opened and the All page entered from it: down twice to "All",
// then select; the frame that drew the page, 0 when a step did not come.
std::uint64_t openAllPage(const Window& window) {
    std::uint64_t at = openMenu(window);
    for (const auto& [key, heard] :
         {std::pair{"KP_Down", sound("NAV_UP_DOWN")}, std::pair{"KP_Down", sound("NAV_UP_DOWN")},
          std::pair{"KP_Begin", drawnText("All")}}) {
        if (at == 0) return 0;
        at = stroke(window, key, heard, at);
    }
    return at;
}

TEST_F(WindowTest, KeysOpenTheMenuMoveItAndPlayAScenario) {
    const ScratchFolder folder;
    Window window(folder);
    ASSERT_TRUE(window.waitUntilShown());

    const Picture closed = window.screenshot(window.lastFrame(), "closed.png");
    EXPECT_EQ(closed.width, 1280);
    EXPECT_EQ(closed.height, 720);
    EXPECT_GT(closed.count(CAPTION_RIGHT_END, lit), 0) << "the caption says idle";
    EXPECT_EQ(closed.count(CAPTION_LONG_PART, lit), 0);
    EXPECT_FALSE(blue(closed.at(0.16, 0.108))) << "no menu yet";

    const std::uint64_t opened = openMenu(window);
    ASSERT_NE(opened, 0u);
    const Picture main = window.screenshot(opened + 1, "main.png");
    // The banner spans x 0.05 to 0.27 and y 0.0555 to 0.1605.
    EXPECT_TRUE(blue(main.at(0.06, 0.108))) << main.at(0.06, 0.108);
    EXPECT_TRUE(blue(main.at(0.26, 0.07))) << main.at(0.26, 0.07);
    EXPECT_FALSE(blue(main.at(0.16, 0.045))) << "nothing above the banner";
    EXPECT_FALSE(blue(main.at(0.285, 0.108))) << "nothing right of the banner";
    // The title, white over the banner.
    const Area title = {0.09, 0.07, 0.23, 0.155};
    EXPECT_GT(main.count(title, bright), main.enough(title));
    // The highlight bar fills slot 1 (y 0.159 to 0.194).
    EXPECT_TRUE(bright(main.at(0.052, 0.19))) << main.at(0.052, 0.19);
    EXPECT_TRUE(bright(main.at(0.268, 0.162))) << main.at(0.268, 0.162);
    EXPECT_FALSE(bright(main.at(0.268, 0.21))) << "slot 2 is not highlighted";

    std::uint64_t at = opened;
    const auto step = [&](const std::string& key, const std::string& heard) {
        at = stroke(window, key, heard, at);
        return at != 0;
    };
    ASSERT_TRUE(step("KP_Down", sound("NAV_UP_DOWN")));
    const Picture second = window.screenshot(at, "second.png");
    EXPECT_FALSE(bright(second.at(0.268, 0.18))) << "slot 1 is no longer highlighted";
    EXPECT_TRUE(bright(second.at(0.268, 0.21))) << second.at(0.268, 0.21);

    // Down to "Human", into it, and play its first row.
    ASSERT_TRUE(step("KP_Down", sound("NAV_UP_DOWN")));
    ASSERT_TRUE(step("KP_Down", sound("NAV_UP_DOWN")));
    ASSERT_TRUE(step("KP_Begin", drawnText("Human")));
    ASSERT_TRUE(step("KP_Begin", hashText(native::Id::TASK_START_SCENARIO_AT_POSITION) +
                                     " 1 \"WORLD_HUMAN_AA_COFFEE\""));
    const Picture playing = window.screenshot(at, "playing.png");
    EXPECT_GT(playing.count(SUBTITLE, bright), playing.enough(SUBTITLE) / 4);
    EXPECT_GT(playing.count(SUBTITLE, blue), 0) << "the scenario's name after ~b~ is blue";
    EXPECT_GT(playing.count(CAPTION_LONG_PART, lit), playing.enough(CAPTION_LONG_PART) / 4)
        << "the caption names the scenario";

    EXPECT_EQ(window.stop(), 0);
}

TEST_F(WindowTest, ARecordingReplaysToTheLiveTraceAndTheSamePicture) {
    const ScratchFolder folder;
    const auto launched = std::chrono::steady_clock::now();
    Window window(folder);
    ASSERT_TRUE(window.waitUntilShown());
    const auto shown = std::chrono::steady_clock::now();
    std::uint64_t at = openMenu(window);
    ASSERT_NE(at, 0u);
    ASSERT_NE(at = stroke(window, "KP_Down", sound("NAV_UP_DOWN"), at), 0u);
    ASSERT_NE(at = stroke(window, "KP_Up", sound("NAV_UP_DOWN"), at), 0u);
    // Escape shows the pause menu, which closes the menu.
    ASSERT_NE(at = stroke(window, "Escape", sound("QUIT"), at), 0u);
    const Picture paused = window.screenshot(at, "paused.png");
    EXPECT_TRUE(window.type("key KP_Home"));  // a key the menu does not use
    EXPECT_TRUE(window.type("key F10"));      // the character becomes an animal
    ASSERT_TRUE(window.waitForFrame(window.lastFrame() + 3));
    const auto stopping = std::chrono::steady_clock::now();
    ASSERT_EQ(window.stop(), 0);
    const auto stopped = std::chrono::steady_clock::now();

    const std::vector<std::string> recording = support::readLines(folder / "record.session");
    const auto has = [&](const std::string& line) {
        return std::find(recording.begin(), recording.end(), line) != recording.end();
    };
    EXPECT_TRUE(has("model on  # the game model answers"));
    EXPECT_TRUE(has("keymsg 119 1 66 0 0 0 0  # F8 pressed"));
    EXPECT_TRUE(has("keymsg 119 1 66 0 0 1 1  # F8 released"));
    EXPECT_TRUE(has("keymsg 27 1 1 0 0 0 0  # Escape pressed"));
    EXPECT_TRUE(has("keymsg 103 1 71 0 0 1 1  # Keypad 7 released"));
    EXPECT_TRUE(has("answer " + hashText(native::Id::IS_PAUSE_MENU_ACTIVE) +
                    " = 1  # the pause menu is shown"));
    EXPECT_TRUE(has("model animal  # the character is an animal"));

    // The tick clock follows the wall clock.
    long waited = 0;
    long frames = 0;
    for (const std::string& line : recording) {
        if (line.starts_with("wait ")) waited += std::stol(line.substr(5));
        if (line == "frame") ++frames;
    }
    const auto ms = [](auto span) {
        return std::chrono::duration_cast<std::chrono::milliseconds>(span).count();
    };
    EXPECT_GE(waited, ms(stopping - shown) - 100);
    EXPECT_LE(waited, ms(stopped - launched) + 100);
    // At most one frame per refresh of a 60 Hz display, give or take.
    EXPECT_LE(frames, waited * 70 / 1000 + 5) << frames << " frames in " << waited << " ms";

    // The last frames are all alike: the pause menu over the world.
    std::ofstream(folder / "record.session", std::ios::app) << "snapshot paused.png\n";
    const support::RunResult replay =
        replayRecording(folder, {"--snapshots", "replay", "--size", "1280x720"});
    ASSERT_EQ(replay.exitCode, 0) << replay.err;
    const std::vector<std::string> liveTrace = window.trace();
    const std::vector<std::string> replayed = support::readLines(folder / "replay.txt");
    EXPECT_GT(liveTrace.size(), 100u);
    EXPECT_TRUE(liveTrace == replayed)
        << "live " << liveTrace.size() << " lines, replayed " << replayed.size();

    const Picture drawn = readPicture((folder / "replay" / "paused.png").string());
    // Right of the notifications, whose time may run out in between.
    const Area beside = {0.3, 0.0, 1.0, 1.0};
    EXPECT_TRUE(paused.sameAs(drawn, beside)) << "the window and the snapshot differ";
    const Area pauseNotice = {0.35, 0.43, 0.65, 0.52};
    EXPECT_GT(paused.count(pauseNotice, bright), paused.enough(pauseNotice) / 4);
    EXPECT_TRUE(dark(paused.at(0.6, 0.3))) << "the world is dimmed" << paused.at(0.6, 0.3);
}

// The window and a snapshot of the same frame are one picture, pixel for
// pixel: the All page, with its banner, bar and rows, drawn live and then
// again from the recording.
TEST_F(WindowTest, TheWindowDrawsTheSnapshotsPixels) {
    const ScratchFolder folder;
    Window window(folder);
    ASSERT_TRUE(window.waitUntilShown());
    const std::uint64_t at = openAllPage(window);
    ASSERT_NE(at, 0u);
    const Picture shown = window.screenshot(at, "all.png");
    ASSERT_EQ(window.stop(), 0);

    std::ofstream(folder / "record.session", std::ios::app) << "snapshot all.png\n";
    const support::RunResult replay =
        replayRecording(folder, {"--snapshots", "replay", "--size", "1280x720"});
    ASSERT_EQ(replay.exitCode, 0) << replay.err;
    const Picture drawn = readPicture((folder / "replay" / "all.png").string());
    EXPECT_TRUE(blue(shown.at(0.06, 0.108))) << "the banner is up";
    // All but the welcome notification, whose time may run out in between.
    for (const Area area :
         {Area{0.0, 0.0, 1.0, 0.6}, Area{0.3, 0.0, 1.0, 1.0}, Area{0.0, 0.85, 1.0, 1.0}}) {
        EXPECT_TRUE(shown.sameAs(drawn, area))
            << "the window and the snapshot differ in " << area.x0 << " " << area.y0 << " "
            << area.x1 << " " << area.y1;
    }
}

TEST_F(WindowTest, AResizedWindowDrawsAtItsNewSize) {
    const ScratchFolder folder;
    Window window(folder, {"--size", "960x540"});
    ASSERT_TRUE(window.waitUntilShown());
    ASSERT_TRUE(
        live::tool({"xdotool", "windowsize", "--sync", window.id(), "640", "360"}).has_value());
    const std::uint64_t opened = openMenu(window);
    const Picture small = window.screenshot(opened + 1, "small.png");
    EXPECT_EQ(small.width, 640);
    EXPECT_EQ(small.height, 360);
    EXPECT_TRUE(blue(small.at(0.06, 0.108))) << small.at(0.06, 0.108);
    EXPECT_TRUE(blue(small.at(0.26, 0.07))) << small.at(0.26, 0.07);
    EXPECT_FALSE(blue(small.at(0.285, 0.108)));
    EXPECT_TRUE(bright(small.at(0.268, 0.162))) << small.at(0.268, 0.162);
    EXPECT_EQ(window.stop(), 0);
}

// With Fit Text and Fit Screen on, a window resized to 21:9 draws the panel
// as wide in pixels as on 16:9, at the edge of the whole screen (the safe
// zone's default), from the frame after the resize; the recording holds the
// window's sizes, and its replay at that size draws the same picture.
TEST_F(WindowTest, AResizedWindowFitsThePanelAndReplaysAlike) {
    const ScratchFolder folder;
    support::writeFile(folder / "Korvandel.ini", "[Menu]\nFit Text=1\nFit Screen=1\n");
    Window window(folder, {"--size", "960x540"});
    ASSERT_TRUE(window.waitUntilShown());
    ASSERT_TRUE(
        live::tool({"xdotool", "windowsize", "--sync", window.id(), "1280", "540"}).has_value());
    const std::uint64_t at = openAllPage(window);
    ASSERT_NE(at, 0u);
    const Picture shown = window.screenshot(at, "wide.png");
    ASSERT_EQ(window.stop(), 0);
    EXPECT_EQ(shown.width, 1280);
    // 0.22 of a 16:9 screen's width at 540 high: 211 of the 1280 pixels.
    EXPECT_TRUE(blue(shown.at(0.02, 0.108))) << shown.at(0.02, 0.108);
    EXPECT_TRUE(blue(shown.at(0.16, 0.108))) << shown.at(0.16, 0.108);
    EXPECT_FALSE(blue(shown.at(0.18, 0.108))) << shown.at(0.18, 0.108);

    const std::vector<std::string> recording = support::readLines(folder / "record.session");
    EXPECT_NE(std::find(recording.begin(), recording.end(), "screen 960x540  # the window's size"),
              recording.end());
    EXPECT_NE(std::find(recording.begin(), recording.end(), "screen 1280x540  # the window's size"),
              recording.end());
    std::ofstream(folder / "record.session", std::ios::app) << "snapshot wide.png\n";
    const support::RunResult replay =
        support::run({{KORVANDEL_SIM_PATH, "record.session", "--plugin", KORVANDEL_PLUGIN_PATH,
                       "--trace", "replay.txt", "--snapshots", "replay", "--size", "1280x540"},
                      folder.path()});
    ASSERT_EQ(replay.exitCode, 0) << replay.err;
    EXPECT_EQ(support::readLines(folder / "replay.txt"), support::readLines(folder / "trace.txt"));
    const Picture drawn = readPicture((folder / "replay" / "wide.png").string());
    EXPECT_TRUE(shown.sameAs(drawn, Area{0.0, 0.0, 1.0, 0.6}));
}

// With fast scrolling switched on in the ./Korvandel.ini of the folder the
// window runs in, keypad 2 held on the All page walks the highlight down
// more than ten rows. Held steps come frame by frame, so the key is held
// until the trace shows them rather than for a time; without them the
// wait runs out.
TEST_F(WindowTest, FastScrollingWalksALongListWhileAKeyIsHeld) {
    const ScratchFolder folder;
    support::writeFile(folder / "Korvandel.ini", "[Menu]\nFast Scrolling=1\n");
    Window window(folder);
    ASSERT_TRUE(window.waitUntilShown());
    const std::uint64_t at = openAllPage(window);
    ASSERT_NE(at, 0u);
    const std::uint64_t listed = at;
    const auto isMove = [&](const std::string& line) {
        return live::frameOf(line) > listed && line.find(sound("NAV_UP_DOWN")) != std::string::npos;
    };

    // Let go in any case: the display, and a key held down on it, outlive the test.
    EXPECT_TRUE(window.type("keydown KP_Down"));
    EXPECT_TRUE(live::waitFor([&] {
        const std::vector<std::string> trace = window.trace();
        return std::count_if(trace.begin(), trace.end(), isMove) > 10;
    })) << "the held key walked no more than ten rows";
    ASSERT_TRUE(window.type("keyup KP_Down"));
    ASSERT_TRUE(window.waitForFrame(window.lastFrame() + 3));

    const std::vector<std::string> trace = window.trace();
    long moves = 0;
    long current = 0;
    const std::string counter = "\"CM_ITEM_COUNT\"";
    for (std::size_t i = 0; i + 1 < trace.size(); ++i) {
        if (live::frameOf(trace[i]) <= listed) continue;
        if (isMove(trace[i])) ++moves;
        if (trace[i].find(counter) != std::string::npos) {
            current = std::stol(trace[i + 1].substr(trace[i + 1].rfind(' ') + 1));
        }
    }
    EXPECT_GT(moves, 10);
    EXPECT_EQ(current, 1 + moves) << "the highlight is on the row the moves reached";

    // The bar has left slot 1 for the slot of that row; sampled left of the
    // rows' texts, which a long name carries past the bar's right end.
    const Picture moved = window.screenshot(window.lastFrame(), "moved.png");
    const double slotY = 0.1765 + 0.035 * static_cast<double>(std::min(current, 14L) - 1);
    EXPECT_FALSE(bright(moved.at(0.052, 0.1765))) << "slot 1 is no longer highlighted";
    EXPECT_TRUE(bright(moved.at(0.052, slotY))) << moved.at(0.052, slotY);
    EXPECT_EQ(window.stop(), 0);
}

// The search, with the keyboard alone: "Search" opens the game's on-screen
// keyboard, drawn over the scene; typed characters, Backspace and Enter go
// to it, not to the menu; the results page lists the names holding the
// text, and its first row plays. The recording holds what was typed, as the
// session's command, and replays to the live trace.
TEST_F(WindowTest, ASearchTypedOnTheKeyboardPlaysAResult) {
    const ScratchFolder folder;
    support::writeFile(folder / "Korvandel.ini", "[Menu]\nSearch=1\n");
    Window window(folder);
    ASSERT_TRUE(window.waitUntilShown());
    std::uint64_t at = openMenu(window);
    ASSERT_NE(at, 0u);
    // Up goes round to "Settings", then "Search".
    ASSERT_NE(at = stroke(window, "KP_Up", sound("NAV_UP_DOWN"), at), 0u);
    ASSERT_NE(at = stroke(window, "KP_Up", sound("NAV_UP_DOWN"), at), 0u);
    ASSERT_NE(at = stroke(window, "KP_Begin", hashText(native::Id::DISPLAY_ONSCREEN_KEYBOARD), at),
              0u);

    // The text and a stray character, taken back, then Enter.
    const auto typed = [&](const std::vector<std::string>& words) {
        std::vector<std::string> arguments = {"xdotool", "windowfocus", "--sync", window.id()};
        arguments.insert(arguments.end(), words.begin(), words.end());
        return live::tool(arguments).has_value();
    };
    ASSERT_TRUE(typed({"type", "benchq"}));
    ASSERT_TRUE(typed({"key", "BackSpace"}));
    const std::string done = "type \"bench\"  # Enter: the on-screen keyboard is done";
    const auto recorded = [&](const std::string& line) {
        const std::vector<std::string> recording = support::readLines(folder / "record.session");
        return std::find(recording.begin(), recording.end(), line) != recording.end();
    };
    // The box stands over the scene while the player types.
    const Picture typing = window.screenshot(window.lastFrame(), "typing.png");
    const Area field = {0.30, 0.43, 0.70, 0.46};
    EXPECT_GT(typing.count(field, bright), typing.enough(field) / 2) << "the text field";
    EXPECT_FALSE(blue(typing.at(0.06, 0.108))) << "no menu while the keyboard is up";
    ASSERT_TRUE(typed({"key", "Return"}));
    ASSERT_TRUE(live::waitFor([&] { return recorded(done); })) << "Enter was not recorded";
    ASSERT_NE(at = window.waitForLine(drawnText("PROP_HUMAN_SEAT_BENCH"), at), 0u);
    ASSERT_NE(at = stroke(window, "KP_Begin",
                          hashText(native::Id::TASK_START_SCENARIO_AT_POSITION) +
                              " 1 \"PROP_HUMAN_SEAT_BENCH\"",
                          at),
              0u);
    ASSERT_TRUE(window.waitForFrame(window.lastFrame() + 3));
    ASSERT_EQ(window.stop(), 0);

    const std::vector<std::string> recording = support::readLines(folder / "record.session");
    EXPECT_EQ(std::count_if(recording.begin(), recording.end(),
                            [](const std::string& line) { return line.starts_with("keymsg 66 "); }),
              0)
        << "the letters typed went to the keyboard, not to the system";
    const support::RunResult replay = replayRecording(folder);
    ASSERT_EQ(replay.exitCode, 0) << replay.err;
    EXPECT_TRUE(window.trace() == support::readLines(folder / "replay.txt"));
}

// A run that changes the settings file replays to its own trace, beside
// the file as the run left it: the recording holds the file as the run
// read it, and the replay answers from that.
TEST_F(WindowTest, ARecordingReplaysTheSettingsFileTheRunRead) {
    const ScratchFolder folder;
    support::writeFile(folder / "Korvandel.ini", "[Menu]\nRemember Settings=1\n");
    Window window(folder);
    ASSERT_TRUE(window.waitUntilShown());
    std::uint64_t at = openMenu(window);
    ASSERT_NE(at, 0u);
    ASSERT_NE(at = stroke(window, "KP_Begin", sound("SELECT"), at), 0u);  // "Play enter anim" on
    // Escape shows the pause menu, which closes the menu: the change is written.
    ASSERT_NE(stroke(window, "Escape", "WritePrivateProfileStringA", at), 0u);
    ASSERT_EQ(window.stop(), 0);
    EXPECT_EQ(support::readFile(folder / "Korvandel.ini"),
              "[Menu]\r\nRemember Settings=1\r\nPlay Enter Anim=1\r\n");

    const std::vector<std::string> recording = support::readLines(folder / "record.session");
    EXPECT_TRUE(std::find(recording.begin(), recording.end(),
                          "settings \"[Menu]\\nRemember Settings=1\\n\"  # the settings file as "
                          "the run read it") != recording.end());
    const support::RunResult replay = replayRecording(folder);
    ASSERT_EQ(replay.exitCode, 0) << replay.err;
    const std::vector<std::string> liveTrace = window.trace();
    EXPECT_TRUE(liveTrace == support::readLines(folder / "replay.txt"));
    EXPECT_EQ(support::readFile(folder / "Korvandel.ini"),
              "[Menu]\r\nRemember Settings=1\r\nPlay Enter Anim=1\r\n")
        << "the replay leaves the file alone";
}

}  // namespace

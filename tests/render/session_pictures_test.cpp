// Pictures of real sessions: the system runs in korvandel-sim, each step is
// drawn with `snapshot`, and the pictures are sampled where the menu's parts
// must appear on the screen.
#include "render/picture.h"
#include "support/run.h"
#include "support/scratch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using support::readFile;

// Runs `session` in a folder of its own and reads back its pictures.
class SessionPictures : public ::testing::Test {
protected:
    void run(const std::string& session, const std::vector<std::string>& options = {}) {
        support::writeFile(folder / "test.session", session);
        std::vector<std::string> arguments = {KORVANDEL_SIM_PATH,    "test.session", "--plugin",
                                              KORVANDEL_PLUGIN_PATH, "--snapshots",  "pictures"};
        arguments.insert(arguments.end(), options.begin(), options.end());
        const support::RunResult result =
            support::run({.arguments = arguments,
                          .folder = folder.path(),
                          .out = support::toFile(folder / "trace.txt")});
        ASSERT_EQ(result.exitCode, 0) << result.err;
    }
    Picture picture(const std::string& name) const {
        return readPicture((folder / "pictures" / name).string());
    }
    const support::ScratchFolder folder;
};

const char* const OPEN_MAIN_PAGE =
    "key 119 down\n"
    "frame\n"
    "key 119 up\n"
    "frame 2\n";

TEST_F(SessionPictures, MainPageShowsBannerHighlightAndCounter) {
    run(std::string(OPEN_MAIN_PAGE) + "snapshot main.png\n");
    const Picture main = picture("main.png");
    // The banner spans x 0.05 to 0.27 and y 0.0555 to 0.1605, the title over it.
    EXPECT_TRUE(blue(main.at(0.06, 0.108))) << main.at(0.06, 0.108);
    EXPECT_TRUE(blue(main.at(0.26, 0.07))) << main.at(0.26, 0.07);
    EXPECT_TRUE(blue(main.at(0.16, 0.06))) << main.at(0.16, 0.06);
    EXPECT_FALSE(blue(main.at(0.16, 0.045))) << "nothing above the banner";
    EXPECT_FALSE(blue(main.at(0.285, 0.108))) << "nothing right of the banner";

    // The highlight bar fills slot 1 (y 0.159 to 0.194) across the menu's width.
    EXPECT_TRUE(bright(main.at(0.052, 0.19))) << main.at(0.052, 0.19);
    EXPECT_TRUE(bright(main.at(0.268, 0.162))) << main.at(0.268, 0.162);
    EXPECT_FALSE(bright(main.at(0.268, 0.198))) << "slot 2 is not highlighted";

    // The current row's text is black over the bar; the next row's is white.
    const Area currentText = {0.055, 0.162, 0.15, 0.192};
    EXPECT_GT(main.count(currentText, dark), main.enough(currentText));
    const Area nextText = {0.055, 0.197, 0.15, 0.227};
    EXPECT_GT(main.count(nextText, bright), main.enough(nextText));

    // The counter "1/6" starts at x 0.2205 on the footer below the sixth row.
    const Area counter = {0.2205, 0.372, 0.27, 0.40};
    EXPECT_GT(main.count(counter, bright), main.enough(counter));
    const Area leftOfCounter = {0.17, 0.372, 0.215, 0.40};
    EXPECT_EQ(main.count(leftOfCounter, bright), 0);
}

TEST_F(SessionPictures, ATraceWithNamesDrawsTheSamePicture) {
    run(std::string(OPEN_MAIN_PAGE) + "snapshot main.png\n");
    const std::string byHash = readFile(folder / "pictures" / "main.png");
    run(std::string(OPEN_MAIN_PAGE) + "snapshot main.png\n", {"--names"});
    EXPECT_EQ(readFile(folder / "pictures" / "main.png"), byHash);
    EXPECT_GT(byHash.size(), 0u);
    EXPECT_NE(readFile(folder / "trace.txt").find(" DRAW_SPRITE "), std::string::npos);
}

TEST_F(SessionPictures, NothingIsDrawnWhileTheMenuIsClosed) {
    run(std::string("frame\nsnapshot before.png\n") + OPEN_MAIN_PAGE +
        "snapshot open.png\n"
        "key 96 up\n"  // Back on the main page closes
        "frame 2\n"
        "snapshot after.png\n");
    const Picture before = picture("before.png");
    const Picture open = picture("open.png");
    const Picture after = picture("after.png");
    const Area menu = {0.05, 0.055, 0.27, 0.42};
    EXPECT_FALSE(open.sameAs(before, menu));
    EXPECT_TRUE(after.sameAs(before, menu));
    EXPECT_FALSE(blue(after.at(0.16, 0.108)));
}

TEST_F(SessionPictures, MovingTheMenuMovesEveryPart) {
    run(std::string(OPEN_MAIN_PAGE) +
        "key 104 up\nframe\n"                   // up from row 1 wraps to "Settings"
        "key 101 up\nframe\n"                   // enter the settings page
        "key 98 up\nframe\nkey 98 up\nframe\n"  // down to "Menu Position"
        "key 102 down\nframe 25\nkey 102 up\n"  // 25 steps of 0.01 to the right
        "frame\nsnapshot moved.png\n");
    const Picture moved = picture("moved.png");
    EXPECT_TRUE(blue(moved.at(0.31, 0.108))) << "banner from 0.30 to 0.52";
    EXPECT_TRUE(blue(moved.at(0.51, 0.108)));
    EXPECT_FALSE(blue(moved.at(0.06, 0.108))) << "nothing left at the old place";
    // "Menu Position", row 3, is highlighted in its slot at the new place.
    EXPECT_TRUE(bright(moved.at(0.302, 0.263))) << moved.at(0.302, 0.263);
    EXPECT_FALSE(bright(moved.at(0.29, 0.263))) << "the bar starts at menuX + 0.05";
}

TEST_F(SessionPictures, TheSubtitleGoesAfter3000MsOfTickClock) {
    // The scenario starts, so no message of a failed start follows.
    run(std::string("answer PLAYER_PED_ID = 5\n"
                    "answer DOES_ENTITY_EXIST 5 = 1\n"
                    "answer IS_PED_USING_ANY_SCENARIO 5 = 1\n") +
        OPEN_MAIN_PAGE +
        "key 98 up\nframe\nkey 98 up\nframe\nkey 98 up\nframe\n"  // down to "Human"
        "key 101 up\nframe\nframe\n"                              // enter it
        "key 101 up\nframe\n"                                     // play row 1
        "wait 2999\nframe\nsnapshot shown.png\n"
        "wait 1\nframe\nsnapshot gone.png\n");
    const Area subtitle = {0.25, 0.86, 0.75, 0.98};
    const Picture shown = picture("shown.png");
    const Picture gone = picture("gone.png");
    EXPECT_GT(shown.count(subtitle, bright), shown.enough(subtitle) / 4);
    EXPECT_GT(shown.count(subtitle, blue), 0) << "the name after ~b~ is blue";
    EXPECT_EQ(gone.count(subtitle, bright), 0);
}

TEST_F(SessionPictures, TheGameModelsCaptionSaysWhatTheCharacterDoes) {
    // At the lower right: "idle" fits its right end, a scenario's name
    // reaches left, and " (entry animation)" further still.
    const Area rightEnd = {0.94, 0.955, 0.985, 0.98};
    const Area name = {0.80, 0.955, 0.93, 0.98};
    const Area entryAnimation = {0.64, 0.955, 0.75, 0.98};

    run("frame\nsnapshot without.png\n");
    EXPECT_EQ(picture("without.png").count(rightEnd, lit), 0) << "no caption without the model";

    run(std::string("model on\nframe\nsnapshot idle.png\n") + OPEN_MAIN_PAGE +
        "key 98 up\nframe\nkey 98 up\nframe\nkey 98 up\nframe\n"     // down to "Human"
        "key 101 up\nframe\nframe\n"                                 // enter it
        "key 101 up\nframe\nsnapshot playing.png\n"                  // play row 1
        "key 96 up\nframe\nframe\n"                                  // back on "Human"
        "key 104 up\nframe\nkey 104 up\nframe\nkey 104 up\nframe\n"  // up to "Play enter anim"
        "key 101 up\nframe\n"                                        // on
        "key 98 up\nframe\nkey 98 up\nframe\nkey 98 up\nframe\n"
        "key 101 up\nframe\nframe\nkey 101 up\nframe\nsnapshot entry.png\n");
    const Picture idle = picture("idle.png");
    const Picture playing = picture("playing.png");
    const Picture entry = picture("entry.png");
    EXPECT_GT(idle.count(rightEnd, lit), 0);
    EXPECT_EQ(idle.count(name, lit), 0);
    EXPECT_GT(playing.count(name, lit), playing.enough(name) / 4);
    EXPECT_EQ(playing.count(entryAnimation, lit), 0);
    EXPECT_GT(entry.count(entryAnimation, lit), entry.enough(entryAnimation) / 4);
}

}  // namespace

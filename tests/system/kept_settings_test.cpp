// The settings kept in the settings file: which values a load takes, that
// a kept place is the hand-moved one to the bit and draws the same frames,
// and that only a change is written.
#include "pages/kept_settings.h"
#include "input/bindings.h"
#include "input/keyboard.h"
#include "plugin/frame_loop.h"
#include "plugin/reset.h"
#include "support/scratch.h"
#include "system/harness.h"

#include <bit>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr DWORD OPEN = 119, BACK = 96, UP = 104, SELECT = 101, RIGHT = 102;

void pass() { runFramePass(); }
void press(DWORD key) { onKeyboardMessage(key, 1, 0, 0, 0, 0, 0); }
void release(DWORD key) { onKeyboardMessage(key, 1, 0, 0, 0, 1, 1); }
void stroke(DWORD key) {
    release(key);
    pass();
}
void openMenuByKey() {
    press(OPEN);
    pass();
    release(OPEN);
    pass();
}

class KeptSettingsTest : public SystemTest {
protected:
    static void writeSettings(const std::string& text) { support::writeFile(SETTINGS_FILE, text); }
    static void load(const std::string& text) {
        writeSettings(text);
        resetSystem();
        calls();
    }
    // The main page, the settings page entered, drawn and left, and the close.
    static std::vector<std::string> tour() {
        openMenuByKey();
        pass();
        stroke(UP);
        stroke(SELECT);
        pass();
        stroke(BACK);
        stroke(BACK);
        return calls();
    }
    const support::ScratchFolder folder;
    const support::WorkingDirectory here{folder.path()};
};

std::uint32_t bits(float value) { return std::bit_cast<std::uint32_t>(value); }

TEST(KeptSettingValues, AreDigitsAloneUpToTheHighest) {
    struct Case {
        const char* text;
        int highest;
        int value;
    };
    const Case cases[] = {
        {"0", 1, 0},     {"1", 1, 1},     {"2", 1, -1},   {"69", 69, 69},          {"70", 69, -1},
        {"07", 69, 7},   {"", 69, -1},    {"-1", 69, -1}, {"+1", 69, -1},          {"1a", 69, -1},
        {"2.5", 69, -1}, {"0x1", 69, -1}, {"1 ", 69, -1}, {"99999999999", 69, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parseKeptValue(c.text, c.highest), c.value) << '"' << c.text << '"';
    }
    EXPECT_EQ(menuPositionSteps(), 69) << "the row shows 0 to 69";
}

TEST_F(KeptSettingsTest, ALoadTakesEachValidValueAndTheDefaultForAnyOther) {
    struct Case {
        const char* what;
        const char* lines;
        bool centreTitle, centreOptions, playEnterAnim;
        int position;
    };
    const Case cases[] = {
        {"none", "", true, false, false, 0},
        {"all four", "Centre Title=0\nCentre Options=1\nMenu Position=25\nPlay Enter Anim=1\n",
         false, true, true, 25},
        {"blanks and quotes as Windows takes them",
         " centre options = \"1\" \nmenu position= 69 \n", true, true, false, 69},
        {"out of range", "Centre Title=2\nMenu Position=70\nPlay Enter Anim=-1\n", true, false,
         false, 0},
        {"malformed", "Centre Options=yes\nMenu Position=2.5\nPlay Enter Anim=\n", true, false,
         false, 0},
        {"too long for the buffer, cut to a valid value", "Menu Position=00000000025\n", true,
         false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        load(std::string("[Menu]\nRemember Settings=1\n") + c.lines);
        EXPECT_EQ(menuState.centreTitle, c.centreTitle);
        EXPECT_EQ(menuState.centreOptions, c.centreOptions);
        EXPECT_EQ(menuState.playEnterAnim, c.playEnterAnim);
        EXPECT_EQ(menuPositionNumber(), c.position);
        EXPECT_TRUE(calls().empty()) << "nothing is reported";
    }
}

TEST_F(KeptSettingsTest, WithoutTheSwitchNothingIsReadOrWritten) {
    load("[Menu]\nRemember Settings=2\nCentre Title=0\nMenu Position=25\n");
    EXPECT_TRUE(menuState.centreTitle);
    EXPECT_EQ(bits(menuState.menuX), bits(0.0f));
    openMenuByKey();
    stroke(SELECT);  // "Play enter anim" on
    stroke(BACK);
    for (const std::string& call : calls()) {
        EXPECT_EQ(call.find("WritePrivateProfileStringA"), std::string::npos) << call;
    }
}

// A game whose file held position 25 and centred options against one in
// which the player set both by hand: the same menuX to the bit, and the
// same calls in every frame of the same tour afterwards.
TEST_F(KeptSettingsTest, AKeptPlaceDrawsAsThePlaceMovedToByHand) {
    load("[Menu]\nRemember Settings=1\n");
    openMenuByKey();
    stroke(UP);
    stroke(SELECT);  // the settings page
    release(0x62);   // down: "Centre Options"
    pass();
    stroke(SELECT);
    release(0x62);  // down: "Menu Position"
    pass();
    press(RIGHT);
    for (int step = 0; step < 25; ++step) pass();
    release(RIGHT);
    pass();
    stroke(BACK);
    stroke(BACK);
    const float movedX = menuState.menuX;
    calls();
    const std::vector<std::string> byHand = tour();

    load("[Menu]\nRemember Settings=1\nMenu Position=25\nCentre Options=1\n");
    EXPECT_EQ(bits(menuState.menuX), bits(movedX));
    openMenuByKey();  // the welcome, shown once a game, behind it as in the other game
    stroke(BACK);
    calls();
    const std::vector<std::string> kept = tour();
    EXPECT_EQ(kept, byHand);
    EXPECT_GT(kept.size(), 500u);
}

TEST_F(KeptSettingsTest, OnlyAChangedValueIsWrittenAndOnlyOnce) {
    load("[Menu]\nRemember Settings=1\nPlay Enter Anim=0\n");
    openMenuByKey();
    stroke(SELECT);  // "Play enter anim" on
    stroke(SELECT);  // and off again
    stroke(SELECT);  // and on
    stroke(BACK);
    openMenuByKey();
    stroke(BACK);
    std::vector<std::string> writes;
    for (const std::string& call : calls()) {
        if (call.starts_with("WritePrivateProfileStringA")) writes.push_back(call);
    }
    EXPECT_EQ(writes, (std::vector<std::string>{"WritePrivateProfileStringA \"Menu\" \"Play Enter "
                                                "Anim\" \"1\" \"./Korvandel.ini\" = 1"}));
    EXPECT_EQ(support::readFile(SETTINGS_FILE),
              "[Menu]\r\nRemember Settings=1\r\nPlay Enter Anim=1\r\n");
}

}  // namespace

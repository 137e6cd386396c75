// The settings file: the key bindings' seven reads, in order, each with its
// own default, the values taken as they come; and the menu's one setting,
// on for the value 1 alone, whose read leaves no trace line.
#include "input/bindings.h"
#include "support/scratch.h"
#include "system/harness.h"

#include <array>
#include <filesystem>

namespace {

// Runs each test in a folder of its own, where ./Korvandel.ini is the
// test's to write.
class BindingsTest : public SystemTest {
protected:
    static void writeSettings(const std::string& text) { support::writeFile(SETTINGS_FILE, text); }
    const support::ScratchFolder folder;
    const support::WorkingDirectory here{folder.path()};
};

using Keys = std::array<DWORD, 7>;

// The bindings in the order they are read.
Keys boundKeys() {
    return {keyBindings.openMenuKey, keyBindings.backKey, keyBindings.upKey,
            keyBindings.selectKey,   keyBindings.downKey, keyBindings.leftKey,
            keyBindings.rightKey};
}

std::string read(const char* key, int defaultKey, int result) {
    return "GetPrivateProfileIntA \"Controls\" \"" + std::string(key) + "\" " +
           std::to_string(defaultKey) + " \"./Korvandel.ini\" = " + std::to_string(result);
}

TEST_F(BindingsTest, WithoutSettingsFileEveryKeyHasItsDefault) {
    loadKeyBindings();
    EXPECT_TRUE(callsMatch(calls(), {
                                        read("Open Menu", 119, 119),
                                        read("Close / Go Back", 96, 96),
                                        read("Up", 104, 104),
                                        read("Select", 101, 101),
                                        read("Down", 98, 98),
                                        read("Left", 100, 100),
                                        read("Right", 102, 102),
                                    }));
    EXPECT_EQ(boundKeys(), (Keys{119, 96, 104, 101, 98, 100, 102}));
}

TEST_F(BindingsTest, AFileChangesOnlyTheKeysItSets) {
    writeSettings("[Controls]\nOpen Menu=120\nRight=39\n");
    loadKeyBindings();
    const std::vector<std::string> traced = calls();
    ASSERT_EQ(traced.size(), 7u);
    EXPECT_EQ(traced[0], read("Open Menu", 119, 120));
    EXPECT_EQ(traced[6], read("Right", 102, 39));
    EXPECT_EQ(boundKeys(), (Keys{120, 96, 104, 101, 98, 100, 39}));
}

TEST_F(BindingsTest, ValuesAreStoredUnchecked) {
    writeSettings("[Controls]\nUp=255\nDown=4096\nSelect=98\n");
    loadKeyBindings();
    EXPECT_EQ(keyBindings.upKey, 255u);
    EXPECT_EQ(keyBindings.downKey, 4096u);
    EXPECT_EQ(keyBindings.selectKey, 98u) << "two actions on one key are allowed";
}

TEST_F(BindingsTest, AChangeToTheFileActsOnlyWhenReadAgain) {
    writeSettings("[Controls]\nUp=38\n");
    loadKeyBindings();
    writeSettings("[Controls]\nUp=40\n");
    EXPECT_EQ(keyBindings.upKey, 38u);
    loadKeyBindings();
    EXPECT_EQ(keyBindings.upKey, 40u);
}

struct MenuSettingCase {
    const char* what;
    const char* text;  // none: no file
    bool fastScrolling;
};

TEST_F(BindingsTest, FastScrollingIsOnForTheValue1Alone) {
    const MenuSettingCase cases[] = {
        {"no file", nullptr, false},
        {"no menu section", "[Controls]\nUp=38\n", false},
        {"1", "[Menu]\nFast Scrolling=1\n", true},
        {"0", "[Menu]\nFast Scrolling=0\n", false},
        {"2", "[Menu]\nFast Scrolling=2\n", false},
        {"11", "[Menu]\nFast Scrolling=11\n", false},
        {"10", "[Menu]\nFast Scrolling=10\n", false},
        {"01", "[Menu]\nFast Scrolling=01\n", false},
        {"on", "[Menu]\nFast Scrolling=on\n", false},
        {"empty", "[Menu]\nFast Scrolling=\n", false},
        {"1 with a comment", "[Menu]\nFast Scrolling=1 ; on\n", false},
        {"1 with blanks and quotes", "[menu]\n fast scrolling = \"1\" \n", true},
        {"1 in another section", "[Controls]\nFast Scrolling=1\n", false},
    };
    for (const MenuSettingCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(SETTINGS_FILE);
        if (c.text != nullptr) writeSettings(c.text);
        menuSettings.fastScrolling = !c.fastScrolling;
        loadMenuSettings();
        EXPECT_EQ(menuSettings.fastScrolling, c.fastScrolling);
        EXPECT_TRUE(calls().empty());
    }
}

TEST_F(BindingsTest, TheMenusSectionLeavesTheKeysAlone) {
    writeSettings("[Menu]\nFast Scrolling=1\nUp=38\n[Controls]\nDown=40\n");
    loadKeyBindings();
    loadMenuSettings();
    EXPECT_TRUE(menuSettings.fastScrolling);
    EXPECT_EQ(boundKeys(), (Keys{119, 96, 104, 101, 40, 100, 102}));
    EXPECT_EQ(calls().size(), 7u);
}

}  // namespace

// The sample Korvandel.ini of the release package must say what the system
// does without it: every key the system reads, in its section, with the
// system's own default, and a comment that names that key. Its laptop layout,
// switched on as the file says, must give the keys it promises. It switches
// fast scrolling on, with a comment, and a 0 in its place switches it off.
// The system's reads are taken from its own loadKeyBindings and
// loadMenuSettings, answered as Windows reads an INI file.
#include "input/bindings.h"

#include "sim/imports/ini.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct SettingsRead {
    std::string section;
    std::string key;
    int defaultValue;
    std::string file;
};

std::vector<SettingsRead> settingsReads;
// The text the reads are answered from; none is a missing file.
std::optional<std::string> settingsText;

struct SampleEntry {
    std::string section;
    std::string key;
    std::string value;
    std::string commentAbove;
};

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

std::vector<SampleEntry> readSample(const std::string& path) {
    std::ifstream file(path);
    std::vector<SampleEntry> entries;
    std::string section, comment;
    for (std::string line; std::getline(file, line);) {
        line = trimmed(line);
        if (line.starts_with(";")) {
            comment = trimmed(line.substr(1));
        } else if (line.starts_with("[") && line.ends_with("]")) {
            section = line.substr(1, line.size() - 2);
        } else if (const auto equals = line.find('='); equals != std::string::npos) {
            entries.push_back({section, trimmed(line.substr(0, equals)),
                               trimmed(line.substr(equals + 1)), comment});
            comment.clear();
        }
    }
    return entries;
}

// How a player knows the key of a virtual-key code.
std::string keyName(int code) {
    if (code >= 0x70 && code <= 0x87) return "F" + std::to_string(code - 0x70 + 1);
    if (code >= 0x60 && code <= 0x69) return "Numpad " + std::to_string(code - 0x60);
    if (code == 0x6A) return "Numpad *";
    return "code " + std::to_string(code);
}

}  // namespace

extern "C" UINT GetPrivateProfileIntA(LPCSTR section, LPCSTR key, int defaultValue,
                                      LPCSTR fileName) {
    settingsReads.push_back({section, key, defaultValue, fileName});
    return sim::readProfileIntFromBytes(settingsText.value_or(""), section, key, defaultValue);
}

extern "C" DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue,
                                          LPSTR buffer, DWORD size, LPCSTR fileName) {
    EXPECT_STREQ(fileName, "./Korvandel.ini");
    return sim::readProfileStringFromBytes(settingsText.value_or(""), section, key, defaultValue,
                                           buffer, size);
}

namespace {

std::string fileText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::vector<DWORD> boundKeys(const std::optional<std::string>& text) {
    settingsText = text;
    loadKeyBindings();
    settingsText.reset();
    std::vector<DWORD> keys;
    for (const BindingRow& row : BINDING_ROWS) keys.push_back(keyBindings.*row.field);
    return keys;
}

bool isBindingLine(const std::string& line) {
    for (const BindingRow& row : BINDING_ROWS) {
        if (line.starts_with(std::string(row.name) + "=")) return true;
    }
    return false;
}

// The edit the file asks for: every key line gets a ";" in front, and every
// key line behind a ";" loses it.
std::string laptopLayoutSwitchedOn(const std::string& sample, int& linesSwitchedOn) {
    std::istringstream lines(sample);
    std::string edited;
    linesSwitchedOn = 0;
    for (std::string line; std::getline(lines, line);) {
        if (isBindingLine(line)) {
            line = ";" + line;
        } else if (line.starts_with(";") && isBindingLine(line.substr(1))) {
            line = line.substr(1);
            ++linesSwitchedOn;
        }
        edited += line + "\n";
    }
    return edited;
}

}  // namespace

std::vector<SampleEntry> sampleSection(const std::string& section) {
    std::vector<SampleEntry> entries = readSample(KORVANDEL_SAMPLE_INI);
    std::erase_if(entries, [&](const SampleEntry& entry) { return entry.section != section; });
    return entries;
}

bool switchedOnWith(const MenuSwitchRow& row, const std::optional<std::string>& text) {
    settingsText = text;
    menuSettings.*row.field = !(menuSettings.*row.field);
    loadMenuSettings();
    settingsText.reset();
    return menuSettings.*row.field;
}

// With the sample as it ships, the system reads every binding, the
// favourite key too.
TEST(SampleSettingsFile, HoldsEveryKeyWithTheSystemsDefault) {
    settingsReads.clear();
    settingsText = fileText(KORVANDEL_SAMPLE_INI);
    loadKeyBindings();
    loadMenuSettings();
    settingsText.reset();
    const std::vector<SampleEntry> sample = sampleSection(SETTINGS_SECTION);

    ASSERT_EQ(settingsReads.size(), std::size(BINDING_ROWS) + 1);
    ASSERT_EQ(sample.size(), settingsReads.size())
        << "the sample holds other keys than the system reads";
    for (std::size_t i = 0; i < sample.size(); ++i) {
        const SettingsRead& read = settingsReads[i];
        const SampleEntry& entry = sample[i];
        SCOPED_TRACE("key \"" + read.key + "\"");
        EXPECT_EQ(read.file, "./Korvandel.ini");
        EXPECT_EQ(entry.section, read.section);
        EXPECT_EQ(entry.key, read.key);
        EXPECT_EQ(entry.value, std::to_string(read.defaultValue));
        EXPECT_TRUE(entry.commentAbove.starts_with(keyName(read.defaultValue)))
            << "comment: \"" << entry.commentAbove << "\"";
    }
}

TEST(SampleSettingsFile, AsShippedGivesTheDefaults) {
    std::vector<DWORD> defaults;
    for (const BindingRow& row : BINDING_ROWS)
        defaults.push_back(static_cast<DWORD>(row.defaultKey));
    EXPECT_EQ(boundKeys(fileText(KORVANDEL_SAMPLE_INI)), defaults);
}

TEST(SampleSettingsFile, LaptopLayoutSwitchedOnGivesArrowsEnterBackspaceAndAnFKey) {
    int linesSwitchedOn = 0;
    const std::string edited =
        laptopLayoutSwitchedOn(fileText(KORVANDEL_SAMPLE_INI), linesSwitchedOn);
    EXPECT_EQ(linesSwitchedOn, 7);

    const std::vector<DWORD> keys = boundKeys(edited);
    ASSERT_EQ(keys.size(), 7u);
    const DWORD openKey = keys[0];
    EXPECT_TRUE(openKey >= 112 && openKey <= 123) << "the open key " << openKey << " is no F-key";
    // Back, Up, Select, Down, Left, Right: Backspace, the arrows and Enter.
    EXPECT_EQ(std::vector<DWORD>(keys.begin() + 1, keys.end()),
              (std::vector<DWORD>{8, 38, 13, 40, 37, 39}));
}

TEST(SampleSettingsFile, SwitchesEveryMenuSettingOnAndSaysWhatItDoes) {
    const std::vector<SampleEntry> menu = sampleSection(MENU_SETTINGS_SECTION);
    ASSERT_EQ(menu.size(), std::size(MENU_SWITCH_ROWS)) << "the menu's section holds its switches";
    EXPECT_EQ(readSample(KORVANDEL_SAMPLE_INI).size(),
              std::size(BINDING_ROWS) + 1 + std::size(MENU_SWITCH_ROWS))
        << "no keys outside the two sections";

    const std::string sample = fileText(KORVANDEL_SAMPLE_INI);
    for (std::size_t i = 0; i < menu.size(); ++i) {
        const MenuSwitchRow& row = MENU_SWITCH_ROWS[i];
        SCOPED_TRACE(row.name);
        EXPECT_EQ(menu[i].key, row.name);
        EXPECT_EQ(menu[i].value, MENU_SWITCH_ON);
        EXPECT_NE(menu[i].commentAbove, "");
        EXPECT_TRUE(switchedOnWith(row, sample));
        std::string switchedOff = sample;
        const std::string line = std::string(row.name) + "=" + MENU_SWITCH_ON;
        const auto at = switchedOff.find(line);
        ASSERT_NE(at, std::string::npos);
        switchedOff.replace(at, line.size(), std::string(row.name) + "=0");
        EXPECT_FALSE(switchedOnWith(row, switchedOff));
        EXPECT_FALSE(switchedOnWith(row, std::nullopt)) << "without the file";
    }
}

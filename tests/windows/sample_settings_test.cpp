// The sample Korvandel.ini of the release package must say what the system
// does without it: every key the system reads, in its section, with the
// system's own default, and a comment that names that key. The system's
// reads are taken from its own loadKeyBindings.
#include "input/bindings.h"

#include <gtest/gtest.h>

#include <fstream>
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
            entries.push_back({section, trimmed(line.substr(0, equals)), trimmed(line.substr(equals + 1)),
                               comment});
            comment.clear();
        }
    }
    return entries;
}

// How a player knows the key of a virtual-key code.
std::string keyName(int code) {
    if (code >= 0x70 && code <= 0x87) return "F" + std::to_string(code - 0x70 + 1);
    if (code >= 0x60 && code <= 0x69) return "Numpad " + std::to_string(code - 0x60);
    return "code " + std::to_string(code);
}

}  // namespace

extern "C" UINT GetPrivateProfileIntA(LPCSTR section, LPCSTR key, int defaultValue, LPCSTR fileName) {
    settingsReads.push_back({section, key, defaultValue, fileName});
    return static_cast<UINT>(defaultValue);
}

TEST(SampleSettingsFile, HoldsEveryKeyWithTheSystemsDefault) {
    settingsReads.clear();
    loadKeyBindings();
    const std::vector<SampleEntry> sample = readSample(KORVANDEL_SAMPLE_INI);

    ASSERT_EQ(settingsReads.size(), 7u);
    ASSERT_EQ(sample.size(), settingsReads.size()) << "the sample holds other keys than the system reads";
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

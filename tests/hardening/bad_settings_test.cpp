// Bad input from outside, given to the whole system as the stand-in host
// loads and runs it: settings files of every kind of damage, and keyboard
// messages with codes that have no record. Each row states what the seven
// bindings become, and the run goes on after it: the menu opens, its main
// page is drawn and Down moves the highlight, by key where the binding has
// a record and by control where it has none.
//
// How the stand-in reads each value is tested case by case in
// tests/sim/ini_cases.h, and the keyboard table's codes in
// tests/system/keyboard_test.cpp; these rows are about the system that
// takes what they give.
#include "hardening/loaded_system.h"
#include "sim/host/host.h"
#include "sim/trace/trace.h"
#include "tools/trace_pattern.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr std::size_t LONG_LINE_BYTES = 100 * 1024;
constexpr std::uint32_t FIRST_CODE_WITHOUT_RECORD = 255;

const char* const KEY_NAMES[] = {"Open Menu", "Close / Go Back", "Up", "Select", "Down", "Left",
                                 "Right"};
using Bindings = std::array<std::uint32_t, 7>;
constexpr Bindings DEFAULTS = {119, 96, 104, 101, 98, 100, 102};
constexpr std::size_t OPEN = 0;
constexpr std::size_t DOWN = 4;

const std::string OPEN_SOUND = "* PLAY_SOUND_FRONTEND -1 \"SELECT\" **";
const std::string MOVE_SOUND = "* PLAY_SOUND_FRONTEND -1 \"NAV_UP_DOWN\" **";
const std::string ANY_SOUND = "* PLAY_SOUND_FRONTEND **";
const std::string MAIN_TITLE = "* ADD_TEXT_COMPONENT_SUBSTRING_PLAYER_NAME \"Korvandel\"";

Bindings with(std::initializer_list<std::pair<std::size_t, std::uint32_t>> changes) {
    Bindings keys = DEFAULTS;
    for (const auto& [index, value] : changes) keys[index] = value;
    return keys;
}

std::string garbage() {
    std::string bytes;
    for (unsigned i = 0; i < 4096; ++i) bytes += static_cast<char>((i * 37 + 11) & 0xFF);
    return bytes;
}

std::string longLines() {
    const std::string filler(LONG_LINE_BYTES, 'x');
    return ";" + filler + "\n[Controls]\n" + filler + "=5\nOpen Menu=120 " + filler + "\n[" +
           std::string(LONG_LINE_BYTES, 'S') + "]\nDown=40\n";
}

struct SettingsRow {
    const char* what;
    std::optional<std::string> file;  // none: there is no settings file
    Bindings expected;
};

const std::vector<SettingsRow>& settingsRows() {
    static const std::vector<SettingsRow> rows = {
        {"no settings file", std::nullopt, DEFAULTS},
        {"an empty file", "", DEFAULTS},
        {"binary garbage", garbage(), DEFAULTS},
        {"a UTF-8 byte-order mark before the section",
         "\xEF\xBB\xBF[Controls]\r\nOpen Menu=120\r\nDown=40\r\n", with({{OPEN, 120}, {DOWN, 40}})},
        {"negative values, taken modulo 2^32", "[Controls]\nOpen Menu=-1\nDown=-98\n",
         with({{OPEN, 4294967295u}, {DOWN, 4294967198u}})},
        {"huge values, their low 32 bits",
         "[Controls]\nOpen Menu=99999999999\nDown=4294967296\nUp=18446744073709551617\n",
         with({{OPEN, 1215752191u}, {DOWN, 0}, {2, 1}})},
        {"hexadecimal values; 0X is no prefix", "[Controls]\nOpen Menu=0x77\nDown=0x28\nUp=0X26\n",
         with({{OPEN, 119}, {DOWN, 40}, {2, 0}})},
        {"non-numeric values read as 0; an empty one as the default",
         "[Controls]\nOpen Menu=F8\nDown=down\nUp=\n", with({{OPEN, 0}, {DOWN, 0}})},
        {"a key given twice: the first counts",
         "[Controls]\nOpen Menu=120\nDown=40\nOpen Menu=121\ndown=41\n",
         with({{OPEN, 120}, {DOWN, 40}})},
        {"a section given twice: only the first is read",
         "[Controls]\nOpen Menu=120\n[Controls]\nDown=40\n", with({{OPEN, 120}})},
        {"lines of 100 KiB", longLines(), with({{OPEN, 120}})},
        {"bindings of 255, 256 and 0xFFFFFFFF",
         "[Controls]\nOpen Menu=255\nDown=256\nUp=4294967295\n",
         with({{OPEN, 255}, {DOWN, 256}, {2, 4294967295u}})},
    };
    return rows;
}

long countMatching(const std::vector<std::string>& lines, const std::string& pattern) {
    return std::count_if(lines.begin(), lines.end(),
                         [&](const std::string& line) { return lineMatches(pattern, line); });
}

// The loaded system, run from a working folder of the test's own.
class BadSettingsTest : public LoadedSystemTest {
protected:
    static void run(const std::string& line) { ASSERT_EQ(sim::runLine(line), "") << line; }

    // One frame; its trace lines.
    static std::vector<std::string> frame() {
        run("frame");
        return sim::takeTrace();
    }

    // Loads the system and reads back, from the trace of its load, what each
    // of the seven reads gave.
    static Bindings load() {
        Bindings read{};
        EXPECT_EQ(sim::load(KORVANDEL_PLUGIN), "");
        const std::vector<std::string> trace = sim::takeTrace();
        for (std::size_t i = 0; i < read.size(); ++i) {
            const std::string prefix = "0 GetPrivateProfileIntA \"Controls\" \"" +
                                       std::string(KEY_NAMES[i]) + "\" " +
                                       std::to_string(DEFAULTS[i]) + " \"./Korvandel.ini\" = ";
            const auto line = std::find_if(trace.begin(), trace.end(), [&](const std::string& l) {
                return l.rfind(prefix, 0) == 0;
            });
            if (line == trace.end()) {
                ADD_FAILURE() << "no read of " << KEY_NAMES[i];
                continue;
            }
            read[i] = static_cast<std::uint32_t>(std::stoul(line->substr(prefix.size())));
        }
        return read;
    }

    // The menu opens, by its key where that has a record and by the
    // controller's pair where it has none; the main page is drawn next.
    static void expectTheMenuOpens(std::uint32_t openKey) {
        run("key " + std::to_string(openKey) + " down");
        std::vector<std::string> trace = frame();
        if (openKey >= FIRST_CODE_WITHOUT_RECORD) {
            EXPECT_EQ(countMatching(trace, OPEN_SOUND), 0)
                << "a key without a record opens nothing";
            run("pulse IS_CONTROL_PRESSED 2 206 = 1");
            run("pulse IS_CONTROL_JUST_PRESSED 2 187 = 1");
            trace = frame();
        }
        EXPECT_EQ(countMatching(trace, OPEN_SOUND), 1) << "the menu opens";
        // The key's release must not act as another binding in a later frame.
        run("key " + std::to_string(openKey) + " up");
        run("wait 100");
        EXPECT_EQ(countMatching(frame(), MAIN_TITLE), 1) << "the main page is drawn";
    }

    // Down moves the highlight, by its key or else by its control.
    static void expectDownMoves(std::uint32_t downKey) {
        run("key " + std::to_string(downKey) + " up");
        std::vector<std::string> trace = frame();
        if (downKey >= FIRST_CODE_WITHOUT_RECORD) {
            EXPECT_EQ(countMatching(trace, MOVE_SOUND), 0)
                << "a key without a record moves nothing";
            run("pulse IS_CONTROL_JUST_PRESSED 2 187 = 1");
            trace = frame();
        }
        EXPECT_EQ(countMatching(trace, MOVE_SOUND), 1) << "Down moves the highlight";
    }
};

TEST_F(BadSettingsTest, EveryDamagedFileGivesItsBindingsAndTheRunGoesOn) {
    for (const SettingsRow& row : settingsRows()) {
        SCOPED_TRACE(row.what);
        if (sim::isLoaded()) {
            ASSERT_EQ(sim::unload(), "");
        }
        ASSERT_EQ(sim::reset(), "");
        fs::remove("Korvandel.ini");
        if (row.file) std::ofstream("Korvandel.ini", std::ios::binary) << *row.file;

        EXPECT_EQ(load(), row.expected);
        expectTheMenuOpens(row.expected[OPEN]);
        expectDownMoves(row.expected[DOWN]);
        EXPECT_EQ(sim::unload(), "");
    }
}

struct MessageRow {
    const char* what;
    const char* message;
};

// Sent while the main page is open; none may act, since no code from 255 up
// has a record, whatever its flags.
const MessageRow MESSAGE_ROWS[] = {
    {"255, released", "keymsg 255 1 0 0 0 1 1"},
    {"256, pressed", "keymsg 256 1 0 0 0 0 0"},
    {"256, released", "keymsg 256 1 0 0 0 1 1"},
    {"0xFFFFFFFF with every flag set", "keymsg 4294967295 65535 255 -1 -1 -1 -1"},
    {"0xFFFFFFFF released", "key 4294967295 up"},
    {"0xFFFFFFFF pressed", "key 4294967295 down"},
    {"a bound key's code plus 256", "keymsg 354 1 0 0 0 1 1"},
};

TEST_F(BadSettingsTest, MessagesForCodesWithoutRecordChangeNothingAndTheRunGoesOn) {
    EXPECT_EQ(load(), DEFAULTS);
    expectTheMenuOpens(DEFAULTS[OPEN]);
    const std::vector<std::string> quiet = frame();
    for (const MessageRow& row : MESSAGE_ROWS) {
        SCOPED_TRACE(row.what);
        run(row.message);
        std::vector<std::string> trace = frame();
        for (std::string& line : trace) line.erase(0, line.find(' ') + 1);
        std::vector<std::string> expected = quiet;
        for (std::string& line : expected) line.erase(0, line.find(' ') + 1);
        EXPECT_EQ(trace, expected) << "the frame is the same as without the message";
        EXPECT_EQ(countMatching(trace, ANY_SOUND), 0);
    }
    expectDownMoves(DEFAULTS[DOWN]);
}

}  // namespace

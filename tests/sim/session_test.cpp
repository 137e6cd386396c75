// Reading session files: every command, the number and text syntax, and
// the checks that make a line malformed.
#include "test_support.h"

#include "sim/session/commands.h"

#include <bit>
#include <span>

namespace {

using native::Id;
using PatternKind = sim::ArgPattern::Kind;

// An argument's pattern with its text copied out of the session.
struct Pattern {
    PatternKind kind = PatternKind::Any;
    std::uint32_t bits = 0;
    std::string text;

    bool operator==(const Pattern&) const = default;
};

// One line's command with what its row reads into the session's tables.
struct Parsed {
    sim::Command command;
    sim::KeyMessage key;
    sim::Answer answer;
    std::vector<Pattern> arguments;
    std::optional<std::string> result;  // a text result; none for null
    std::string fileName;
};

Parsed parseOne(const std::string& line) {
    const sim::ParsedSession session = sim::parseSession(line);
    EXPECT_FALSE(session.error) << line << ": " << session.error->message;
    EXPECT_EQ(session.commands.size(), 1u) << line;
    Parsed parsed;
    if (session.commands.empty()) return parsed;
    parsed.command = session.commands.front();
    const sim::CommandRow& row = sim::commandRow(parsed.command);
    if (row.table == sim::CommandTable::KeyMessages || row.name == "key") {
        parsed.key = session.keyMessage(parsed.command);
    }
    if (row.table == sim::CommandTable::Answers) {
        parsed.answer = session.answer(parsed.command);
        for (const sim::ArgPattern& pattern : session.arguments(parsed.answer)) {
            parsed.arguments.push_back(
                {pattern.kind, pattern.bits, pattern.text == nullptr ? "" : pattern.text});
        }
        if (parsed.answer.text != nullptr) parsed.result = parsed.answer.text;
        // The session's texts go with it.
        parsed.answer.text = nullptr;
    }
    if (row.table == sim::CommandTable::FileNames) {
        parsed.fileName = session.fileName(parsed.command);
    }
    return parsed;
}

Pattern bits(std::uint32_t value) { return {PatternKind::Bits, value, {}}; }
Pattern text(const std::string& value) { return {PatternKind::Text, 0, value}; }
const Pattern ANY{PatternKind::Any, 0, {}};
const Pattern NULL_TEXT{PatternKind::Null, 0, {}};

TEST(SessionParse, ReadsTheSimpleCommands) {
    struct Case {
        const char* line;
        std::string_view command;  // its row's name
        std::uint32_t value;
    };
    const Case cases[] = {
        {"frame", "frame", 1},
        {"frame 3", "frame", 3},
        {"frame 0x10", "frame", 16},
        {"wait 250", "wait", 250},
        {"wait 4294967295", "wait", 4294967295u},
        {"clock 0", "clock", 0},
        {"clock 0xFFFFFFFF", "clock", 4294967295u},
        {"reload", "reload", 0},
        {"unload", "unload", 0},
        {"  frame\t2   # two frames", "frame", 2},
        {"frame 2#no blank needed before a comment", "frame", 2},
        {"frame 2\r", "frame", 2},
        {"model on", "model", 1},
        {"model off  # the game model", "model", 0},
        {"model human", "model", 2},
        {"model animal", "model", 3},
    };
    for (const Case& c : cases) {
        const sim::Command command = parseOne(c.line).command;
        EXPECT_EQ(sim::commandRow(command).name, c.command) << c.line;
        EXPECT_EQ(command.value, c.value) << c.line;
    }
}

TEST(SessionParse, ReadsKeyMessagesIntoTheHandlersArguments) {
    struct Case {
        const char* line;
        std::string_view command;  // its row's name
        std::uint32_t key;
        std::uint16_t repeats;
        std::uint8_t scanCode;
        int extended, alt, wasDown, isUp;
    };
    const Case cases[] = {
        {"key 119 down", "key", 119, 1, 0, 0, 0, 0, 0},
        {"key 0x60 up", "key", 96, 1, 0, 0, 0, 1, 1},
        {"keymsg 65 3 30 1 0 1 1", "keymsg", 65, 3, 30, 1, 0, 1, 1},
        {"keymsg 300 65535 255 -1 2 0 0", "keymsg", 300, 65535, 255, -1, 2, 0, 0},
    };
    for (const Case& c : cases) {
        const Parsed parsed = parseOne(c.line);
        const sim::KeyMessage& command = parsed.key;
        EXPECT_EQ(sim::commandRow(parsed.command).name, c.command) << c.line;
        EXPECT_EQ(command.key, c.key) << c.line;
        EXPECT_EQ(command.repeats, c.repeats) << c.line;
        EXPECT_EQ(command.scanCode, c.scanCode) << c.line;
        EXPECT_EQ(command.isExtended, c.extended) << c.line;
        EXPECT_EQ(command.isWithAlt, c.alt) << c.line;
        EXPECT_EQ(command.wasDownBefore, c.wasDown) << c.line;
        EXPECT_EQ(command.isUpNow, c.isUp) << c.line;
    }
}

TEST(SessionParse, ConvertsAnswerArgumentsByTheNativesTypes) {
    struct Case {
        std::string line;
        std::string_view command;  // its row's name
        Id native;
        std::vector<Pattern> arguments;
    };
    const std::string justPressed = support::hashText(Id::IS_CONTROL_JUST_PRESSED);
    const std::string pauseMenu = std::to_string(native::signature(Id::IS_PAUSE_MENU_ACTIVE).hash);
    const Case cases[] = {
        {"answer IS_CONTROL_JUST_PRESSED 2 206 = 1",
         "answer",
         Id::IS_CONTROL_JUST_PRESSED,
         {bits(2), bits(206)}},
        {"pulse IS_CONTROL_JUST_PRESSED * -1 = 1",
         "pulse",
         Id::IS_CONTROL_JUST_PRESSED,
         {ANY, bits(0xFFFFFFFFu)}},
        {"answer IS_CONTROL_JUST_PRESSED 4294967295 0x80000000 = 1",
         "answer",
         Id::IS_CONTROL_JUST_PRESSED,
         {bits(0xFFFFFFFFu), bits(0x80000000u)}},
        {"answer HAS_STREAMED_TEXTURE_DICT_LOADED \"Common Menu # not a comment\" = 1",
         "answer",
         Id::HAS_STREAMED_TEXTURE_DICT_LOADED,
         {text("Common Menu # not a comment")}},
        {"answer HAS_STREAMED_TEXTURE_DICT_LOADED null = 1",
         "answer",
         Id::HAS_STREAMED_TEXTURE_DICT_LOADED,
         {NULL_TEXT}},
        {"answer HAS_STREAMED_TEXTURE_DICT_LOADED \"null\" = 1",
         "answer",
         Id::HAS_STREAMED_TEXTURE_DICT_LOADED,
         {text("null")}},
        {"answer HAS_STREAMED_TEXTURE_DICT_LOADED \"q\\\"b\\\\n\\nx\\x41\\x7f\" = 1",
         "answer",
         Id::HAS_STREAMED_TEXTURE_DICT_LOADED,
         {text("q\"b\\n\nxA\x7F")}},
        // The hash form, in hexadecimal and in decimal.
        {"answer " + justPressed + " 2 206 = 1",
         "answer",
         Id::IS_CONTROL_JUST_PRESSED,
         {bits(2), bits(206)}},
        {"pulse " + justPressed + " * -1 = 1",
         "pulse",
         Id::IS_CONTROL_JUST_PRESSED,
         {ANY, bits(0xFFFFFFFFu)}},
        {"answer " + pauseMenu + " = 0", "answer", Id::IS_PAUSE_MENU_ACTIVE, {}},
    };
    for (const Case& c : cases) {
        const Parsed parsed = parseOne(c.line);
        EXPECT_EQ(sim::commandRow(parsed.command).name, c.command) << c.line;
        EXPECT_EQ(parsed.answer.hash, native::signature(c.native).hash) << c.line;
        EXPECT_EQ(parsed.arguments, c.arguments) << c.line;
    }
}

TEST(SessionParse, ConvertsResultsToTheNativesResultType) {
    const sim::Answer integer = parseOne("answer PLAYER_PED_ID = -2").answer;
    EXPECT_EQ(integer.result, native::Kind::Handle);
    EXPECT_EQ(integer.bits[0], 0xFFFFFFFEu);

    const sim::Answer heading = parseOne("answer GET_ENTITY_HEADING * = -90.5").answer;
    EXPECT_EQ(heading.result, native::Kind::Float);
    EXPECT_EQ(heading.bits[0], std::bit_cast<std::uint32_t>(-90.5f));

    const sim::Answer wholeFloat = parseOne("answer GET_ENTITY_HEADING * = 3e2").answer;
    EXPECT_EQ(wholeFloat.bits[0], std::bit_cast<std::uint32_t>(300.0f));

    const sim::Answer position = parseOne("answer GET_ENTITY_COORDS * 1 = 1.5 -2 0.1").answer;
    EXPECT_EQ(position.result, native::Kind::Coordinate);
    EXPECT_EQ(std::bit_cast<float>(position.bits[0]), 1.5f);
    EXPECT_EQ(std::bit_cast<float>(position.bits[1]), -2.0f);
    EXPECT_EQ(std::bit_cast<float>(position.bits[2]), 0.1f);

    const Parsed version = parseOne("answer GET_ONLINE_VERSION = \"1.0\\n2\"");
    EXPECT_EQ(version.answer.result, native::Kind::Text);
    EXPECT_EQ(version.result, "1.0\n2");

    const Parsed none = parseOne("answer GET_ONLINE_VERSION = null");
    EXPECT_EQ(none.answer.result, native::Kind::Text);
    EXPECT_FALSE(none.result);
}

TEST(SessionParse, ReadsSnapshotFileNames) {
    EXPECT_EQ(parseOne("snapshot menu.png").fileName, "menu.png");
    EXPECT_EQ(parseOne("snapshot \"main menu.png\"").fileName, "main menu.png");
}

// A line that is malformed, and what the message about it says.
struct Complaint {
    std::string_view line;
    const char* complaint;
};

// Each line alone is a session malformed at its line 1, which keeps no command.
void expectComplaints(std::span<const Complaint> cases) {
    for (const Complaint& c : cases) {
        const sim::ParsedSession session = sim::parseSession(c.line);
        ASSERT_TRUE(session.error) << c.line;
        EXPECT_EQ(session.error->line, 1) << c.line;
        EXPECT_NE(session.error->message.find(c.complaint), std::string::npos)
            << c.line << "\n  said: " << session.error->message << "\n  want: " << c.complaint;
        EXPECT_TRUE(session.commands.empty()) << c.line;
    }
}

TEST(SessionParse, RejectsMalformedLines) {
    const Complaint cases[] = {
        {"fram", "unknown command 'fram'"},
        {"Frame", "unknown command"},
        {"\"frame\"", "must begin with a command"},
        {"frame 0", "count must be 1 to"},
        {"frame -1", "count must be 1 to"},
        {"frame 1.5", "count must be 1 to"},
        {"frame 4294967296", "count must be 1 to"},
        {"frame 1 2", "at most one count"},
        {"wait", "takes one number"},
        {"wait -5", "time must be"},
        {"wait 0x", "time must be"},
        {"wait 12ms", "time must be"},
        {"clock 4294967296", "time must be"},
        {"clock -0x5", "time must be"},
        {"key 119", "key code and down or up"},
        {"key 119 pressed", "expected down or up"},
        {"key -1 down", "key code must be"},
        {"keymsg 1 2 3", "takes 7 numbers"},
        {"keymsg 1 65536 0 0 0 0 0", "repeat count"},
        {"keymsg 1 1 256 0 0 0 0", "scan code"},
        {"keymsg 1 1 0 0 0 0 4294967296", "not a 32-bit integer"},
        {"answer", "needs a native's name or hash"},
        {"answer 0x1234 = 1", "unknown native 0x1234"},
        {"pulse 0xBADC0DE 2 206 = 1", "unknown native 0xBADC0DE"},
        {"pulse -5 2 206 = 1", "'-5' is not a hash"},
        {"pulse IS_CONTROL_JUST_PRESSED_TWICE 2 206 = 1",
         "unknown native IS_CONTROL_JUST_PRESSED_TWICE"},
        {"pulse is_control_just_pressed 2 206 = 1", "unknown native is_control_just_pressed"},
        {"answer \"IS_CONTROL_JUST_PRESSED\" 2 206 = 1", "a text is not a native's name or hash"},
        {"answer IS_CONTROL_JUST_PRESSED 2 = 1", "takes 2 arguments, got 1"},
        {"answer IS_CONTROL_JUST_PRESSED 2 206 7 = 1", "takes 2 arguments, got 3"},
        {"answer IS_CONTROL_JUST_PRESSED 2 206 1", "'=' and a result are missing"},
        {"answer IS_CONTROL_JUST_PRESSED 2 206 \"=\" 1", "'=' and a result are missing"},
        {"answer IS_CONTROL_JUST_PRESSED 2 \"206\" = 1", "argument 2 must be an integer"},
        {"answer IS_CONTROL_JUST_PRESSED 2 1.5 = 1", "argument 2 must be an integer"},
        {"answer IS_CONTROL_JUST_PRESSED 2 206 = 4294967296", "one integer"},
        {"answer IS_CONTROL_JUST_PRESSED 2 206 = -2147483649", "one integer"},
        {"answer IS_CONTROL_JUST_PRESSED 2 206 = 1 2", "one integer"},
        {"answer IS_CONTROL_JUST_PRESSED 2 206 =", "one integer"},
        {"answer SET_TEXT_SCALE 0.5 0.5 = 1", "has no result"},
        {"answer GET_ENTITY_HEADING 1 = 0x10", "one float"},
        {"answer GET_ENTITY_HEADING 1 = 1.", "one float"},
        {"answer GET_ENTITY_HEADING 1 = 1e99", "one float"},
        {"answer GET_ENTITY_COORDS 1 1 = 1 2", "three floats"},
        {"answer GET_ENTITY_COORDS 1 1 = 1 2 \"3\"", "three floats"},
        {"answer GET_ONLINE_VERSION = abc", "one quoted text or null"},
        {"answer HAS_STREAMED_TEXTURE_DICT_LOADED 5 = 1", "argument 1 must be a text or null"},
        {"answer GET_ONLINE_VERSION = \"abc", "not closed"},
        {"answer GET_ONLINE_VERSION = \"abc\\\"", "not closed"},
        {"answer GET_ONLINE_VERSION = \"a\\qb\"", "unknown escape \\q"},
        {"answer GET_ONLINE_VERSION = \"\\x4g\"", "exactly two hexadecimal digits"},
        {"answer GET_ONLINE_VERSION = \"\\x4\"", "exactly two hexadecimal digits"},
        {"answer GET_ONLINE_VERSION = \"\\x00\"", "\\x00"},
        {"answer GET_ONLINE_VERSION = \"a\"b", "followed by a blank"},
        {"snapshot a\"b\".png", "quote inside a word"},
        {"reload now", "takes no arguments"},
        {"unload 1", "takes no arguments"},
        {"snapshot", "one file name"},
        {"snapshot menu.bmp", "ending in .png"},
        {"snapshot .png", "ending in .png"},
        {"snapshot ../menu.png", "without a folder"},
        // A NUL would end the file's name where the file system reads it.
        {std::string_view("snapshot evil\0.png", 18), "or a NUL byte, got 'evil\\x00.png'"},
        {"snapshot \"evil\\x00.png\"", "\\x00"},
        {"snapshot a b.png", "one file name"},
        {"model", "model takes on, off, human or animal"},
        {"model yes", "model takes on, off, human or animal"},
        {"model \"on\"", "model takes on, off, human or animal"},
        {"safezone", "safezone takes a size from 0.9 to 1.0"},
        {"safezone 0.89", "safezone takes a size from 0.9 to 1.0"},
        {"safezone 1.01", "safezone takes a size from 0.9 to 1.0"},
        {"safezone 0.95 1", "safezone takes a size from 0.9 to 1.0"},
        {"safezone \"0.95\"", "safezone takes a size from 0.9 to 1.0"},
        {"screen", "screen takes a size WxH, each side 1 to 65535"},
        {"screen 1920", "screen takes a size WxH, each side 1 to 65535"},
        {"screen 0x1080", "screen takes a size WxH, each side 1 to 65535"},
        {"screen 1920x65536", "screen takes a size WxH, each side 1 to 65535"},
        {"screen 1920x-1", "screen takes a size WxH, each side 1 to 65535"},
        {"screen \"1920x1080\"", "screen takes a size WxH, each side 1 to 65535"},
        {"model on off", "model takes on, off, human or animal"},
    };
    expectComplaints(cases);
}

// Every rule on a line's length, with one token too few and one too many.
TEST(SessionParse, RejectsEachCommandWithOneTokenTooFewOrTooMany) {
    const Complaint cases[] = {
        {"frame 1 2", "at most one count"},
        {"wait", "takes one number"},
        {"wait 1 2", "takes one number"},
        {"clock", "takes one number"},
        {"clock 1 2", "takes one number"},
        {"key 119", "key code and down or up"},
        {"key 119 down 1", "key code and down or up"},
        {"keymsg 65 3 30 1 0 1", "takes 7 numbers"},
        {"keymsg 65 3 30 1 0 1 1 0", "takes 7 numbers"},
        {"answer", "needs a native's name or hash"},
        {"answer IS_PAUSE_MENU_ACTIVE", "'=' and a result are missing"},
        {"answer IS_PAUSE_MENU_ACTIVE 1 = 0", "takes 0 arguments, got 1"},
        {"answer GET_ENTITY_HEADING = 1", "takes 1 arguments, got 0"},
        {"answer GET_ENTITY_HEADING 1 2 = 1", "takes 1 arguments, got 2"},
        {"answer IS_CONTROL_JUST_PRESSED 2 206 =", "one integer"},
        {"answer IS_CONTROL_JUST_PRESSED 2 206 = 1 2", "one integer"},
        {"answer GET_ENTITY_HEADING 1 =", "one float"},
        {"answer GET_ENTITY_HEADING 1 = 1 2", "one float"},
        {"answer GET_ENTITY_COORDS 1 1 = 1 2", "three floats"},
        {"answer GET_ENTITY_COORDS 1 1 = 1 2 3 4", "three floats"},
        {"answer GET_ONLINE_VERSION =", "one quoted text or null"},
        {"answer GET_ONLINE_VERSION = \"a\" \"b\"", "one quoted text or null"},
        {"pulse IS_CONTROL_JUST_PRESSED 2 = 1", "takes 2 arguments, got 1"},
        {"pulse IS_CONTROL_JUST_PRESSED 2 206 7 = 1", "takes 2 arguments, got 3"},
        {"model", "model takes on, off, human or animal"},
        {"model on off", "model takes on, off, human or animal"},
        {"reload now", "takes no arguments"},
        {"unload now", "takes no arguments"},
        {"snapshot", "one file name"},
        {"snapshot a.png b.png", "one file name"},
    };
    expectComplaints(cases);
}

// A hash is a native's only when it is that native's, wherever it falls in
// the table that finds natives.
TEST(SessionParse, RejectsAnUnknownHashWhereverItFalls) {
    for (const char* hash : {"0x000000000BADC15E", "0xBADC0DE", "0", "0xFFFFFFFFFFFFFFFF"}) {
        const sim::ParsedSession session =
            sim::parseSession(std::string("answer ") + hash + " = 1");
        ASSERT_TRUE(session.error) << hash;
        EXPECT_NE(session.error->message.find(std::string("unknown native ") + hash),
                  std::string::npos)
            << session.error->message;
    }
}

// A message shows at most 60 bytes of a word, with an ellipsis and the
// word's length past them, and a byte outside printable ASCII as \xNN.
TEST(SessionParse, AMessageShowsAWordCutToSixtyBytes) {
    const std::string sixty(60, '9');
    struct Case {
        std::string line;
        std::string message;
    };
    const Case cases[] = {
        {"frame " + sixty + "9",
         "frame: the count must be 1 to 4294967295, got '" + sixty + "...' (61 bytes)"},
        {"frame " + std::string(1000000, '1'), "frame: the count must be 1 to 4294967295, got '" +
                                                   std::string(60, '1') + "...' (1000000 bytes)"},
        {"frame 0" + sixty.substr(1),
         "frame: the count must be 1 to 4294967295, got '0" + sixty.substr(1) + "'"},
        {"answer " + std::string(200, 'A') + " = 1",
         "answer: unknown native " + std::string(60, 'A') + "... (200 bytes)"},
        {std::string("fr\x01me\x7F\xC3\xA9"), "unknown command 'fr\\x01me\\x7F\\xC3\\xA9'"},
        {std::string(100, '\0'), "unknown command '" +
                                     [] {
                                         std::string nul;
                                         for (int i = 0; i < 60; ++i) nul += "\\x00";
                                         return nul;
                                     }() +
                                     "...' (100 bytes)"},
    };
    for (const Case& c : cases) {
        const sim::ParsedSession session = sim::parseSession(c.line);
        ASSERT_TRUE(session.error) << c.message;
        EXPECT_EQ(session.error->message, c.message);
    }
}

// No command takes more than 19 tokens (answer, the native, 13 arguments,
// '=' and three floats), and a line is read no further than that.
TEST(SessionParse, ALineOfMoreTokensThanAnyCommandTakesIsMalformed) {
    std::string line = "answer DRAW_SPRITE";
    for (int token = 2; token < 19; ++token) line += " 1";
    const sim::ParsedSession longest = sim::parseSession(line);
    ASSERT_TRUE(longest.error);
    EXPECT_EQ(longest.error->message.find("tokens"), std::string::npos) << longest.error->message;
    const sim::ParsedSession longer = sim::parseSession(line + " 1 \"never read");
    ASSERT_TRUE(longer.error);
    EXPECT_EQ(longer.error->message, "more than 19 tokens on the line; no command takes as many");
}

TEST(SessionParse, NamesTheFirstMalformedLineAndKeepsNoCommands) {
    const sim::ParsedSession session =
        sim::parseSession("# a session\n\nframe 2\n   key 119 down\nframe two\nfram\n");
    ASSERT_TRUE(session.error);
    EXPECT_EQ(session.error->line, 5);
    EXPECT_TRUE(session.commands.empty());
}

TEST(SessionParse, SkipsCommentsAndBlankLinesAndKeepsLineNumbers) {
    const sim::ParsedSession session = sim::parseSession(
        "# header\r\n\r\n   \t\nframe 2 # run\r\n# \"quoted\" in a comment\n"
        "key 119 down\n\nunload\n# after unload\n\n");
    ASSERT_FALSE(session.error) << session.error->message;
    ASSERT_EQ(session.commands.size(), 3u);
    EXPECT_EQ(session.commands[0].line(), 4u);
    EXPECT_EQ(session.commands[1].line(), 6u);
    EXPECT_EQ(session.commands[2].line(), 8u);
    EXPECT_TRUE(sim::parseSession("").commands.empty());
}

TEST(SessionParse, AllowsOnlyCommentsAfterUnload) {
    const sim::ParsedSession session = sim::parseSession("frame\nunload\n# done\n\nframe\n");
    ASSERT_TRUE(session.error);
    EXPECT_EQ(session.error->line, 5);
    EXPECT_NE(session.error->message.find("only comments may follow unload (line 2)"),
              std::string::npos)
        << session.error->message;
}

// The README's table of commands ("| `NAME ARGUMENTS` | EFFECT |" rows after
// its "| command | effect |" heading) is the command table, row for row.
TEST(SessionCommands, TheReadmesTableIsTheCommandTable) {
    std::vector<std::string> readme;
    bool inTable = false;
    for (const std::string& line : support::splitLines(support::readFile(KORVANDEL_README))) {
        if (line == "| command | effect |") {
            inTable = true;
        } else if (inTable && line.starts_with("| `")) {
            readme.push_back(line);
        } else if (line != "|---|---|") {
            inTable = false;
        }
    }
    std::vector<std::string> table;
    for (const sim::CommandRow& row : sim::commandTable()) {
        const std::string usage =
            std::string(row.name) + (row.arguments.empty() ? "" : " ") + std::string(row.arguments);
        table.push_back("| `" + usage + "` | " + std::string(row.effect) + " |");
    }
    EXPECT_EQ(readme, table);
}

// Each row is found by its own name, which no other row has.
TEST(SessionCommands, EveryRowIsFoundByItsName) {
    const std::span<const sim::CommandRow> rows = sim::commandTable();
    for (std::size_t row = 0; row < rows.size(); ++row) {
        for (std::size_t other = 0; other < row; ++other) {
            EXPECT_NE(rows[other].name, rows[row].name);
        }
        const sim::ParsedSession session = sim::parseSession(std::string(rows[row].name));
        if (session.commands.empty()) {
            ASSERT_TRUE(session.error) << rows[row].name;
            EXPECT_EQ(session.error->message.find("unknown command"), std::string::npos)
                << rows[row].name << ": " << session.error->message;
        } else {
            EXPECT_EQ(session.commands.front().row, row) << rows[row].name;
        }
    }
}

}  // namespace

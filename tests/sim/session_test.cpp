// Reading session files: every command, the number and text syntax, and
// the checks that make a line malformed.
#include "test_support.h"

#include <bit>

namespace {

using Kind = sim::Command::Kind;
using PatternKind = sim::ArgPattern::Kind;

sim::Command parseOne(const std::string& line) {
    const sim::ParsedSession session = sim::parseSession(line);
    EXPECT_FALSE(session.error) << line << ": " << session.error->message;
    EXPECT_EQ(session.commands.size(), 1u) << line;
    return session.commands.empty() ? sim::Command{} : session.commands.front();
}

sim::ArgPattern bits(std::uint32_t value) { return {PatternKind::Bits, value, {}}; }
sim::ArgPattern text(const std::string& value) { return {PatternKind::Text, 0, value}; }
const sim::ArgPattern ANY{PatternKind::Any, 0, {}};
const sim::ArgPattern NULL_TEXT{PatternKind::Null, 0, {}};

TEST(SessionParse, ReadsTheSimpleCommands) {
    struct Case {
        const char* line;
        Kind kind;
        std::uint32_t value;
    };
    const Case cases[] = {
        {"frame", Kind::Frame, 1},
        {"frame 3", Kind::Frame, 3},
        {"frame 0x10", Kind::Frame, 16},
        {"wait 250", Kind::Wait, 250},
        {"wait 4294967295", Kind::Wait, 4294967295u},
        {"clock 0", Kind::Clock, 0},
        {"clock 0xFFFFFFFF", Kind::Clock, 4294967295u},
        {"reload", Kind::Reload, 0},
        {"unload", Kind::Unload, 0},
        {"  frame\t2   # two frames", Kind::Frame, 2},
        {"frame 2#no blank needed before a comment", Kind::Frame, 2},
        {"frame 2\r", Kind::Frame, 2},
        {"model on", Kind::Model, 1},
        {"model off  # the game model", Kind::Model, 0},
    };
    for (const Case& c : cases) {
        const sim::Command command = parseOne(c.line);
        EXPECT_EQ(command.kind, c.kind) << c.line;
        EXPECT_EQ(command.value, c.value) << c.line;
    }
}

TEST(SessionParse, ReadsKeyMessagesIntoTheHandlersArguments) {
    struct Case {
        const char* line;
        Kind kind;
        std::uint32_t key;
        std::uint16_t repeats;
        std::uint8_t scanCode;
        int extended, alt, wasDown, isUp;
    };
    const Case cases[] = {
        {"key 119 down", Kind::Key, 119, 1, 0, 0, 0, 0, 0},
        {"key 0x60 up", Kind::Key, 96, 1, 0, 0, 0, 1, 1},
        {"keymsg 65 3 30 1 0 1 1", Kind::KeyMessage, 65, 3, 30, 1, 0, 1, 1},
        {"keymsg 300 65535 255 -1 2 0 0", Kind::KeyMessage, 300, 65535, 255, -1, 2, 0, 0},
    };
    for (const Case& c : cases) {
        const sim::Command command = parseOne(c.line);
        EXPECT_EQ(command.kind, c.kind) << c.line;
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
        const char* line;
        Kind kind;
        std::uint64_t hash;
        std::vector<sim::ArgPattern> arguments;
    };
    const Case cases[] = {
        {"answer 0x580417101DDB492F 2 206 = 1", Kind::Answer, 0x580417101DDB492FULL,
         {bits(2), bits(206)}},
        {"pulse 0x580417101DDB492F * -1 = 1", Kind::Pulse, 0x580417101DDB492FULL,
         {ANY, bits(0xFFFFFFFFu)}},
        {"answer 0x580417101DDB492F 4294967295 0x80000000 = 1", Kind::Answer,
         0x580417101DDB492FULL, {bits(0xFFFFFFFFu), bits(0x80000000u)}},
        {"answer 0x0145F696AAAAD2E4 \"Common Menu # not a comment\" = 1", Kind::Answer,
         0x0145F696AAAAD2E4ULL, {text("Common Menu # not a comment")}},
        {"answer 0x0145F696AAAAD2E4 null = 1", Kind::Answer, 0x0145F696AAAAD2E4ULL, {NULL_TEXT}},
        {"answer 0x0145F696AAAAD2E4 \"null\" = 1", Kind::Answer, 0x0145F696AAAAD2E4ULL,
         {text("null")}},
        {"answer 0x0145F696AAAAD2E4 \"q\\\"b\\\\n\\nx\\x41\\x7f\" = 1", Kind::Answer,
         0x0145F696AAAAD2E4ULL, {text("q\"b\\n\nxA\x7F")}},
        {"answer 12683062486377168843 = 0", Kind::Answer, 0xB0034A223497FFCBULL, {}},
    };
    for (const Case& c : cases) {
        const sim::Command command = parseOne(c.line);
        EXPECT_EQ(command.kind, c.kind) << c.line;
        EXPECT_EQ(command.hash, c.hash) << c.line;
        EXPECT_EQ(command.arguments, c.arguments) << c.line;
    }
}

TEST(SessionParse, ConvertsResultsToTheNativesResultType) {
    const sim::Command integer = parseOne("answer 0xD80958FC74E988A6 = -2");
    EXPECT_EQ(integer.result.type, sim::ResultType::Int);
    EXPECT_EQ(integer.result.bits, 0xFFFFFFFEu);

    const sim::Command heading = parseOne("answer 0xE83D4F9BA2A38914 * = -90.5");
    EXPECT_EQ(heading.result.type, sim::ResultType::Float);
    EXPECT_EQ(heading.result.bits, std::bit_cast<std::uint32_t>(-90.5f));

    const sim::Command wholeFloat = parseOne("answer 0xE83D4F9BA2A38914 * = 3e2");
    EXPECT_EQ(wholeFloat.result.bits, std::bit_cast<std::uint32_t>(300.0f));

    const sim::Command position = parseOne("answer 0x3FEF770D40960D5A * 1 = 1.5 -2 0.1");
    EXPECT_EQ(position.result.type, sim::ResultType::Coordinate);
    EXPECT_EQ(position.result.coordinate[0], 1.5f);
    EXPECT_EQ(position.result.coordinate[1], -2.0f);
    EXPECT_EQ(position.result.coordinate[2], 0.1f);

    const sim::Command version = parseOne("answer 0xFCA9373EF340AC0A = \"1.0\\n2\"");
    EXPECT_EQ(version.result.type, sim::ResultType::Text);
    EXPECT_EQ(version.result.text, "1.0\n2");

    const sim::Command none = parseOne("answer 0xFCA9373EF340AC0A = null");
    EXPECT_EQ(none.result.type, sim::ResultType::Text);
    EXPECT_FALSE(none.result.text);
}

TEST(SessionParse, ReadsSnapshotFileNames) {
    EXPECT_EQ(parseOne("snapshot menu.png").fileName, "menu.png");
    EXPECT_EQ(parseOne("snapshot \"main menu.png\"").fileName, "main menu.png");
}

TEST(SessionParse, RejectsMalformedLines) {
    struct Case {
        const char* line;
        const char* complaint;
    };
    const Case cases[] = {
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
        {"answer", "needs a native's hash"},
        {"answer 0x1234 = 1", "unknown native 0x1234"},
        {"pulse 0x580417101DDB492E 2 206 = 1", "unknown native"},
        {"answer \"0x580417101DDB492F\" 2 206 = 1", "is not a hash"},
        {"answer 0x580417101DDB492F 2 = 1", "takes 2 arguments, got 1"},
        {"answer 0x580417101DDB492F 2 206 7 = 1", "takes 2 arguments, got 3"},
        {"answer 0x580417101DDB492F 2 206 1", "'=' and a result are missing"},
        {"answer 0x580417101DDB492F 2 206 \"=\" 1", "'=' and a result are missing"},
        {"answer 0x580417101DDB492F 2 \"206\" = 1", "argument 2 must be an integer"},
        {"answer 0x580417101DDB492F 2 1.5 = 1", "argument 2 must be an integer"},
        {"answer 0x580417101DDB492F 2 206 = 4294967296", "one integer"},
        {"answer 0x580417101DDB492F 2 206 = -2147483649", "one integer"},
        {"answer 0x580417101DDB492F 2 206 = 1 2", "one integer"},
        {"answer 0x580417101DDB492F 2 206 =", "one integer"},
        {"answer 0x07C837F9A01C34C9 0.5 0.5 = 1", "has no result"},
        {"answer 0xE83D4F9BA2A38914 1 = 0x10", "one float"},
        {"answer 0xE83D4F9BA2A38914 1 = 1.", "one float"},
        {"answer 0xE83D4F9BA2A38914 1 = 1e99", "one float"},
        {"answer 0x3FEF770D40960D5A 1 1 = 1 2", "three floats"},
        {"answer 0x3FEF770D40960D5A 1 1 = 1 2 \"3\"", "three floats"},
        {"answer 0xFCA9373EF340AC0A = abc", "one quoted text or null"},
        {"answer 0x0145F696AAAAD2E4 5 = 1", "argument 1 must be a text or null"},
        {"answer 0xFCA9373EF340AC0A = \"abc", "not closed"},
        {"answer 0xFCA9373EF340AC0A = \"abc\\\"", "not closed"},
        {"answer 0xFCA9373EF340AC0A = \"a\\qb\"", "unknown escape \\q"},
        {"answer 0xFCA9373EF340AC0A = \"\\x4g\"", "exactly two hexadecimal digits"},
        {"answer 0xFCA9373EF340AC0A = \"\\x4\"", "exactly two hexadecimal digits"},
        {"answer 0xFCA9373EF340AC0A = \"\\x00\"", "\\x00"},
        {"answer 0xFCA9373EF340AC0A = \"a\"b", "followed by a blank"},
        {"snapshot a\"b\".png", "quote inside a word"},
        {"reload now", "takes no arguments"},
        {"unload 1", "takes no arguments"},
        {"snapshot", "one file name"},
        {"snapshot menu.bmp", "ending in .png"},
        {"snapshot .png", "ending in .png"},
        {"snapshot ../menu.png", "without a folder"},
        {"snapshot a b.png", "one file name"},
        {"model", "model takes on or off"},
        {"model yes", "model takes on or off"},
        {"model \"on\"", "model takes on or off"},
        {"model on off", "model takes on or off"},
    };
    for (const Case& c : cases) {
        const sim::ParsedSession session = sim::parseSession(c.line);
        ASSERT_TRUE(session.error) << c.line;
        EXPECT_EQ(session.error->line, 1) << c.line;
        EXPECT_NE(session.error->message.find(c.complaint), std::string::npos)
            << c.line << "\n  said: " << session.error->message << "\n  want: " << c.complaint;
        EXPECT_TRUE(session.commands.empty()) << c.line;
    }
}

TEST(SessionParse, NamesTheFirstMalformedLineAndKeepsNoCommands) {
    const sim::ParsedSession session =
        sim::parseSession("# a session\n\nframe 2\n   key 119 down\nframe two\nfram\n");
    ASSERT_TRUE(session.error);
    EXPECT_EQ(session.error->line, 5);
    EXPECT_TRUE(session.commands.empty());
}

TEST(SessionParse, SkipsCommentsAndBlankLinesAndKeepsLineNumbers) {
    const sim::ParsedSession session =
        sim::parseSession("# header\r\n\r\n   \t\nframe 2 # run\r\n# \"quoted\" in a comment\n"
                          "key 119 down\n\nunload\n# after unload\n\n");
    ASSERT_FALSE(session.error) << session.error->message;
    ASSERT_EQ(session.commands.size(), 3u);
    EXPECT_EQ(session.commands[0].line, 4);
    EXPECT_EQ(session.commands[1].line, 6);
    EXPECT_EQ(session.commands[2].line, 8);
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

}  // namespace

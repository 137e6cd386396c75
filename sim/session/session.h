// The session: its commands, read and checked from a session file, the
// tables that hold what a command needs beyond one number, and running them
// on the host.
#pragma once

#include "src/host/native_list.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

// The keyboard handler's seven arguments.
struct KeyMessage {
    std::uint32_t key = 0;
    std::uint16_t repeats = 0;
    std::uint8_t scanCode = 0;
    int isExtended = 0;
    int isWithAlt = 0;
    int wasDownBefore = 0;
    int isUpNow = 0;
};

// One argument of an answer: any value, a 32-bit pattern (integer or float),
// a text or the null address.
struct ArgPattern {
    enum class Kind : std::uint8_t { Any, Bits, Text, Null };
    const char* text = nullptr;  // Text, in the session's text store
    std::uint32_t bits = 0;      // Bits
    Kind kind = Kind::Any;
};

// An answer or a pulse, its result read as the native's result kind.
struct Answer {
    std::uint64_t hash = 0;
    std::uint32_t firstPattern = 0;  // the row of its first argument in ParsedSession::patterns
    std::uint8_t patternCount = 0;
    native::Kind result = native::Kind::None;
    // An integer, boolean, handle or float: the first; a coordinate: x, y and z.
    std::uint32_t bits[3] = {};
    const char* text = nullptr;  // a text result; nullptr for null
};

// One command in 12 bytes, so that a long session stays small: what a
// command needs beyond one number is a row of one of the session's tables.
struct Command {
    // Its line's number, in 48 bits: more lines than a machine holds.
    std::uint64_t line() const { return lineLow | std::uint64_t{lineHigh} << 32; }
    void setLine(std::uint64_t number) {
        lineLow = static_cast<std::uint32_t>(number);
        lineHigh = static_cast<std::uint16_t>(number >> 32);
    }

    std::uint32_t lineLow = 0;
    // What its row reads into it: a number, or the row of the session's table
    // that the command row names (CommandRow::table).
    std::uint32_t value = 0;
    std::uint16_t lineHigh = 0;
    std::uint8_t row = 0;  // its row in the command table (commands.h)
    bool up = false;       // Key: a release
};
static_assert(sizeof(Command) == 12);

struct SessionError {
    std::uint64_t line = 0;
    std::string message;
};

// Texts, each kept NUL-terminated, in blocks that never move.
class TextStore {
public:
    const char* add(std::string_view text);

private:
    std::vector<std::unique_ptr<char[]>> blocks_;
    std::size_t used_ = 0;
    std::size_t capacity_ = 0;
};

struct ParsedSession {
    std::deque<Command> commands;
    std::optional<SessionError> error;  // set when a line is malformed; commands then is empty

    // A command's row of the table its command row names: a key message (or
    // the press or release of a key code without one), an answer, a file name.
    KeyMessage keyMessage(const Command& command) const;
    const Answer& answer(const Command& command) const;
    std::span<const ArgPattern> arguments(const Answer& answer) const;  // one per argument
    std::string_view fileName(const Command& command) const;
    std::string_view typedText(const Command& command) const;

    std::deque<KeyMessage> keyMessages;
    std::deque<Answer> answers;  // never moved, so the host keeps their addresses
    std::vector<ArgPattern> patterns;
    std::deque<std::string_view> fileNames;   // whole, though a word may hold a NUL byte
    std::deque<std::string_view> typedTexts;  // the same
    TextStore texts;
};

// Reads and checks a whole session; lines are numbered from 1.
ParsedSession parseSession(std::string_view text);

// Carries out one command of `session`. The answers it sets are the
// session's own: it outlives them (until the host's reset). Returns what went
// wrong, or an empty text; `exitCode`, when given, gets the exit code that
// ends the run for it.
std::string execute(const ParsedSession& session, const Command& command, int* exitCode = nullptr);

// Reads one session line and carries it out, in a session of such lines
// that lives as long as the process. Returns what is wrong with the line or
// what went wrong running it, or an empty text.
std::string runLine(std::string_view line);

}  // namespace sim

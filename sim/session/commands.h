// The session's commands, one row each: the word a line begins with, its
// arguments and what it does as the README gives them, how the rest of the
// line is read and how the command is carried out. The parser, the executor,
// the session fuzzer and the README's table of commands all go by it; a new
// command is a row here and its functions in commands.cpp.
#pragma once

#include "sim/host/exit_codes.h"
#include "sim/session/session.h"
#include "sim/trace/codec.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace sim {

// Which of the session's tables a command's value is a row of.
enum class CommandTable : std::uint8_t { None, KeyMessages, Answers, FileNames, TypedTexts };

struct CommandRow {
    std::string_view name;
    std::string_view arguments;  // what follows the name, as the README writes it
    std::string_view effect;     // as the README says it
    // Reads the line's tokens, the name first, into `command` and the
    // session's tables. Returns what is wrong with the line, or an empty text.
    std::string (*read)(std::span<const codec::Token> tokens, Command& command,
                        ParsedSession& session);
    // Carries the command out. Returns what went wrong, or an empty text.
    std::string (*run)(const ParsedSession& session, const Command& command);
    // For the session fuzzer: the rule that a command `read` took breaks,
    // or nullptr. Null for a command whose reading leaves nothing to check.
    const char* (*broken)(const ParsedSession& session, const Command& command);
    CommandTable table = CommandTable::None;
    bool last = false;                  // only comments may follow it
    int failureExit = EXIT_RUN_FAILED;  // the exit code of a run that `run` failed
    // Carried out before the system's first load; it must be the first
    // command.
    bool beforeLoad = false;
};

std::span<const CommandRow> commandTable();

const CommandRow& commandRow(const Command& command);

// The command the line's tokens (at least one) give, read by its row into
// `command` and the session's tables. Returns what is wrong with the line, or
// an empty text.
std::string readCommand(std::span<const codec::Token> tokens, Command& command,
                        ParsedSession& session);

}  // namespace sim

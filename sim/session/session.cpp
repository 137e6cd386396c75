// The session file: its lines, the tables that hold what a command needs
// beyond one number, and each command carried out on the host. How each
// command is read and what it does is its row of the command table.
#include "sim/session/session.h"

#include "sim/session/commands.h"
#include "sim/trace/codec.h"
#include "sim/trace/trace.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <span>
#include <string>

namespace sim {
namespace {

using codec::Token;
using Tokens = std::vector<Token>;

constexpr std::size_t TEXT_BLOCK_BYTES = 64u << 10;

// The most tokens a line may hold: answer, the native, every argument, '='
// and a coordinate's three floats. Reading stops past them, so that no line
// costs more than its own size.
constexpr std::size_t MOST_TOKENS = 2 + native::MAX_PARAMETERS + 1 + 3;

// Reads line `number`: its command, if it has one, goes into the session.
// Returns what is wrong with the line, or an empty text.
std::string readLine(ParsedSession& session, Tokens& tokens, std::string_view line,
                     std::uint64_t number) {
    tokens.clear();
    codec::Tokenizer splitter(line, true);
    for (Token token; splitter.next(token);) {
        if (tokens.size() == MOST_TOKENS) {
            return "more than " + std::to_string(MOST_TOKENS) +
                   " tokens on the line; no command takes as many";
        }
        tokens.push_back(token);
    }
    if (!splitter.error().empty()) return splitter.error();
    if (tokens.empty()) return {};
    Command command;
    command.setLine(number);
    std::string error = readCommand(tokens, command, session);
    if (error.empty()) session.commands.push_back(command);
    return error;
}

}  // namespace

const char* TextStore::add(std::string_view text) {
    const std::size_t size = text.size() + 1;
    if (capacity_ - used_ < size) {
        capacity_ = std::max(size, TEXT_BLOCK_BYTES);
        blocks_.push_back(std::make_unique<char[]>(capacity_));
        used_ = 0;
    }
    char* copy = blocks_.back().get() + used_;
    std::memcpy(copy, text.data(), text.size());
    copy[text.size()] = '\0';
    used_ += size;
    return copy;
}

KeyMessage ParsedSession::keyMessage(const Command& command) const {
    if (commandRow(command).table == CommandTable::KeyMessages) return keyMessages[command.value];
    KeyMessage message;
    message.key = command.value;
    message.repeats = 1;
    message.wasDownBefore = command.up ? 1 : 0;
    message.isUpNow = command.up ? 1 : 0;
    return message;
}

const Answer& ParsedSession::answer(const Command& command) const { return answers[command.value]; }

std::span<const ArgPattern> ParsedSession::arguments(const Answer& answer) const {
    return std::span(patterns).subspan(answer.firstPattern, answer.patternCount);
}

std::string_view ParsedSession::fileName(const Command& command) const {
    return fileNames[command.value];
}

std::string_view ParsedSession::typedText(const Command& command) const {
    return typedTexts[command.value];
}

ParsedSession parseSession(std::string_view text) {
    ParsedSession session;
    Tokens tokens;
    std::uint64_t number = 0;
    const CommandRow* last = nullptr;  // a command only comments may follow
    std::uint64_t lastLine = 0;
    while (!text.empty() || number == 0) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++number;
        const std::size_t before = session.commands.size();
        std::string error = readLine(session, tokens, line, number);
        const bool added = session.commands.size() > before;
        if (error.empty() && added && last != nullptr) {
            error = "only comments may follow " + std::string(last->name) + " (line " +
                    std::to_string(lastLine) + ")";
        }
        if (!error.empty()) {
            ParsedSession failed;
            failed.error = SessionError{number, std::move(error)};
            return failed;
        }
        if (added && commandRow(session.commands.back()).last) {
            last = &commandRow(session.commands.back());
            lastLine = number;
        }
    }
    return session;
}

std::string execute(const ParsedSession& session, const Command& command, int* exitCode) {
    std::string error = commandRow(command).run(session, command);
    if (exitCode != nullptr) *exitCode = commandRow(command).failureExit;
    if (error.empty()) {
        error = traceError();
        if (exitCode != nullptr) *exitCode = EXIT_RUN_FAILED;
    }
    return error;
}

std::string runLine(std::string_view line) {
    // What the answers point to stays; each command is dropped once run.
    static ParsedSession lines;
    static Tokens tokens;
    lines.commands.clear();
    if (std::string error = readLine(lines, tokens, line, 1); !error.empty()) return error;
    return lines.commands.empty() ? std::string() : execute(lines, lines.commands.front());
}

}  // namespace sim

// Session files of any content, through the stand-in's parser. A session
// either parses whole, its commands in line order, each well formed by its
// row of the command table and nothing after a command that ends the
// session, or it names one malformed line and keeps no command.
#include "targets.h"

#include "sim/session/commands.h"
#include "sim/session/session.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace {

std::size_t tableSize(const sim::ParsedSession& session, sim::CommandTable table) {
    switch (table) {
        case sim::CommandTable::None: break;
        case sim::CommandTable::KeyMessages: return session.keyMessages.size();
        case sim::CommandTable::Answers: return session.answers.size();
        case sim::CommandTable::FileNames: return session.fileNames.size();
        case sim::CommandTable::TypedTexts: return session.typedTexts.size();
    }
    return 0;
}

}  // namespace

int fuzzSession(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const sim::ParsedSession session = sim::parseSession(text);
    const auto lines = static_cast<std::uint64_t>(std::count(text.begin(), text.end(), '\n')) + 1;

    if (session.error) {
        fuzzCheck(session.commands.empty(), "a malformed session keeps no command");
        fuzzCheck(session.error->line >= 1 && session.error->line <= lines,
                  "the malformed line is one of the session's");
        fuzzCheck(!session.error->message.empty(), "the error says what is wrong");
        return 0;
    }
    std::uint64_t previousLine = 0;
    bool ended = false;
    for (const sim::Command& command : session.commands) {
        fuzzCheck(command.row < sim::commandTable().size(), "a command is a row of the table");
        const sim::CommandRow& row = sim::commandRow(command);
        fuzzCheck(command.line() > previousLine && command.line() <= lines,
                  "commands come in line order, one per line");
        previousLine = command.line();
        fuzzCheck(!ended, "nothing follows a command that ends the session");
        ended = row.last;
        if (row.table != sim::CommandTable::None) {
            fuzzCheck(command.value < tableSize(session, row.table),
                      "a command's value is a row of its table");
        }
        if (row.broken != nullptr) {
            const char* rule = row.broken(session, command);
            fuzzCheck(rule == nullptr, rule);
        }
    }
    return 0;
}

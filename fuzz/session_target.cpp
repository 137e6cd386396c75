// Session files of any content, through the stand-in's parser. A session
// either parses whole, its commands in line order, each well formed for its
// kind and nothing after unload, or it names one malformed line and keeps
// no command.
#include "targets.h"

#include "sim/session/session.h"
#include "sim/trace/native_lookup.h"

#include <algorithm>
#include <string_view>

int fuzzSession(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const sim::ParsedSession session = sim::parseSession(text);
    const long lines = std::count(text.begin(), text.end(), '\n') + 1;

    if (session.error) {
        fuzzCheck(session.commands.empty(), "a malformed session keeps no command");
        fuzzCheck(session.error->line >= 1 && session.error->line <= lines,
                  "the malformed line is one of the session's");
        fuzzCheck(!session.error->message.empty(), "the error says what is wrong");
        return 0;
    }
    int previousLine = 0;
    bool unloaded = false;
    for (const sim::Command& command : session.commands) {
        using Kind = sim::Command::Kind;
        fuzzCheck(command.line > previousLine && command.line <= lines,
                  "commands come in line order, one per line");
        previousLine = command.line;
        fuzzCheck(!unloaded, "nothing follows unload");
        switch (command.kind) {
            case Kind::Unload: unloaded = true; break;
            case Kind::Frame: fuzzCheck(command.value >= 1, "a frame count is at least 1"); break;
            case Kind::KeyMessage:
            case Kind::Key: break;
            case Kind::Answer:
            case Kind::Pulse: {
                const sim::Answer& answer = session.answer(command);
                const native::Signature* native = sim::findNative(answer.hash);
                fuzzCheck(native != nullptr, "an answer is for a known native");
                fuzzCheck(session.arguments(answer).size() == native->parameterCount,
                          "an answer has one pattern per argument");
                fuzzCheck(answer.result == native->result && native->result != native::Kind::None,
                          "an answer's result has the native's result kind");
                break;
            }
            case Kind::Snapshot: {
                const std::string_view file = session.fileName(command);
                fuzzCheck(file.size() > 4 && file.ends_with(".png") &&
                              file.find_first_of("/\\") == std::string_view::npos,
                          "a snapshot names a .png file without a folder");
                break;
            }
            case Kind::Model:
                fuzzCheck(command.value < sim::MODEL_WORDS.size(),
                          "the game model is off, on, human or animal");
                break;
            case Kind::Wait:
            case Kind::Clock:
            case Kind::Reload: break;
        }
    }
    return 0;
}

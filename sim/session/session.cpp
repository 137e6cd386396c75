// The session file: its commands, the numbers and texts they take, and the
// tables that hold what a command needs beyond one number; and each command
// carried out on the host.
//
// Every check happens here, so that a session that parses can only fail
// while running through the plug-in, never through a bad command.
#include "sim/session/session.h"

#include "sim/host/host.h"
#include "sim/model/model.h"
#include "sim/trace/codec.h"
#include "sim/trace/trace.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <limits>
#include <span>

namespace sim {
namespace {

using codec::Token;
using Tokens = std::vector<Token>;

constexpr std::size_t TEXT_BLOCK_BYTES = 64u << 10;

// A message shows at most this much of a word, however long the line.
constexpr std::size_t SHOWN_BYTES = 60;

// The most tokens a line may hold: answer, the native, every argument, '='
// and a coordinate's three floats. Reading stops past them, so that no line
// costs more than its own size.
constexpr std::size_t MOST_TOKENS = 2 + native::MAX_PARAMETERS + 1 + 3;

// A word as a message shows it, between `mark`s: each byte outside printable
// ASCII as \xNN, and a word longer than SHOWN_BYTES cut there, with an
// ellipsis and its whole length.
std::string shown(std::string_view word, std::string_view mark = "") {
    std::string text(mark);
    for (const char c : word.substr(0, SHOWN_BYTES)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F) {
            text += c;
            continue;
        }
        constexpr char HEX[] = "0123456789ABCDEF";
        text += "\\x";
        text += HEX[byte >> 4];
        text += HEX[byte & 0xF];
    }
    if (word.size() <= SHOWN_BYTES) return text.append(mark);
    return text.append("...").append(mark).append(" (" + std::to_string(word.size()) + " bytes)");
}

std::string quote(const Token& token) { return token.quoted ? "a text" : shown(token.raw, "'"); }

bool isWord(const Token& token, std::string_view word) {
    return !token.quoted && token.raw == word;
}

std::optional<codec::Integer> readInteger(const Token& token) {
    return token.quoted ? std::nullopt : codec::readInteger(token.raw);
}

// A count, a time or a code: 0 to 2^32-1.
std::optional<std::uint32_t> readUnsigned32(const Token& token) {
    const auto value = readInteger(token);
    if (!value || (value->negative && value->magnitude != 0) ||
        value->magnitude > std::numeric_limits<std::uint32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(value->magnitude);
}

std::optional<std::uint32_t> readInt32Bits(const Token& token) {
    return token.quoted ? std::nullopt : codec::readInt32Bits(token.raw);
}

std::optional<float> readFloat(const Token& token) {
    return token.quoted ? std::nullopt : codec::readFloat(token.raw);
}

bool isNull(const Token& token) { return isWord(token, codec::NULL_WORD); }

const char* kindName(native::Kind kind) {
    switch (kind) {
        case native::Kind::Float: return "a float";
        case native::Kind::Text: return "a text or null";
        default: return "an integer";
    }
}

std::uint32_t nextRow(std::size_t size) { return static_cast<std::uint32_t>(size); }

std::string parseAnswer(const Tokens& tokens, Command& command, ParsedSession& session) {
    const std::string name(tokens[0].raw);
    if (tokens.size() < 2) {
        return name + " needs a native's name or hash";
    }
    // A native by its hash or by its name.
    const auto hash = readInteger(tokens[1]);
    const bool named = !hash && !tokens[1].quoted;
    if (!hash && !named) {
        return name + ": " + quote(tokens[1]) + " is not a native's name or hash";
    }
    if (hash && hash->negative) {
        return name + ": " + quote(tokens[1]) + " is not a hash";
    }
    const native::Signature* native =
        named ? findNative(tokens[1].raw) : findNative(hash->magnitude);
    if (native == nullptr) {
        return name + ": unknown native " + shown(tokens[1].raw);
    }
    Answer answer;
    answer.hash = native->hash;
    const std::string label =
        name + " " + shown(tokens[1].raw) + (named ? "" : " (" + std::string(native->name) + ")");

    std::size_t equals = 2;
    while (equals < tokens.size() && !isWord(tokens[equals], "=")) {
        ++equals;
    }
    if (equals == tokens.size()) {
        return label + ": '=' and a result are missing";
    }
    const std::size_t expected = native->parameterCount;
    if (equals - 2 != expected) {
        return label + " takes " + std::to_string(expected) + " arguments, got " +
               std::to_string(equals - 2);
    }
    answer.firstPattern = nextRow(session.patterns.size());
    answer.patternCount = static_cast<std::uint8_t>(expected);
    for (std::size_t index = 0; index < expected; ++index) {
        const Token& token = tokens[2 + index];
        const native::Kind kind = native->parameters[index].kind;
        ArgPattern pattern;
        const auto wrong = [&] {
            return label + ": argument " + std::to_string(index + 1) + " must be " +
                   kindName(kind) + ", got " + quote(token);
        };
        if (isWord(token, "*")) {
            pattern.kind = ArgPattern::Kind::Any;
        } else if (kind != native::Kind::Float && kind != native::Kind::Text) {
            const auto bits = readInt32Bits(token);
            if (!bits) return wrong();
            pattern.kind = ArgPattern::Kind::Bits;
            pattern.bits = *bits;
        } else if (kind == native::Kind::Float) {
            const auto value = readFloat(token);
            if (!value) return wrong();
            pattern.kind = ArgPattern::Kind::Bits;
            pattern.bits = std::bit_cast<std::uint32_t>(*value);
        } else if (token.quoted) {
            pattern.kind = ArgPattern::Kind::Text;
            pattern.text = session.texts.add(codec::decodeText(token.raw));
        } else if (isNull(token)) {
            pattern.kind = ArgPattern::Kind::Null;
        } else {
            return wrong();
        }
        session.patterns.push_back(pattern);
    }

    const std::span<const Token> result(tokens.begin() + static_cast<std::ptrdiff_t>(equals) + 1,
                                        tokens.end());
    answer.result = native->result;
    switch (native->result) {
        case native::Kind::None: return label + ": the native has no result to answer";
        case native::Kind::Integer:
        case native::Kind::Boolean:
        case native::Kind::Handle: {
            const auto bits = result.size() == 1 ? readInt32Bits(result[0]) : std::nullopt;
            if (!bits) return label + ": the result must be one integer";
            answer.bits[0] = *bits;
            break;
        }
        case native::Kind::Float: {
            const auto value = result.size() == 1 ? readFloat(result[0]) : std::nullopt;
            if (!value) return label + ": the result must be one float";
            answer.bits[0] = std::bit_cast<std::uint32_t>(*value);
            break;
        }
        case native::Kind::Coordinate:
            if (result.size() != 3) return label + ": the result must be three floats x y z";
            for (std::size_t axis = 0; axis < 3; ++axis) {
                const auto value = readFloat(result[axis]);
                if (!value) return label + ": the result must be three floats x y z";
                answer.bits[axis] = std::bit_cast<std::uint32_t>(*value);
            }
            break;
        case native::Kind::Text:
            if (result.size() != 1 || (!result[0].quoted && !isNull(result[0]))) {
                return label + ": the result must be one quoted text or null";
            }
            if (result[0].quoted) answer.text = session.texts.add(codec::decodeText(result[0].raw));
            break;
    }
    command.value = nextRow(session.answers.size());
    session.answers.push_back(answer);
    return {};
}

std::string parseKeyMessage(const Tokens& tokens, Command& command, ParsedSession& session) {
    if (tokens.size() != 8) {
        return "keymsg takes 7 numbers: VK REPEATS SCAN EXTENDED ALT WASDOWN ISUP";
    }
    const auto key = readUnsigned32(tokens[1]);
    const auto repeats = readUnsigned32(tokens[2]);
    const auto scan = readUnsigned32(tokens[3]);
    if (!key) return "keymsg: the key code must be 0 to 4294967295, got " + quote(tokens[1]);
    if (!repeats || *repeats > 0xFFFF) {
        return "keymsg: the repeat count must be 0 to 65535, got " + quote(tokens[2]);
    }
    if (!scan || *scan > 0xFF) {
        return "keymsg: the scan code must be 0 to 255, got " + quote(tokens[3]);
    }
    KeyMessage message;
    int* flags[] = {&message.isExtended, &message.isWithAlt, &message.wasDownBefore,
                    &message.isUpNow};
    for (std::size_t index = 0; index < 4; ++index) {
        const auto bits = readInt32Bits(tokens[4 + index]);
        if (!bits) return "keymsg: " + quote(tokens[4 + index]) + " is not a 32-bit integer";
        *flags[index] = static_cast<int>(*bits);
    }
    message.key = *key;
    message.repeats = static_cast<std::uint16_t>(*repeats);
    message.scanCode = static_cast<std::uint8_t>(*scan);
    command.value = nextRow(session.keyMessages.size());
    session.keyMessages.push_back(message);
    return {};
}

std::string parseCommand(const Tokens& tokens, Command& command, ParsedSession& session) {
    using Kind = Command::Kind;
    const Token& head = tokens[0];
    if (head.quoted) {
        return "a line must begin with a command, not a text";
    }
    const std::string_view name = head.raw;
    const std::size_t arguments = tokens.size() - 1;
    auto takesNone = [&](Kind kind) -> std::string {
        command.kind = kind;
        return arguments == 0 ? std::string() : std::string(name) + " takes no arguments";
    };

    if (name == "frame") {
        command.kind = Kind::Frame;
        command.value = 1;
        if (arguments > 1) return "frame takes at most one count";
        if (arguments == 1) {
            const auto count = readUnsigned32(tokens[1]);
            if (!count || *count == 0) {
                return "frame: the count must be 1 to 4294967295, got " + quote(tokens[1]);
            }
            command.value = *count;
        }
        return {};
    }
    if (name == "wait" || name == "clock") {
        command.kind = name == "wait" ? Kind::Wait : Kind::Clock;
        const std::string label(name);
        if (arguments != 1) return label + " takes one number";
        const auto value = readUnsigned32(tokens[1]);
        if (!value) return label + ": the time must be 0 to 4294967295, got " + quote(tokens[1]);
        command.value = *value;
        return {};
    }
    if (name == "key") {
        command.kind = Kind::Key;
        if (arguments != 2) return "key takes a key code and down or up";
        const auto key = readUnsigned32(tokens[1]);
        if (!key) return "key: the key code must be 0 to 4294967295, got " + quote(tokens[1]);
        const bool down = isWord(tokens[2], "down");
        const bool up = isWord(tokens[2], "up");
        if (!down && !up) return "key: expected down or up, got " + quote(tokens[2]);
        command.value = *key;
        command.up = up;
        return {};
    }
    if (name == "keymsg") {
        command.kind = Kind::KeyMessage;
        return parseKeyMessage(tokens, command, session);
    }
    if (name == "answer" || name == "pulse") {
        command.kind = name == "answer" ? Kind::Answer : Kind::Pulse;
        return parseAnswer(tokens, command, session);
    }
    if (name == "model") {
        command.kind = Kind::Model;
        for (std::uint32_t value = 0; value < MODEL_WORDS.size(); ++value) {
            if (arguments == 1 && isWord(tokens[1], MODEL_WORDS[value])) {
                command.value = value;
                return {};
            }
        }
        return "model takes on, off, human or animal";
    }
    if (name == "reload") return takesNone(Kind::Reload);
    if (name == "unload") return takesNone(Kind::Unload);
    if (name == "snapshot") {
        command.kind = Kind::Snapshot;
        if (arguments != 1) return "snapshot takes one file name";
        const std::string file =
            tokens[1].quoted ? codec::decodeText(tokens[1].raw) : std::string(tokens[1].raw);
        if (file.size() <= 4 || !file.ends_with(".png") ||
            file.find_first_of("/\\") != std::string::npos) {
            return "snapshot: expected a file name ending in .png without a folder, got " +
                   quote(tokens[1]);
        }
        command.value = nextRow(session.fileNames.size());
        session.fileNames.emplace_back(session.texts.add(file), file.size());
        return {};
    }
    return "unknown command " + quote(head);
}

// Reads line `number`: its command, if it has one, goes into the session.
// Returns what is wrong with the line, or an empty text.
std::string readLine(ParsedSession& session, Tokens& tokens, std::string_view line, int number) {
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
    command.line = number;
    std::string error = parseCommand(tokens, command, session);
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
    if (command.kind == Command::Kind::KeyMessage) return keyMessages[command.value];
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

ParsedSession parseSession(std::string_view text) {
    ParsedSession session;
    Tokens tokens;
    int number = 0;
    int unloadLine = 0;
    while (!text.empty() || number == 0) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++number;
        const std::size_t before = session.commands.size();
        std::string error = readLine(session, tokens, line, number);
        const bool added = session.commands.size() > before;
        if (error.empty() && added && unloadLine != 0) {
            error = "only comments may follow unload (line " + std::to_string(unloadLine) + ")";
        }
        if (!error.empty()) {
            ParsedSession failed;
            failed.error = SessionError{number, std::move(error)};
            return failed;
        }
        if (added && session.commands.back().kind == Command::Kind::Unload) unloadLine = number;
    }
    return session;
}

std::string execute(const ParsedSession& session, const Command& command) {
    using Kind = Command::Kind;
    std::string error;
    switch (command.kind) {
        case Kind::Frame: runFrames(command.value); break;
        case Kind::Wait: setTickClock(tickClock() + command.value); break;
        case Kind::Clock: setTickClock(command.value); break;
        case Kind::Key:
        case Kind::KeyMessage: deliverKey(session.keyMessage(command)); break;
        case Kind::Answer:
        case Kind::Pulse:
            setAnswer(session, session.answer(command), command.kind == Kind::Pulse);
            break;
        case Kind::Reload: error = reload(); break;
        case Kind::Unload: error = unload(); break;
        case Kind::Snapshot: error = takeSnapshot(session.fileName(command)); break;
        case Kind::Model:
            model::setEnabled(command.value != MODEL_OFF);
            if (command.value == MODEL_HUMAN) model::setCharacter(model::Character::Human);
            if (command.value == MODEL_ANIMAL) model::setCharacter(model::Character::Animal);
            break;
    }
    if (error.empty()) error = traceError();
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

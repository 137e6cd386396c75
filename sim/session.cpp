// The session file: tokens, numbers, texts and the commands made of them.
//
// Every check happens here, so that a session that parses can only fail
// while running through the plug-in, never through a bad command.
#include "session.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace sim {
namespace {

struct Token {
    std::string text;
    bool quoted = false;
};

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

int hexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Splits a line into words and quoted texts; a # outside a text ends it.
std::string tokenize(std::string_view line, std::vector<Token>& tokens) {
    std::size_t at = 0;
    while (at < line.size()) {
        if (isBlank(line[at])) {
            ++at;
            continue;
        }
        if (line[at] == '#') {
            break;
        }
        Token token;
        if (line[at] == '"') {
            token.quoted = true;
            ++at;
            bool closed = false;
            while (at < line.size()) {
                const char c = line[at++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                if (c != '\\') {
                    token.text += c;
                    continue;
                }
                if (at >= line.size()) {
                    break;
                }
                const char escape = line[at++];
                if (escape == '"' || escape == '\\') {
                    token.text += escape;
                } else if (escape == 'n') {
                    token.text += '\n';
                } else if (escape == 'x') {
                    const int high = at < line.size() ? hexDigitValue(line[at]) : -1;
                    const int low = at + 1 < line.size() ? hexDigitValue(line[at + 1]) : -1;
                    if (high < 0 || low < 0) {
                        return "\\x in a text needs exactly two hexadecimal digits";
                    }
                    if (high == 0 && low == 0) {
                        return "a text cannot hold \\x00";
                    }
                    token.text += static_cast<char>(high * 16 + low);
                    at += 2;
                } else {
                    return std::string("unknown escape \\") + escape + " in a text";
                }
            }
            if (!closed) {
                return "a text is not closed with \"";
            }
            if (at < line.size() && !isBlank(line[at]) && line[at] != '#') {
                return "a text must be followed by a blank";
            }
        } else {
            while (at < line.size() && !isBlank(line[at]) && line[at] != '#') {
                if (line[at] == '"') {
                    return "a quote inside a word";
                }
                token.text += line[at++];
            }
        }
        tokens.push_back(std::move(token));
    }
    return {};
}

std::string quote(const Token& token) {
    return token.quoted ? "a text" : "'" + token.text + "'";
}

// A decimal number with an optional minus sign, or 0x and hexadecimal digits.
struct Integer {
    bool negative = false;
    std::uint64_t magnitude = 0;
};

std::optional<Integer> readInteger(const Token& token) {
    if (token.quoted) {
        return std::nullopt;
    }
    std::string_view text = token.text;
    Integer value;
    int base = 10;
    if (text.starts_with("0x")) {
        base = 16;
        text.remove_prefix(2);
    } else if (text.starts_with('-')) {
        value.negative = true;
        text.remove_prefix(1);
    }
    if (text.empty()) {
        return std::nullopt;
    }
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), value.magnitude, base);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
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

// An integer, handle or boolean, signed or unsigned: its 32-bit pattern.
std::optional<std::uint32_t> readInt32Bits(const Token& token) {
    const auto value = readInteger(token);
    if (!value) {
        return std::nullopt;
    }
    if (value->negative) {
        if (value->magnitude > 0x80000000ULL) {
            return std::nullopt;
        }
        return static_cast<std::uint32_t>(0 - value->magnitude);
    }
    if (value->magnitude > std::numeric_limits<std::uint32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(value->magnitude);
}

// A float in decimal: optional minus, digits, optional fraction and exponent.
std::optional<float> readFloat(const Token& token) {
    if (token.quoted) {
        return std::nullopt;
    }
    const std::string& text = token.text;
    std::size_t at = text.starts_with('-') ? 1 : 0;
    auto digits = [&] {
        const std::size_t start = at;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
        return at > start;
    };
    if (!digits()) return std::nullopt;
    if (at < text.size() && text[at] == '.') {
        ++at;
        if (!digits()) return std::nullopt;
    }
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
        if (!digits()) return std::nullopt;
    }
    if (at != text.size()) return std::nullopt;
    float value = 0.0f;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

bool isNull(const Token& token) { return !token.quoted && token.text == "null"; }

const char* typeName(char type) {
    switch (type) {
        case ARG_INT: return "an integer";
        case ARG_FLOAT: return "a float";
        default: return "a text or null";
    }
}

std::string parseAnswer(const std::vector<Token>& tokens, Command& command) {
    const std::string& name = tokens[0].text;
    if (tokens.size() < 2) {
        return name + " needs a native's hash";
    }
    const auto hash = readInteger(tokens[1]);
    if (!hash || hash->negative) {
        return name + ": " + quote(tokens[1]) + " is not a hash";
    }
    const NativeInfo* native = findNative(hash->magnitude);
    if (native == nullptr) {
        return name + ": unknown native " + tokens[1].text;
    }
    command.hash = hash->magnitude;
    const std::string label = name + " " + tokens[1].text + " (" + native->name + ")";

    std::size_t equals = 2;
    while (equals < tokens.size() && (tokens[equals].quoted || tokens[equals].text != "=")) {
        ++equals;
    }
    if (equals == tokens.size()) {
        return label + ": '=' and a result are missing";
    }
    const std::size_t expected = std::strlen(native->arguments);
    if (equals - 2 != expected) {
        return label + " takes " + std::to_string(expected) + " arguments, got " +
               std::to_string(equals - 2);
    }
    for (std::size_t index = 0; index < expected; ++index) {
        const Token& token = tokens[2 + index];
        const char type = native->arguments[index];
        ArgPattern pattern;
        if (!token.quoted && token.text == "*") {
            pattern.kind = ArgPattern::Kind::Any;
        } else if (type == ARG_INT) {
            const auto bits = readInt32Bits(token);
            if (!bits) {
                return label + ": argument " + std::to_string(index + 1) + " must be " +
                       typeName(type) + ", got " + quote(token);
            }
            pattern.kind = ArgPattern::Kind::Bits;
            pattern.bits = *bits;
        } else if (type == ARG_FLOAT) {
            const auto value = readFloat(token);
            if (!value) {
                return label + ": argument " + std::to_string(index + 1) + " must be " +
                       typeName(type) + ", got " + quote(token);
            }
            pattern.kind = ArgPattern::Kind::Bits;
            pattern.bits = std::bit_cast<std::uint32_t>(*value);
        } else if (token.quoted) {
            pattern.kind = ArgPattern::Kind::Text;
            pattern.text = token.text;
        } else if (isNull(token)) {
            pattern.kind = ArgPattern::Kind::Null;
        } else {
            return label + ": argument " + std::to_string(index + 1) + " must be " +
                   typeName(type) + ", got " + quote(token);
        }
        command.arguments.push_back(std::move(pattern));
    }

    const std::vector<Token> result(tokens.begin() + static_cast<std::ptrdiff_t>(equals) + 1,
                                    tokens.end());
    AnswerResult& out = command.result;
    out.type = native->result;
    switch (native->result) {
        case ResultType::None:
            return label + ": the native has no result to answer";
        case ResultType::Int: {
            const auto bits = result.size() == 1 ? readInt32Bits(result[0]) : std::nullopt;
            if (!bits) return label + ": the result must be one integer";
            out.bits = *bits;
            break;
        }
        case ResultType::Float: {
            const auto value = result.size() == 1 ? readFloat(result[0]) : std::nullopt;
            if (!value) return label + ": the result must be one float";
            out.bits = std::bit_cast<std::uint32_t>(*value);
            break;
        }
        case ResultType::Coordinate:
            if (result.size() != 3) return label + ": the result must be three floats x y z";
            for (std::size_t axis = 0; axis < 3; ++axis) {
                const auto value = readFloat(result[axis]);
                if (!value) return label + ": the result must be three floats x y z";
                out.coordinate[axis] = *value;
            }
            break;
        case ResultType::Text:
            if (result.size() != 1 || (!result[0].quoted && !isNull(result[0]))) {
                return label + ": the result must be one quoted text or null";
            }
            if (result[0].quoted) out.text = result[0].text;
            break;
    }
    return {};
}

std::string parseKeyMessage(const std::vector<Token>& tokens, Command& command) {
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
    int* flags[] = {&command.isExtended, &command.isWithAlt, &command.wasDownBefore,
                    &command.isUpNow};
    for (std::size_t index = 0; index < 4; ++index) {
        const auto bits = readInt32Bits(tokens[4 + index]);
        if (!bits) return "keymsg: " + quote(tokens[4 + index]) + " is not a 32-bit integer";
        *flags[index] = static_cast<int>(*bits);
    }
    command.key = *key;
    command.repeats = static_cast<std::uint16_t>(*repeats);
    command.scanCode = static_cast<std::uint8_t>(*scan);
    return {};
}

std::string parseCommand(const std::vector<Token>& tokens, Command& command) {
    using Kind = Command::Kind;
    const Token& head = tokens[0];
    if (head.quoted) {
        return "a line must begin with a command, not a text";
    }
    const std::string& name = head.text;
    const std::size_t arguments = tokens.size() - 1;
    auto takesNone = [&](Kind kind) -> std::string {
        command.kind = kind;
        return arguments == 0 ? std::string() : name + " takes no arguments";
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
        if (arguments != 1) return name + " takes one number";
        const auto value = readUnsigned32(tokens[1]);
        if (!value) return name + ": the time must be 0 to 4294967295, got " + quote(tokens[1]);
        command.value = *value;
        return {};
    }
    if (name == "key") {
        command.kind = Kind::Key;
        if (arguments != 2) return "key takes a key code and down or up";
        const auto key = readUnsigned32(tokens[1]);
        if (!key) return "key: the key code must be 0 to 4294967295, got " + quote(tokens[1]);
        const bool down = !tokens[2].quoted && tokens[2].text == "down";
        const bool up = !tokens[2].quoted && tokens[2].text == "up";
        if (!down && !up) return "key: expected down or up, got " + quote(tokens[2]);
        command.key = *key;
        command.repeats = 1;
        command.wasDownBefore = up ? 1 : 0;
        command.isUpNow = up ? 1 : 0;
        return {};
    }
    if (name == "keymsg") {
        command.kind = Kind::KeyMessage;
        return parseKeyMessage(tokens, command);
    }
    if (name == "answer" || name == "pulse") {
        command.kind = name == "answer" ? Kind::Answer : Kind::Pulse;
        return parseAnswer(tokens, command);
    }
    if (name == "model") {
        command.kind = Kind::Model;
        const bool on = arguments == 1 && !tokens[1].quoted && tokens[1].text == "on";
        const bool off = arguments == 1 && !tokens[1].quoted && tokens[1].text == "off";
        if (!on && !off) return "model takes on or off";
        command.value = on ? 1 : 0;
        return {};
    }
    if (name == "reload") return takesNone(Kind::Reload);
    if (name == "unload") return takesNone(Kind::Unload);
    if (name == "snapshot") {
        command.kind = Kind::Snapshot;
        if (arguments != 1) return "snapshot takes one file name";
        const std::string& file = tokens[1].text;
        if (file.size() <= 4 || !file.ends_with(".png") ||
            file.find_first_of("/\\") != std::string::npos) {
            return "snapshot: expected a file name ending in .png without a folder, got " +
                   quote(tokens[1]);
        }
        command.fileName = file;
        return {};
    }
    return "unknown command " + quote(head);
}

}  // namespace

ParsedLine parseLine(std::string_view line, int number) {
    ParsedLine parsed;
    std::vector<Token> tokens;
    parsed.error = tokenize(line, tokens);
    if (!parsed.error.empty() || tokens.empty()) {
        return parsed;
    }
    Command command;
    command.line = number;
    parsed.error = parseCommand(tokens, command);
    if (parsed.error.empty()) {
        parsed.command = std::move(command);
    }
    return parsed;
}

ParsedSession parseSession(std::string_view text) {
    ParsedSession session;
    int number = 0;
    int unloadLine = 0;
    while (!text.empty() || number == 0) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++number;
        ParsedLine parsed = parseLine(line, number);
        if (parsed.error.empty() && parsed.command && unloadLine != 0) {
            parsed.error = "only comments may follow unload (line " + std::to_string(unloadLine) + ")";
        }
        if (!parsed.error.empty()) {
            session.commands.clear();
            session.error = SessionError{number, std::move(parsed.error)};
            return session;
        }
        if (parsed.command) {
            if (parsed.command->kind == Command::Kind::Unload) {
                unloadLine = number;
            }
            session.commands.push_back(std::move(*parsed.command));
        }
    }
    return session;
}

}  // namespace sim

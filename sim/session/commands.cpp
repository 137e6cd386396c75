// Every command of a session: how its line is read, what it does, and the
// table that names them. Every check of a line happens here, so that a
// session that parses can only fail while running through the plug-in,
// never through a bad command.
#include "sim/session/commands.h"

#include "sim/host/host.h"
#include "sim/model/model.h"
#include "sim/platform/loader.h"
#include "sim/trace/codec.h"
#include "sim/trace/native_lookup.h"

#include <array>
#include <bit>
#include <cstddef>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace sim {
namespace {

using codec::Token;
using Tokens = std::span<const Token>;

// Names a token for an error message. A quoted token appears only as "a text", so its contents,
// which are still encoded in raw, stay out of the message.
std::string quote(const Token& token) {
    return token.quoted ? "a text" : codec::shownWord(token.raw, "'");
}

// Quotes decide the meaning before the letters do: a bare * in an answer is the wildcard, while
// "*" in quotes is a text to match, and a quoted "=" does not end the arguments.
bool isWord(const Token& token, std::string_view word) {
    return !token.quoted && token.raw == word;
}

// Gives sign and magnitude apart, with no range check, so each caller has to apply its own limits.
// A quoted number counts as a text and yields nothing.
std::optional<codec::Integer> readInteger(const Token& token) {
    return token.quoted ? std::nullopt : codec::readInteger(token.raw);
}

// A count, a time or a code: 0 to 2^32-1.
std::optional<std::uint32_t> readUnsigned32(const Token& token) {
    const auto value = readInteger(token);
    // A minus sign is tolerated on zero alone. The upper limit has to be tested before the cast
    // below, which would otherwise turn 4294967296 into 0.
    if (!value || (value->negative && value->magnitude != 0) ||
        value->magnitude > std::numeric_limits<std::uint32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(value->magnitude);
}

// The result is a bit pattern rather than a number: callers store it as it is or cast it to int,
// so the sign lives in the top bit.
std::optional<std::uint32_t> readInt32Bits(const Token& token) {
    return token.quoted ? std::nullopt : codec::readInt32Bits(token.raw);
}

std::optional<float> readFloat(const Token& token) {
    return token.quoted ? std::nullopt : codec::readFloat(token.raw);
}

// Tells a null from a text that happens to have the same letters: only the bare word counts.
bool isNull(const Token& token) { return isWord(token, codec::NULL_WORD); }

// Words the "must be" part of readAnswer's argument errors. The default matches the branch there
// that reads each kind other than Float and Text as a 32-bit integer, so a kind given its own
// syntax needs a case in both places.
const char* kindName(native::Kind kind) {
    switch (kind) {
        case native::Kind::Float: return "a float";
        case native::Kind::Text: return "a text or null";
        default: return "an integer";
    }
}

// The index the next element will get, to be taken before the push_back; taken afterwards it would
// point one past the new element.
std::uint32_t nextRow(std::size_t size) { return static_cast<std::uint32_t>(size); }

// ---- How a line is read -----------------------------------------------------

std::string takesNone(Tokens tokens, Command&, ParsedSession&) {
    // tokens[0] is the command word itself, so a size of 1 means no arguments. As with the other
    // readers, an empty string means success and anything else is the error to show.
    return tokens.size() == 1 ? std::string() : std::string(tokens[0].raw) + " takes no arguments";
}

std::string readFrame(Tokens tokens, Command& command, ParsedSession&) {
    // Set first, so that a bare "frame" runs one frame; a count given on the line replaces it
    // below.
    command.value = 1;
    if (tokens.size() > 2) return "frame takes at most one count";
    if (tokens.size() == 2) {
        const auto count = readUnsigned32(tokens[1]);
        // Zero is refused here although readUnsigned32 lets it through, which keeps the rule that
        // brokenFrame checks.
        if (!count || *count == 0) {
            return "frame: the count must be 1 to 4294967295, got " + quote(tokens[1]);
        }
        command.value = *count;
    }
    return {};
}

// wait and clock: one time.
std::string readTime(Tokens tokens, Command& command, ParsedSession&) {
    const std::string label(tokens[0].raw);
    // The label comes from the line because two rows of the table share this reader. It only
    // stores the number: runWait adds it to the clock, runClock makes it the clock.
    if (tokens.size() != 2) return label + " takes one number";
    const auto value = readUnsigned32(tokens[1]);
    if (!value) return label + ": the time must be 0 to 4294967295, got " + quote(tokens[1]);
    command.value = *value;
    return {};
}

// The key code goes straight into the command's value and the direction into its up flag, with no
// row in session.keyMessages. At run time session.keyMessage(command) gives runKey its message for
// this form and for keymsg alike.
std::string readKey(Tokens tokens, Command& command, ParsedSession&) {
    if (tokens.size() != 3) return "key takes a key code and down or up";
    const auto key = readUnsigned32(tokens[1]);
    if (!key) return "key: the key code must be 0 to 4294967295, got " + quote(tokens[1]);
    const bool down = isWord(tokens[2], "down");
    const bool up = isWord(tokens[2], "up");
    // Both words are tested by name, so a misspelt state is an error instead of passing for the
    // other one.
    if (!down && !up) return "key: expected down or up, got " + quote(tokens[2]);
    command.value = *key;
    command.up = up;
    return {};
}

// Reads a message with its seven arguments spelled out. The message is stored only after all of
// them have passed, so a bad line adds nothing to session.keyMessages.
std::string readKeyMessage(Tokens tokens, Command& command, ParsedSession& session) {
    if (tokens.size() != 8) {
        return "keymsg takes 7 numbers: VK REPEATS SCAN EXTENDED ALT WASDOWN ISUP";
    }
    const auto key = readUnsigned32(tokens[1]);
    const auto repeats = readUnsigned32(tokens[2]);
    const auto scan = readUnsigned32(tokens[3]);
    if (!key) return "keymsg: the key code must be 0 to 4294967295, got " + quote(tokens[1]);
    // The limits here and for the scan code are those of the 16-bit and 8-bit casts further down.
    // Without them a repeat count of 65536 would be stored as 0.
    if (!repeats || *repeats > 0xFFFF) {
        return "keymsg: the repeat count must be 0 to 65535, got " + quote(tokens[2]);
    }
    if (!scan || *scan > 0xFF) {
        return "keymsg: the scan code must be 0 to 255, got " + quote(tokens[3]);
    }
    KeyMessage message;
    // The order must follow the words EXTENDED ALT WASDOWN ISUP on the line: entry 0 takes
    // tokens[4], entry 3 takes tokens[7]. The flags are whole 32-bit integers and are kept as
    // written, not reduced to 0 or 1.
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
    // The command holds only the row of its message, so the index is taken before the message is
    // added.
    command.value = nextRow(session.keyMessages.size());
    session.keyMessages.push_back(message);
    return {};
}

// Reads both answer and pulse, which differ only when run. It finds the native, then the '=', then
// checks the arguments against the native's parameters and the result against its result kind.
// Patterns and texts enter the session as they are read, the answer itself only at the end, so an
// error on the way can leave rows that no answer refers to.
std::string readAnswer(Tokens tokens, Command& command, ParsedSession& session) {
    const std::string name(tokens[0].raw);
    if (tokens.size() < 2) {
        return name + " needs a native's name or hash";
    }
    // A native by its hash or by its name.
    const auto hash = readInteger(tokens[1]);
    // The integer reading comes first, so a bare word that reads as a number is taken as a hash
    // and never looked up as a name. A quoted token is neither and fails just below.
    const bool named = !hash && !tokens[1].quoted;
    if (!hash && !named) {
        return name + ": " + quote(tokens[1]) + " is not a native's name or hash";
    }
    // The lookup uses the magnitude alone, so without this test a negative number would find the
    // native of its positive twin.
    if (hash && hash->negative) {
        return name + ": " + quote(tokens[1]) + " is not a hash";
    }
    const native::Signature* native =
        named ? findNative(tokens[1].raw) : findNative(hash->magnitude);
    if (native == nullptr) {
        return name + ": unknown native " + codec::shownWord(tokens[1].raw);
    }
    Answer answer;
    answer.hash = native->hash;
    // For a native given by hash, the later errors add its name in brackets, so that the reader of
    // the message need not look the number up.
    const std::string label = name + " " + codec::shownWord(tokens[1].raw) +
                              (named ? "" : " (" + std::string(native->name) + ")");

    // Arguments start at index 2, after the command and the native. In "answer N 5 * = 1" the loop
    // stops at index 4, which makes 4 - 2 = 2 arguments and leaves the result from index 5 on.
    std::size_t equals = 2;
    while (equals < tokens.size() && !isWord(tokens[equals], "=")) {
        ++equals;
    }
    if (equals == tokens.size()) {
        return label + ": '=' and a result are missing";
    }
    // The count must match before the loop below runs: it indexes both the tokens and
    // native->parameters by this number, and would otherwise read past the '=' or the parameters.
    const std::size_t expected = native->parameterCount;
    if (equals - 2 != expected) {
        return label + " takes " + std::to_string(expected) + " arguments, got " +
               std::to_string(equals - 2);
    }
    // Taken before the first pattern is pushed. The answer's patterns then lie side by side from
    // this row on, so nothing else may be added to session.patterns until the loop ends. A native
    // without parameters gets a count of 0.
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
        // Tested before the kind, so the wildcard fits a parameter of whatever kind.
        if (isWord(token, "*")) {
            pattern.kind = ArgPattern::Kind::Any;
        } else if (kind != native::Kind::Float && kind != native::Kind::Text) {
            // Handles, booleans and the other kinds that are neither Float nor Text share the
            // integer form.
            const auto bits = readInt32Bits(token);
            if (!bits) return wrong();
            pattern.kind = ArgPattern::Kind::Bits;
            pattern.bits = *bits;
        } else if (kind == native::Kind::Float) {
            const auto value = readFloat(token);
            if (!value) return wrong();
            pattern.kind = ArgPattern::Kind::Bits;
            // A float shares Kind::Bits with the integers, as its bit pattern: 1.0 is stored as
            // 0x3F800000. The pattern itself does not record which of the two it came from.
            pattern.bits = std::bit_cast<std::uint32_t>(*value);
        } else if (token.quoted) {
            pattern.kind = ArgPattern::Kind::Text;
            // The raw token is still encoded, so it is decoded first; the session's text table
            // holds the decoded text and the pattern keeps what add returns.
            pattern.text = session.texts.add(codec::decodeText(token.raw));
        } else if (isNull(token)) {
            // Null has a pattern kind of its own, which keeps it apart from an empty quoted text.
            pattern.kind = ArgPattern::Kind::Null;
        } else {
            return wrong();
        }
        session.patterns.push_back(pattern);
    }

    // Empty when the '=' ends the line, so each case below that reads a result checks the size
    // before it touches an element.
    const Tokens result = tokens.subspan(equals + 1);
    answer.result = native->result;
    switch (native->result) {
        // Such a native cannot be answered at all, whatever follows the '='. brokenAnswer holds
        // the same rule for commands already read.
        case native::Kind::None: return label + ": the native has no result to answer";
        case native::Kind::Integer:
        case native::Kind::Boolean:
        case native::Kind::Handle: {
            // One integer form serves three result kinds, and only the first of the answer's bits
            // is set; answer.result tells them apart.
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
            // The only result that takes three tokens; x, y and z go to bits 0, 1 and 2 in that
            // order, each as a float's bit pattern.
            if (result.size() != 3) return label + ": the result must be three floats x y z";
            for (std::size_t axis = 0; axis < 3; ++axis) {
                const auto value = readFloat(result[axis]);
                if (!value) return label + ": the result must be three floats x y z";
                answer.bits[axis] = std::bit_cast<std::uint32_t>(*value);
            }
            break;
        case native::Kind::Text:
            // A bare word other than null is refused, so a text whose quotes were forgotten is
            // reported instead of being guessed at.
            if (result.size() != 1 || (!result[0].quoted && !isNull(result[0]))) {
                return label + ": the result must be one quoted text or null";
            }
            // For null, answer.text is left as a new Answer has it.
            if (result[0].quoted) answer.text = session.texts.add(codec::decodeText(result[0].raw));
            break;
    }
    // The answer is added last, when its patterns and result are complete, and the command keeps
    // its row.
    command.value = nextRow(session.answers.size());
    session.answers.push_back(answer);
    return {};
}

// `model WORD`: off, on, or on with a character of that kind. The command's
// value is the word's place here.
constexpr std::array<std::string_view, 4> MODEL_WORDS = {"off", "on", "human", "animal"};
// These are positions in MODEL_WORDS and must move with it. The word "on", at position 1, has no
// constant because runModel does nothing for it beyond switching the model on.
constexpr std::uint32_t MODEL_OFF = 0, MODEL_HUMAN = 2, MODEL_ANIMAL = 3;

std::string readModel(Tokens tokens, Command& command, ParsedSession&) {
    for (std::uint32_t value = 0; value < MODEL_WORDS.size(); ++value) {
        // The token count is tested inside the loop, so a missing or surplus word matches nothing
        // and ends in the same error as an unknown one.
        if (tokens.size() == 2 && isWord(tokens[1], MODEL_WORDS[value])) {
            command.value = value;
            return {};
        }
    }
    return "model takes on, off, human or animal";
}

// `safezone SIZE`: the game's safe-zone setting, from its smallest zone to
// the whole screen. The command's value is the float's bits.
bool isSafeZoneSize(float size) {
    // Both ends are included. A NaN fails both comparisons and is refused with the sizes out of
    // range.
    return size >= model::SMALLEST_SAFE_ZONE_SIZE && size <= model::WHOLE_SCREEN_SAFE_ZONE_SIZE;
}

std::string readSafeZone(Tokens tokens, Command& command, ParsedSession&) {
    const auto size = tokens.size() == 2 ? readFloat(tokens[1]) : std::nullopt;
    // The limits in this message are written out and do not follow the model's constants, so a
    // change of those must be made here and in brokenSafeZone too.
    if (!size || !isSafeZoneSize(*size)) return "safezone takes a size from 0.9 to 1.0";
    command.value = std::bit_cast<std::uint32_t>(*size);
    return {};
}

// `screen WxH`: the screen the game draws on, each side 1 to 65535 pixels.
// The command's value is the width in its high half, the height in its low.
std::optional<std::uint32_t> readSide(std::string_view text) {
    const auto side = codec::readInteger(text);
    // The limit of 0xFFFF lets each side fit the 16 bits that readScreen gives it; a larger height
    // would spill into the width.
    if (!side || side->negative || side->magnitude == 0 || side->magnitude > 0xFFFF) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(side->magnitude);
}

std::string readScreen(Tokens tokens, Command& command, ParsedSession&) {
    // A wrong count or a quoted size becomes an empty view, which has no 'x' and so reaches the
    // one error below.
    const std::string_view size = tokens.size() == 2 && !tokens[1].quoted ? tokens[1].raw : "";
    const std::size_t by = size.find('x');
    // The test for npos has to come first. Height is read only once width is there, so by + 1 is
    // used only when an 'x' was found, and the single test of height covers both sides.
    const auto width = by == std::string_view::npos ? std::nullopt : readSide(size.substr(0, by));
    const auto height = width ? readSide(size.substr(by + 1)) : std::nullopt;
    if (!height) return "screen takes a size WxH, each side 1 to 65535";
    // For 1920x1080 this is 0x0780 in the high half and 0x0438 in the low, 0x07800438 together.
    command.value = *width << 16 | *height;
    return {};
}

// A NUL would end the name where the file system reads it.
bool isSnapshotFile(std::string_view file) {
    // The size test demands at least one character before the extension, so ".png" alone fails;
    // the extension must be in lower case. The length 3 is given because the searched characters
    // include a NUL, where a view made from the bare literal would stop.
    return file.size() > 4 && file.ends_with(".png") &&
           file.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

// A name or a file's text in the session's table of them, which the
// command's value indexes.
void keepFileName(Command& command, ParsedSession& session, const std::string& text) {
    // The row is taken before the entry is added. The length is stored with the text, so a NUL
    // inside it does not cut it short.
    command.value = nextRow(session.fileNames.size());
    session.fileNames.emplace_back(session.texts.add(text), text.size());
}

std::string readSnapshot(Tokens tokens, Command& command, ParsedSession& session) {
    if (tokens.size() != 2) return "snapshot takes one file name";
    // The name may be bare or quoted. A quoted one is decoded before the check, so that the check
    // sees the characters the file name will really have.
    const std::string file =
        tokens[1].quoted ? codec::decodeText(tokens[1].raw) : std::string(tokens[1].raw);
    if (!isSnapshotFile(file)) {
        return "snapshot: expected a file name ending in .png without a folder or a NUL byte, "
               "got " +
               quote(tokens[1]);
    }
    keepFileName(command, session, file);
    return {};
}

// Texts to type have their own table, typedTexts, apart from the file names. An empty quoted text
// is accepted.
std::string readType(Tokens tokens, Command& command, ParsedSession& session) {
    if (tokens.size() != 2 || !tokens[1].quoted) return "type takes one quoted text";
    const std::string text = codec::decodeText(tokens[1].raw);
    command.value = nextRow(session.typedTexts.size());
    session.typedTexts.emplace_back(session.texts.add(text), text.size());
    return {};
}

std::string readSettings(Tokens tokens, Command& command, ParsedSession& session) {
    // Relies on session.commands holding the commands of the earlier lines, and not yet this one,
    // when a line is read.
    if (!session.commands.empty()) return "settings must come before every other command";
    if (tokens.size() != 2 || !tokens[1].quoted) return "settings takes one quoted text";
    // What is kept here is the settings text itself, not a name; it only shares the fileNames
    // table. It may be empty.
    keepFileName(command, session, codec::decodeText(tokens[1].raw));
    return {};
}

// Unlike snapshot, this takes the name only in quotes and allows folders in it; an empty name is
// the one it refuses.
std::string readHold(Tokens tokens, Command& command, ParsedSession& session) {
    if (tokens.size() != 2 || !tokens[1].quoted) return "hold takes one quoted file name";
    const std::string file = codec::decodeText(tokens[1].raw);
    if (file.empty()) return "hold: the file name is empty";
    keepFileName(command, session, file);
    return {};
}

// ---- What a command does --------------------------------------------------

std::string runFrame(const ParsedSession&, const Command& command) {
    // The runners follow the readers' convention: an empty string is success, other text is the
    // error.
    runFrames(command.value);
    return {};
}

std::string runWait(const ParsedSession&, const Command& command) {
    // Moves the clock on from where it stands, while runClock replaces it outright.
    setTickClock(tickClock() + command.value);
    return {};
}

std::string runClock(const ParsedSession&, const Command& command) {
    setTickClock(command.value);
    return {};
}

// Serves key and keymsg: session.keyMessage resolves the command to a full message in either case.
std::string runKey(const ParsedSession& session, const Command& command) {
    deliverKey(session.keyMessage(command));
    return {};
}

std::string runAnswer(const ParsedSession& session, const Command& command) {
    // The last argument is the whole difference between the two commands: false lets the answer
    // stand from now on, true, in runPulse, limits it to the next frame.
    setAnswer(session, session.answer(command), false);
    return {};
}

std::string runPulse(const ParsedSession& session, const Command& command) {
    setAnswer(session, session.answer(command), true);
    return {};
}

std::string runReload(const ParsedSession&, const Command&) { return reload(); }

std::string runUnload(const ParsedSession&, const Command&) { return unload(); }

std::string runSnapshot(const ParsedSession& session, const Command& command) {
    return takeSnapshot(session.fileName(command));
}

// Shared by type and cancel, which each put their own name in front.
constexpr const char* NO_KEYBOARD =
    "no on-screen keyboard is open (the game model opens one when the plug-in displays it)";

std::string runType(const ParsedSession& session, const Command& command) {
    // The model reports by its return value whether a keyboard was there to finish; false becomes
    // the error, and the command's row names EXIT_NO_KEYBOARD for it.
    return model::finishKeyboard(session.typedText(command)) ? std::string()
                                                             : std::string("type: ") + NO_KEYBOARD;
}

std::string runCancel(const ParsedSession&, const Command&) {
    return model::cancelKeyboard() ? std::string() : std::string("cancel: ") + NO_KEYBOARD;
}

std::string runModel(const ParsedSession&, const Command& command) {
    // Every word but "off" switches the model on, so "human" and "animal" need no "on" before
    // them. "on" and "off" leave the character as it was.
    model::setEnabled(command.value != MODEL_OFF);
    if (command.value == MODEL_HUMAN) model::setCharacter(model::Character::Human);
    if (command.value == MODEL_ANIMAL) model::setCharacter(model::Character::Animal);
    return {};
}

std::string runSafeZone(const ParsedSession&, const Command& command) {
    model::setSafeZoneSize(std::bit_cast<float>(command.value));
    return {};
}

std::string runScreen(const ParsedSession&, const Command& command) {
    // Undoes readScreen's packing: 0x07800438 gives 0x0780 = 1920 for the width and 0x0438 = 1080
    // for the height.
    model::setScreenSize(static_cast<int>(command.value >> 16),
                         static_cast<int>(command.value & 0xFFFF));
    return {};
}

std::string runSettings(const ParsedSession& session, const Command& command) {
    // The "file name" of this command is the settings text that readSettings stored.
    return loader::answerSettingsFile(std::string(session.fileName(command)));
}

std::string runHold(const ParsedSession& session, const Command& command) {
    return loader::holdForReading(std::string(session.fileName(command)));
}

// ---- What the fuzzer checks of a command read -----------------------------

const char* brokenFrame(const ParsedSession&, const Command& command) {
    // In these checks a null pointer means the rule holds; otherwise the text returned states the
    // rule that was broken.
    return command.value >= 1 ? nullptr : "a frame count is at least 1";
}

// Looks the native up afresh by the stored hash and compares the answer with its signature. The
// null test must stay first, since the later checks read the signature.
const char* brokenAnswer(const ParsedSession& session, const Command& command) {
    const Answer& answer = session.answer(command);
    const native::Signature* native = findNative(answer.hash);
    if (native == nullptr) return "an answer is for a known native";
    if (session.arguments(answer).size() != native->parameterCount) {
        return "an answer has one pattern per argument";
    }
    // None needs a test of its own: an answer of kind None for a native without a result would
    // pass the comparison.
    if (answer.result != native->result || native->result == native::Kind::None) {
        return "an answer's result has the native's result kind";
    }
    return nullptr;
}

const char* brokenSnapshot(const ParsedSession& session, const Command& command) {
    // Uses the reader's own test, so the two cannot drift apart.
    return isSnapshotFile(session.fileName(command))
               ? nullptr
               : "a snapshot names a .png file without a folder or a NUL byte";
}

const char* brokenHold(const ParsedSession& session, const Command& command) {
    return session.fileName(command).empty() ? "a held file has a name" : nullptr;
}

const char* brokenModel(const ParsedSession&, const Command& command) {
    // The value must be an index into MODEL_WORDS, as readModel stores it.
    return command.value < MODEL_WORDS.size() ? nullptr
                                              : "the game model is off, on, human or animal";
}

const char* brokenSafeZone(const ParsedSession&, const Command& command) {
    return isSafeZoneSize(std::bit_cast<float>(command.value)) ? nullptr
                                                               : "a safe-zone size is 0.9 to 1.0";
}

const char* brokenScreen(const ParsedSession&, const Command& command) {
    // Only zero needs testing, since a 16-bit half cannot exceed 65535.
    return (command.value >> 16) != 0 && (command.value & 0xFFFF) != 0
               ? nullptr
               : "a screen's sides are 1 to 65535";
}

// ---- The table ------------------------------------------------------------

using enum CommandTable;

// A command stores the index of its row here, and readCommand matches names exactly, taking the
// first that fits, so names must be unique. After the reader and runner comes the check, or
// nullptr, and then the session table the command's value indexes. That entry must name the table
// the reader really adds to; key leaves it out because its value is the key code itself. Fields
// left off at the end of a row take their defaults.
constexpr CommandRow COMMANDS[] = {
    {"frame", "[N]", "run N frames (default 1)", readFrame, runFrame, brokenFrame},
    {"wait", "MS", "advance the tick clock by MS milliseconds", readTime, runWait, nullptr},
    {"clock", "T", "set the tick clock to T (it starts at 1000000)", readTime, runClock, nullptr},
    {"key", "VK STATE", "a key press (STATE `down`) or release (`up`) message", readKey, runKey,
     nullptr},
    {"keymsg", "VK REPEATS SCAN EXTENDED ALT WASDOWN ISUP", "a message with all seven arguments",
     readKeyMessage, runKey, nullptr, KeyMessages},
    {"answer", "NATIVE ARG... = RESULT",
     "from now on, that native with those arguments (`*` for any) answers RESULT", readAnswer,
     runAnswer, brokenAnswer, Answers},
    {"pulse", "NATIVE ARG... = RESULT", "the same as `answer`, for the next frame only", readAnswer,
     runPulse, brokenAnswer, Answers},
    {"reload", "", "unload the system and load it afresh", takesNone, runReload, nullptr},
    {"unload", "", "unload the system for good; only comments may follow", takesNone, runUnload,
     nullptr, None, true},
    {"snapshot", "FILE.png", "draw the last frame into the `--snapshots` folder", readSnapshot,
     runSnapshot, brokenSnapshot, FileNames},
    {"model", "WORD",
     "`on`: the small game model answers from now on (see below; `--model` starts the session "
     "with it on); `off`: no longer; `animal` / `human`: the model's character is an animal / a "
     "human (a human to start with), and the model answers",
     readModel, runModel, brokenModel},
    {"safezone", "SIZE",
     "the game's safe-zone setting the model answers, 0.9 (the smallest zone) to 1.0 (the whole "
     "screen, the game's default)",
     readSafeZone, runSafeZone, brokenSafeZone},
    {"screen", "WxH",
     "the screen the game model answers for from now on, its aspect ratio and the texts' widths "
     "(the pictures keep `--size`, which it starts as; the window records its size so)",
     readScreen, runScreen, brokenScreen},
    {"type", "TEXT",
     "the open on-screen keyboard's text becomes TEXT (a quoted text, cut to the length the "
     "keyboard takes), and the keyboard is done: its next update answers 1 and its result is "
     "TEXT",
     readType, runType, nullptr, TypedTexts, false, EXIT_NO_KEYBOARD},
    {"cancel", "", "the open on-screen keyboard is cancelled: its next update answers 2", takesNone,
     runCancel, nullptr, None, false, EXIT_NO_KEYBOARD},
    {"hold", "\"FILE\"",
     "from now on the host keeps FILE open, sharing it for reading alone, as another program "
     "that has it open would: the system's reads of it go on, its writes of it fail",
     readHold, runHold, brokenHold, FileNames},
    {"settings", "\"TEXT\"",
     "first of all, before the system is loaded: the stand-in answers the system's reads and "
     "writes of ./Korvandel.ini from TEXT, in memory, and leaves the file alone (korvandel-sim "
     "only); a window's recording begins with the file the run read",
     readSettings, runSettings, nullptr, FileNames, false, EXIT_RUN_FAILED, true},
};

}  // namespace

std::span<const CommandRow> commandTable() { return COMMANDS; }

// Holds only for a command whose row readCommand has set; the index is not checked here.
const CommandRow& commandRow(const Command& command) { return COMMANDS[command.row]; }

// Finds the row for the first word and hands the whole line to its reader, whose error it returns
// unchanged. The caller must pass at least one token, and the command is not added to
// session.commands here.
std::string readCommand(Tokens tokens, Command& command, ParsedSession& session) {
    const Token& head = tokens[0];
    // Needed because the loop compares raw text only, so a quoted command name could otherwise
    // match a row.
    if (head.quoted) {
        return "a line must begin with a command, not a text";
    }
    for (std::size_t row = 0; row < std::size(COMMANDS); ++row) {
        if (head.raw == COMMANDS[row].name) {
            // Stored in 8 bits, so the table can hold at most 256 rows. It is set before the
            // reader runs and stays set even when the reader fails.
            command.row = static_cast<std::uint8_t>(row);
            return COMMANDS[row].read(tokens, command, session);
        }
    }
    return "unknown command " + quote(head);
}

}  // namespace sim

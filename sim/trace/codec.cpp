// Writing and reading the stand-in host's texts.
#include "sim/trace/codec.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace sim::codec {
namespace {

constexpr std::size_t FIRST_CAPACITY = 256;

// A carriage return counts as a blank, so a line that ended in CR LF and was split at the LF
// leaves no stray byte in its last token.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Returns -1 for a character that is no hexadecimal digit. Both letter cases are read, though the
// writers here put out upper case.
int hexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The bytes that a text writes as they are; NUL, which ends it, is not one.
constexpr auto PLAIN_BYTES = [] {
    // Bytes from 0x7F up stay false, so each byte of a non-ASCII character goes out as an escape.
    std::array<bool, 256> plain{};
    for (int byte = 0x20; byte < 0x7F; ++byte) plain[byte] = byte != '"' && byte != '\\';
    return plain;
}();

// The cast matters where char is signed: a byte of 0x80 or more would otherwise give a negative
// index.
bool isPlain(char c) { return PLAIN_BYTES[static_cast<unsigned char>(c)]; }

}  // namespace

// ---- Writing --------------------------------------------------------------

void LineBuffer::grow(std::size_t more) {
    // Doubling needs a start other than zero, or the loop would not end. With 250 of 256
    // characters used and 24 more wanted, the capacity becomes 512. Growing moves the storage, so
    // a pointer from an earlier `room` is stale afterwards.
    std::size_t capacity = capacity_ == 0 ? FIRST_CAPACITY : capacity_;
    while (capacity - size_ < more) capacity *= 2;
    std::unique_ptr<char[]> data(new char[capacity]);
    // An empty buffer may have no storage yet, and memcpy must not be given a null pointer.
    if (size_ > 0) std::memcpy(data.get(), data_.get(), size_);
    data_ = std::move(data);
    capacity_ = capacity;
}

void LineBuffer::dropFront(std::size_t count) {
    if (count >= size_) {
        size_ = 0;
        return;
    }
    // The two ranges can overlap, which memcpy does not allow.
    std::memmove(data_.get(), data_.get() + count, size_ - count);
    size_ -= count;
}

// Fills the digits from the last place backwards, lowest four bits first, so leading zeros come by
// themselves: 0x2A ends in 2A after fourteen zeros. Writes 18 characters and no NUL.
char* putHex64(char* at, std::uint64_t value) {
    at[0] = '0';
    at[1] = 'x';
    for (std::size_t digit = 0; digit < detail::HEX64_DIGITS; ++digit) {
        at[2 + detail::HEX64_DIGITS - 1 - digit] = detail::HEX_DIGITS[(value >> (4 * digit)) & 0xF];
    }
    return at + 2 + detail::HEX64_DIGITS;
}

// The longest result, -2147483648, has 11 characters, so the conversion cannot run out of
// NUMBER_ROOM and its error code is not looked at.
char* putLargeInt(char* at, std::int32_t value) {
    return std::to_chars(at, at + NUMBER_ROOM, value).ptr;
}

void writeHex64(LineBuffer& out, std::uint64_t value) {
    out.commit(putHex64(out.room(NUMBER_ROOM), value));
}

// The limit counts bytes of the word, not characters shown: 60 escaped bytes give 240 characters.
// A word of 61 bytes shows its first 60, then the ellipsis, the mark and (61 bytes).
std::string shownWord(std::string_view word, std::string_view mark) {
    std::string text(mark);
    for (const char c : word.substr(0, SHOWN_BYTES)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F) {
            text += c;
            continue;
        }
        text += "\\x";
        text += detail::HEX_DIGITS[byte >> 4];
        text += detail::HEX_DIGITS[byte & 0xF];
    }
    if (word.size() <= SHOWN_BYTES) return text.append(mark);
    return text.append("...").append(mark).append(" (" + std::to_string(word.size()) + " bytes)");
}

std::string hex64Text(std::uint64_t value) {
    char text[NUMBER_ROOM];
    // Builds the string from a begin and an end pointer, as `putHex64` writes no NUL.
    return std::string(text, putHex64(text, value));
}

void writeInt(LineBuffer& out, std::int32_t value) {
    out.commit(putInt(out.room(NUMBER_ROOM), value));
}

void writeUnsigned(LineBuffer& out, std::uint64_t value) {
    char* at = out.room(NUMBER_ROOM);
    out.commit(std::to_chars(at, at + NUMBER_ROOM, value).ptr);
}

void writeFloat(LineBuffer& out, float value) {
    char* at = out.room(NUMBER_ROOM);
    out.commit(std::to_chars(at, at + NUMBER_ROOM, value).ptr);
}

// make_unique zeroes the slots, and a size of 0 marks one as empty. The bits alone could not tell,
// since 0.0f has the bits 0 as well.
FloatTexts::FloatTexts() : slots_(std::make_unique<Slot[]>(std::size_t{1} << SLOT_BITS)) {}

// The miss path of `put`. Each float has one possible slot, and a new text replaces whatever was
// there. Slots are matched by bit pattern, so 0 and -0 keep separate texts.
char* FloatTexts::putNew(char* at, float value) {
    static_assert(TEXT_CHARS <= NUMBER_ROOM);
    const auto bits = std::bit_cast<std::uint32_t>(value);
    // The product wraps at 32 bits and its top 10 bits pick one of 1024 slots. `put` computes the
    // same index; the two must change together, or texts stored here would not be found.
    Slot& slot = slots_[(bits * SLOT_HASH_FACTOR) >> (32 - SLOT_BITS)];
    char text[TEXT_CHARS] = {};
    const auto written = std::to_chars(text, text + TEXT_CHARS, value);
    // A text too long for a slot is written and not kept.
    if (written.ec != std::errc()) return std::to_chars(at, at + NUMBER_ROOM, value).ptr;
    // The slot is touched after the conversion has succeeded, so a text that does not fit leaves
    // the earlier entry whole.
    std::memcpy(slot.text, text, TEXT_CHARS);
    slot.bits = bits;
    slot.size = static_cast<std::uint8_t>(written.ptr - text);
    // Copies the full 16 characters whatever the text's length, so the caller needs that much
    // room; the returned end leaves the surplus out.
    std::memcpy(at, slot.text, TEXT_CHARS);
    return at + slot.size;
}

void writeText(LineBuffer& out, const char* text) {
    if (text == nullptr) {
        // Written without quotes, which keeps the null address apart from a text that reads
        // "null".
        out.append(NULL_WORD);
        return;
    }
    // The room for an escape, or for the closing quote.
    constexpr std::size_t ESCAPE_ROOM = 4;
    out.push('"');
    // Each pass copies one run of plain bytes, then handles the byte that stopped it: an escape,
    // or the closing quote at the NUL. For a"b the first pass writes a\" and the second b and the
    // closing quote.
    for (const char* at = text;;) {
        const char* plain = at;
        // Four at a time: each test stops at the NUL before reading past it.
        while (isPlain(at[0]) && isPlain(at[1]) && isPlain(at[2]) && isPlain(at[3])) at += 4;
        while (isPlain(*at)) ++at;
        const auto run = static_cast<std::size_t>(at - plain);
        // The longest escape, \xNN, takes four characters. The pointer is fetched anew in each
        // pass because making room may move the storage.
        char* to = out.room(run + ESCAPE_ROOM);
        std::memcpy(to, plain, run);
        to += run;
        const auto byte = static_cast<unsigned char>(*at++);
        if (byte == '\0') {
            *to++ = '"';
            out.commit(to);
            return;
        }
        *to++ = '\\';
        if (byte == '"' || byte == '\\') {
            *to++ = static_cast<char>(byte);
        } else if (byte == '\n') {
            *to++ = 'n';
        } else {
            *to++ = 'x';
            *to++ = detail::HEX_DIGITS[byte >> 4];
            *to++ = detail::HEX_DIGITS[byte & 0xF];
        }
        out.commit(to);
    }
}

void writeNative(LineBuffer& out, std::uint64_t hash, bool names) {
    // A hash that the table of natives lacks has no prepared text, so it is written in hexadecimal
    // even when names are asked for.
    if (const auto row = nativeRow(hash)) {
        out.commit(putNative(out.room(NATIVE_ROOM), *row, names));
    } else {
        writeHex64(out, hash);
    }
}

// ---- Reading --------------------------------------------------------------

bool Tokenizer::next(Token& token) {
    while (!rest_.empty() && isBlank(rest_.front())) rest_.remove_prefix(1);
    // Leaves `error_` empty, which is how a caller tells the end of the line from a malformed
    // token.
    if (rest_.empty() || (comments_ && rest_.front() == '#')) return false;
    std::size_t at = 0;
    token.quoted = rest_.front() == '"';
    if (!token.quoted) {
        // With comments on, a # ends a word even without a blank before it: a#b gives the token a,
        // and the next call stops at the #.
        while (at < rest_.size() && !isBlank(rest_[at]) && !(comments_ && rest_[at] == '#')) {
            if (rest_[at] == '"') {
                error_ = "a quote inside a word";
                return false;
            }
            ++at;
        }
    } else {
        ++at;
        bool closed = false;
        while (at < rest_.size()) {
            const char c = rest_[at++];
            if (c == '"') {
                closed = true;
                break;
            }
            // The character after a backslash is consumed below, so an escaped quote does not
            // close the text. A backslash that ends the line leaves the text unclosed.
            if (c != '\\') continue;
            if (at >= rest_.size()) break;
            const char escape = rest_[at++];
            if (escape == 'x') {
                const int high = at < rest_.size() ? hexDigitValue(rest_[at]) : -1;
                const int low = at + 1 < rest_.size() ? hexDigitValue(rest_[at + 1]) : -1;
                if (high < 0 || low < 0) {
                    error_ = "\\x in a text needs exactly two hexadecimal digits";
                    return false;
                }
                // A NUL would end the text early once it is kept as a NUL-terminated string.
                if (high == 0 && low == 0) {
                    error_ = "a text cannot hold \\x00";
                    return false;
                }
                at += 2;
            } else if (escape != '"' && escape != '\\' && escape != 'n') {
                error_ = std::string("unknown escape \\") + escape + " in a text";
                return false;
            }
        }
        if (!closed) {
            error_ = "a text is not closed with \"";
            return false;
        }
        if (at < rest_.size() && !isBlank(rest_[at]) && !(comments_ && rest_[at] == '#')) {
            error_ = "a text must be followed by a blank";
            return false;
        }
    }
    // The token is a view into the line, not a copy, so the line's storage must outlive it.
    token.raw = rest_.substr(0, at);
    rest_.remove_prefix(at);
    return true;
}

std::string decodeText(std::string_view raw) {
    std::string text;
    // The token has at least its two quotes, so this cannot go below zero. Escapes make a text
    // shorter, so the reserved size is enough.
    text.reserve(raw.size() - 2);
    for (std::size_t at = 1; at + 1 < raw.size(); ++at) {
        if (raw[at] != '\\') {
            text += raw[at];
            continue;
        }
        const char escape = raw[++at];
        if (escape == 'n') {
            text += '\n';
        } else if (escape == 'x') {
            // Here `at` is on the x. The Tokenizer has checked that two digits follow, so they are
            // read without a bounds test: \x4A gives 4 * 16 + 10 = 74, the letter J.
            text += static_cast<char>(hexDigitValue(raw[at + 1]) * 16 + hexDigitValue(raw[at + 2]));
            at += 2;
        } else {
            text += escape;
        }
    }
    return text;
}

// The minus sign goes with decimal alone: in -0x10 the decimal reading stops at the x, and the
// word is refused for what is left over. A bare 0x or -, or a magnitude beyond 64 bits, is refused
// too.
std::optional<Integer> readInteger(std::string_view word) {
    Integer value;
    int base = 10;
    if (word.starts_with("0x")) {
        base = 16;
        word.remove_prefix(2);
    } else if (word.starts_with('-')) {
        value.negative = true;
        word.remove_prefix(1);
    }
    if (word.empty()) return std::nullopt;
    const auto [end, error] =
        std::from_chars(word.data(), word.data() + word.size(), value.magnitude, base);
    if (error != std::errc() || end != word.data() + word.size()) return std::nullopt;
    return value;
}

// Takes -2147483648 to 4294967295, the signed and unsigned ranges together, so -1 and 4294967295
// give the same bits.
std::optional<std::uint32_t> readInt32Bits(std::string_view word) {
    const auto value = readInteger(word);
    if (!value) return std::nullopt;
    if (value->negative) {
        if (value->magnitude > 0x80000000ULL) return std::nullopt;
        // The subtraction wraps in 64 bits and the low 32 are the two's complement pattern: for
        // -1, 0xFFFFFFFF.
        return static_cast<std::uint32_t>(0 - value->magnitude);
    }
    if (value->magnitude > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
    return static_cast<std::uint32_t>(value->magnitude);
}

// Checks the spelling before converting, because from_chars alone would also take inf, nan, .5 and
// 5. as numbers.
std::optional<float> readFloat(std::string_view word) {
    std::size_t at = word.starts_with('-') ? 1 : 0;
    // Moves the shared position past a run of digits and tells whether there was at least one.
    auto digits = [&] {
        const std::size_t start = at;
        while (at < word.size() && word[at] >= '0' && word[at] <= '9') ++at;
        return at > start;
    };
    if (!digits()) return std::nullopt;
    if (at < word.size() && word[at] == '.') {
        ++at;
        if (!digits()) return std::nullopt;
    }
    if (at < word.size() && (word[at] == 'e' || word[at] == 'E')) {
        ++at;
        if (at < word.size() && (word[at] == '+' || word[at] == '-')) ++at;
        if (!digits()) return std::nullopt;
    }
    if (at != word.size()) return std::nullopt;
    float value = 0.0f;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // A well-formed word can still fail here: 1e99 is out of a float's range.
    if (error != std::errc() || end != word.data() + word.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::optional<double> readNumber(std::string_view word) {
    if (word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X')) {
        const std::string_view digits = word.substr(2);
        // Sixteen digits fill the 64 bits exactly; one more would shift the first out unnoticed.
        if (digits.size() > detail::HEX64_DIGITS) return std::nullopt;
        std::uint64_t value = 0;
        for (char c : digits) {
            const int digit = hexDigitValue(c);
            if (digit < 0) return std::nullopt;
            value = value << 4 | static_cast<std::uint64_t>(digit);
        }
        // A double holds integers exactly up to 2^53; larger values are rounded.
        return static_cast<double>(value);
    }
    double value = 0.0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (word.empty() || error != std::errc() || end != word.data() + word.size())
        return std::nullopt;
    return value;
}

std::optional<std::uint64_t> readHex64(std::string_view word) {
    // The length is tested first, so the two indexed characters exist.
    if (word.size() != 2 + detail::HEX64_DIGITS || word[0] != '0' || word[1] != 'x')
        return std::nullopt;
    std::uint64_t value = 0;
    for (char c : word.substr(2)) {
        const int digit = hexDigitValue(c);
        if (digit < 0) return std::nullopt;
        value = value << 4 | static_cast<std::uint64_t>(digit);
    }
    return value;
}

std::optional<std::uint64_t> readNative(std::string_view word) {
    // A full hash is taken as it stands, even one that the table does not know, so unknown natives
    // written by `writeNative` read back. A name must be in the table.
    if (const auto hash = readHex64(word)) return hash;
    const native::Signature* signature = findNative(word);
    if (signature == nullptr) return std::nullopt;
    return signature->hash;
}

}  // namespace sim::codec

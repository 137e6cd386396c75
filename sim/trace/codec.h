// The stand-in host's one codec for the texts it writes and reads: trace
// lines and session files, their tokens, numbers, quoted texts, null,
// hashes and native names. The trace writer, the session parser, the
// renderer and the tests all go through it, so that what one writes the
// others read back.
//
// Writing appends to a LineBuffer, which keeps its storage: once it has held
// its longest line or block, writing allocates nothing.
#pragma once

#include "sim/trace/native_lookup.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace sim::codec {

// ---- Writing --------------------------------------------------------------

class LineBuffer {
public:
    std::string_view view() const { return {data_.get(), size_}; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    void clear() { size_ = 0; }
    // Drops everything from `size` on.
    void truncate(std::size_t size) { size_ = size < size_ ? size : size_; }
    // Drops the first `count` characters, keeping the rest.
    void dropFront(std::size_t count);

    void push(char c) {
        if (size_ == capacity_) grow(1);
        data_[size_++] = c;
    }
    void append(std::string_view text) {
        char* at = room(text.size());
        if (!text.empty()) std::memcpy(at, text.data(), text.size());
        size_ += text.size();
    }
    // Room for `count` more characters; `commit` then keeps what was written.
    char* room(std::size_t count) {
        if (capacity_ - size_ < count) grow(count);
        return data_.get() + size_;
    }
    void commit(const char* end) { size_ = static_cast<std::size_t>(end - data_.get()); }

private:
    void grow(std::size_t more);

    std::unique_ptr<char[]> data_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

// A word as a message shows it, between `mark`s: each byte outside printable
// ASCII as \xNN, and a word longer than SHOWN_BYTES cut there, with an
// ellipsis and its whole length, so that no message is longer than its own
// few lines however long the word.
inline constexpr std::size_t SHOWN_BYTES = 60;
std::string shownWord(std::string_view word, std::string_view mark = "");

// 0x and 16 upper-case hexadecimal digits.
void writeHex64(LineBuffer& out, std::uint64_t value);
// The same as a text of its own, for messages and tests.
std::string hex64Text(std::uint64_t value);
// Signed and unsigned decimal.
void writeInt(LineBuffer& out, std::int32_t value);
void writeUnsigned(LineBuffer& out, std::uint64_t value);
// The shortest decimal that reads back as the same float, as to_chars writes it.
void writeFloat(LineBuffer& out, float value);

// The same for a writer that has made room with LineBuffer::room: each
// writes at most NUMBER_ROOM characters at `at` and returns their end.
inline constexpr std::size_t NUMBER_ROOM = 24;
char* putHex64(char* at, std::uint64_t value);
char* putLargeInt(char* at, std::int32_t value);  // putInt, below, for any integer

// writeFloat through a cache of the texts written last: a trace writes the
// same few hundred floats over and over, since every frame draws at the
// same places.
class FloatTexts {
public:
    FloatTexts();
    // Runs for every float of a trace, so the cache's hit is inlined.
    char* put(char* at, float value) {
        const auto bits = std::bit_cast<std::uint32_t>(value);
        const Slot& slot = slots_[(bits * SLOT_HASH_FACTOR) >> (32 - SLOT_BITS)];
        if (slot.size == 0 || slot.bits != bits) [[unlikely]]
            return putNew(at, value);
        std::memcpy(at, slot.text, TEXT_CHARS);
        return at + slot.size;
    }

private:
    char* putNew(char* at, float value);

    static constexpr std::uint32_t SLOT_HASH_FACTOR = 0x9E3779B1u;
    static constexpr unsigned SLOT_BITS = 10;
    static constexpr std::size_t TEXT_CHARS =
        16;  // the longest float text to_chars writes, and more

    struct Slot {
        std::uint32_t bits = 0;
        std::uint8_t size = 0;  // 0 for an empty slot
        char text[TEXT_CHARS] = {};
    };
    std::unique_ptr<Slot[]> slots_;
};

// Double-quoted, with \" \\ \n and \xNN for every other byte outside 0x20-0x7E;
// the null address as null.
void writeText(LineBuffer& out, const char* text);
// A native: its name when `names` is set and the table of natives knows the
// hash, otherwise the hash as writeHex64 writes it.
void writeNative(LineBuffer& out, std::uint64_t hash, bool names);

// Room that putNative needs.
inline constexpr std::size_t NATIVE_ROOM = 64;

// nativeRow, putNative and putInt run for every line of a trace, so they
// are inlined, with their tables.
namespace detail {

inline constexpr char HEX_DIGITS[] = "0123456789ABCDEF";
inline constexpr std::size_t HEX64_DIGITS = 16;

inline constexpr std::size_t NATIVE_COUNT = native::NATIVES.size();

// Each native's hash and name as the trace writes them, made once, each in
// a slot of NATIVE_ROOM so that it is copied as one block.
struct NativeText {
    char text[NATIVE_ROOM] = {};
    std::size_t size = 0;
};

inline constexpr auto NATIVE_TEXTS = [] {
    std::array<std::array<NativeText, 2>, NATIVE_COUNT> texts{};
    for (std::size_t row = 0; row < NATIVE_COUNT; ++row) {
        NativeText& hash = texts[row][0];
        hash.text[0] = '0';
        hash.text[1] = 'x';
        for (std::size_t digit = 0; digit < HEX64_DIGITS; ++digit) {
            hash.text[2 + HEX64_DIGITS - 1 - digit] =
                HEX_DIGITS[(native::NATIVES[row].hash >> (4 * digit)) & 0xF];
        }
        hash.size = 2 + HEX64_DIGITS;
        NativeText& name = texts[row][1];
        const std::string_view written = native::NATIVES[row].name;
        if (written.size() > NATIVE_ROOM) throw "a native's name is longer than NATIVE_ROOM";
        for (std::size_t at = 0; at < written.size(); ++at) name.text[at] = written[at];
        name.size = written.size();
    }
    return texts;
}();

// The integers that the trace writes most (colours, controls, counts and
// -1), made once.
inline constexpr int SMALL_INT_FIRST = -1;
inline constexpr int SMALL_INT_LAST = 999;

struct SmallInt {
    char text[4] = {};
    std::uint8_t size = 0;
};

inline constexpr auto SMALL_INTS = [] {
    std::array<SmallInt, SMALL_INT_LAST - SMALL_INT_FIRST + 1> texts{};
    for (int value = SMALL_INT_FIRST; value <= SMALL_INT_LAST; ++value) {
        SmallInt& text = texts[static_cast<std::size_t>(value - SMALL_INT_FIRST)];
        if (value < 0) {
            text.text[text.size++] = '-';
            text.text[text.size++] = '1';
            continue;
        }
        if (value >= 100) text.text[text.size++] = static_cast<char>('0' + value / 100);
        if (value >= 10) text.text[text.size++] = static_cast<char>('0' + value / 10 % 10);
        text.text[text.size++] = static_cast<char>('0' + value % 10);
    }
    return texts;
}();

}  // namespace detail

// The row of native::NATIVES that holds `hash`.
inline std::optional<std::size_t> nativeRow(std::uint64_t hash) {
    const native::Signature* signature = findNative(hash);
    if (signature == nullptr) return std::nullopt;
    return static_cast<std::size_t>(signature - native::NATIVES.data());
}

// writeNative for the native of that row, at `at` with NATIVE_ROOM of room.
inline char* putNative(char* at, std::size_t row, bool names) {
    const detail::NativeText& text = detail::NATIVE_TEXTS[row][names ? 1 : 0];
    std::memcpy(at, text.text, NATIVE_ROOM);
    return at + text.size;
}

// writeInt at `at` with NUMBER_ROOM of room.
inline char* putInt(char* at, std::int32_t value) {
    if (value >= detail::SMALL_INT_FIRST && value <= detail::SMALL_INT_LAST) {
        const detail::SmallInt& text =
            detail::SMALL_INTS[static_cast<std::size_t>(value - detail::SMALL_INT_FIRST)];
        std::memcpy(at, text.text, sizeof text.text);
        return at + text.size;
    }
    return putLargeInt(at, value);
}

// ---- Reading --------------------------------------------------------------

inline constexpr std::string_view NULL_WORD = "null";

struct Token {
    std::string_view raw;  // as written; a text with its quotes and escapes
    bool quoted = false;
};

// Splits a line into tokens: words, and texts in double quotes, separated by
// blanks (space, tab, CR). With comments on, a # outside a text ends the
// line. A text's escapes are checked as it is split.
class Tokenizer {
public:
    Tokenizer(std::string_view line, bool comments) : rest_(line), comments_(comments) {}

    // The next token, or false at the end of the line or on a malformed
    // token, which `error` then describes.
    bool next(Token& token);
    const std::string& error() const { return error_; }
    // What is left of the line after the last token read.
    std::string_view rest() const { return rest_; }

private:
    std::string_view rest_;
    bool comments_;
    std::string error_;
};

// A text token's content with its escapes resolved; only for a token that
// the Tokenizer accepted.
std::string decodeText(std::string_view raw);

// A decimal number with an optional minus sign, or 0x and hexadecimal digits.
struct Integer {
    bool negative = false;
    std::uint64_t magnitude = 0;
};
std::optional<Integer> readInteger(std::string_view word);

// A 32-bit integer, handle or boolean, signed or unsigned: its bit pattern.
std::optional<std::uint32_t> readInt32Bits(std::string_view word);

// A float in decimal: optional minus, digits, optional fraction and
// exponent; finite.
std::optional<float> readFloat(std::string_view word);

// A number as the trace writes one: decimal, or 0x with 1 to 16
// hexadecimal digits.
std::optional<double> readNumber(std::string_view word);

// 0x and exactly 16 hexadecimal digits.
std::optional<std::uint64_t> readHex64(std::string_view word);

// A native as writeNative writes it: its hash or its name.
std::optional<std::uint64_t> readNative(std::string_view word);

}  // namespace sim::codec

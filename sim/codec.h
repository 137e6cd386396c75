// The stand-in host's one codec for the texts it writes and reads: trace
// lines and session files, their tokens, numbers, quoted texts, null,
// hashes and native names. The trace writer, the session parser, the
// renderer and the tests all go through it, so that what one writes the
// others read back.
//
// Writing appends to a LineBuffer, which keeps its storage: once it has held
// its longest line or block, writing allocates nothing.
#pragma once

#include <cstddef>
#include <cstdint>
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
    void append(std::string_view text);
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

// 0x and 16 upper-case hexadecimal digits.
void writeHex64(LineBuffer& out, std::uint64_t value);
// Signed and unsigned decimal.
void writeInt(LineBuffer& out, std::int32_t value);
void writeUnsigned(LineBuffer& out, std::uint64_t value);
// The shortest decimal that reads back as the same float, as to_chars writes it.
void writeFloat(LineBuffer& out, float value);
// Double-quoted, with \" \\ \n and \xNN for every other byte outside 0x20-0x7E;
// the null address as null.
void writeText(LineBuffer& out, const char* text);
// A native: its name when `names` is set and the table of natives knows the
// hash, otherwise the hash as writeHex64 writes it.
void writeNative(LineBuffer& out, std::uint64_t hash, bool names);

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

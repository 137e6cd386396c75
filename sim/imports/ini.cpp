// INI files as Windows reads them for GetPrivateProfileIntA and
// GetPrivateProfileStringA.
//
// The file is UTF-16 when it starts with a UTF-16 byte-order mark (read
// here as UTF-8), otherwise 8-bit text; a UTF-8 byte-order mark is dropped.
// Lines end at LF, CR or both. Lines are "[section]" or "key=value"; there
// are no comments, so a line ";Up=5" names a key ";Up". A section's name
// ends at the last ']' of its line, so "[Controls]]" names "Controls]".
// Names are compared without regard to ASCII case; blanks (space, tab, CR,
// VT, FF and Ctrl-Z) around section names, key names and values are
// dropped, and then each ends at a NUL byte in it, blanks before the NUL
// staying. Only the first section of a name is searched, and its first key
// of a name wins; a line without '=' names a key with an empty value. A
// value in matching single or double quotes loses them, after its NUL.
//
// The number, read from the start of the value as Windows' string-to-integer
// conversion with base 0 reads it (all decisions in profileValueToInt):
//   - an empty value gives the default;
//   - only the value's first 29 characters are read, as GetPrivateProfileIntA
//     fetches it into a buffer of 30;
//   - leading control characters and spaces are skipped, then an optional
//     '+' or '-' sign;
//   - "0x" reads hexadecimal, "0o" octal and "0b" binary digits, anything
//     else decimal;
//   - reading stops at the first character that is not a digit of the base,
//     so trailing text is ignored and a value without digits gives 0;
//   - the number is kept modulo 2^32, and '-' negates it modulo 2^32, so "-1"
//     gives 4294967295 and "4294967297" gives 1.
// A relative file path is taken from the process's working directory.
// Windows reads as many bytes as the file's size gives, so a device such as
// /dev/zero reads as an empty file; a folder cannot be opened as a file. A
// file that cannot be read gives the default, as a missing one does.
#include "sim/imports/ini.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace sim {
namespace {

constexpr std::size_t VALUE_CHARACTERS = 29;
constexpr char CTRL_Z = '\x1A';

bool isIniBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f' || c == CTRL_Z;
}

std::string_view trim(std::string_view text) {
    while (!text.empty() && isIniBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isIniBlank(text.back())) text.remove_suffix(1);
    return text;
}

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// A name or a value as Windows keeps it, blanks dropped: up to a NUL byte.
std::string_view field(std::string_view text) {
    text = trim(text);
    return text.substr(0, text.find('\0'));
}

std::string_view unquote(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

void appendUtf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// The text of a file, as UTF-8 or 8-bit text without a byte-order mark.
std::string decodeFile(std::string_view bytes) {
    constexpr std::string_view UTF8_BOM = "\xEF\xBB\xBF";
    constexpr std::string_view UTF16_LE_BOM = "\xFF\xFE";
    constexpr std::string_view UTF16_BE_BOM = "\xFE\xFF";
    if (bytes.starts_with(UTF8_BOM)) return std::string(bytes.substr(UTF8_BOM.size()));
    const bool littleEndian = bytes.starts_with(UTF16_LE_BOM);
    if (!littleEndian && !bytes.starts_with(UTF16_BE_BOM)) return std::string(bytes);

    std::string text;
    std::uint32_t highSurrogate = 0;
    for (std::size_t at = UTF16_LE_BOM.size(); at + 1 < bytes.size(); at += 2) {
        const auto first = static_cast<unsigned char>(bytes[at]);
        const auto second = static_cast<unsigned char>(bytes[at + 1]);
        const std::uint32_t unit = littleEndian ? first | (second << 8) : (first << 8) | second;
        if (unit >= 0xD800 && unit < 0xDC00) {
            highSurrogate = unit;
        } else if (unit >= 0xDC00 && unit < 0xE000 && highSurrogate != 0) {
            appendUtf8(text, 0x10000 + ((highSurrogate - 0xD800) << 10) + (unit - 0xDC00));
            highSurrogate = 0;
        } else {
            appendUtf8(text, unit);
            highSurrogate = 0;
        }
    }
    return text;
}

// The bytes of the file, or none when it cannot be read.
std::optional<std::string> readIniFile(const char* fileName) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(fileName, error);
    if (error || std::filesystem::is_directory(status)) return std::nullopt;
    const std::uintmax_t size =
        std::filesystem::is_regular_file(status) ? std::filesystem::file_size(fileName, error) : 0;
    if (error) return std::nullopt;
    std::FILE* file = std::fopen(fileName, "rb");
    if (file == nullptr) return std::nullopt;
    std::string bytes(size, '\0');
    const std::size_t got = std::fread(bytes.data(), 1, bytes.size(), file);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) return std::nullopt;
    bytes.resize(got);
    return bytes;
}

int digitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'z') return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<std::string> findProfileValue(std::string_view iniText, std::string_view section,
                                            std::string_view key) {
    const std::string decoded = decodeFile(iniText);
    std::string_view text = decoded;
    section = trim(section);
    key = trim(key);

    enum class Place { Before, Inside, After } place = Place::Before;
    while (!text.empty() && place != Place::After) {
        const std::size_t end = text.find_first_of("\r\n");
        const std::string_view line = trim(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);

        if (line.empty()) continue;
        if (line.front() == '[') {
            const std::size_t close = line.rfind(']');
            if (close == std::string_view::npos) continue;
            const bool matches = sameName(field(line.substr(1, close - 1)), section);
            if (place == Place::Inside) {
                place = Place::After;
            } else if (matches) {
                place = Place::Inside;
            }
            continue;
        }
        if (place != Place::Inside) continue;
        const std::size_t equals = line.find('=');
        const std::string_view name = field(line.substr(0, equals));
        if (!sameName(name, key)) continue;
        if (equals == std::string_view::npos) return std::string();
        return std::string(unquote(field(line.substr(equals + 1))));
    }
    return std::nullopt;
}

unsigned profileValueToInt(std::string_view value, int defaultValue) {
    if (value.empty()) return static_cast<unsigned>(defaultValue);
    value = value.substr(0, VALUE_CHARACTERS);
    std::size_t at = 0;
    while (at < value.size() && static_cast<unsigned char>(value[at]) <= ' ') ++at;
    bool negative = false;
    if (value[at] == '+' || value[at] == '-') {
        negative = value[at] == '-';
        ++at;
    }
    int base = 10;
    if (value.size() - at >= 2 && value[at] == '0') {
        const char prefix = value[at + 1];
        base = prefix == 'x' ? 16 : prefix == 'o' ? 8 : prefix == 'b' ? 2 : 10;
        if (base != 10) at += 2;
    }
    std::uint32_t total = 0;
    for (; at < value.size(); ++at) {
        const int digit = digitValue(value[at]);
        if (digit < 0 || digit >= base) break;
        total = total * static_cast<std::uint32_t>(base) + static_cast<std::uint32_t>(digit);
    }
    return negative ? 0U - total : total;
}

unsigned readProfileInt(const char* section, const char* key, int defaultValue,
                        const char* fileName) {
    if (section == nullptr || key == nullptr || fileName == nullptr) {
        return static_cast<unsigned>(defaultValue);
    }
    const std::optional<std::string> bytes = readIniFile(fileName);
    if (!bytes) return static_cast<unsigned>(defaultValue);
    return readProfileIntFromBytes(*bytes, section, key, defaultValue);
}

unsigned readProfileIntFromBytes(std::string_view fileBytes, std::string_view section,
                                 std::string_view key, int defaultValue) {
    const auto value = findProfileValue(fileBytes, section, key);
    return value ? profileValueToInt(*value, defaultValue) : static_cast<unsigned>(defaultValue);
}

unsigned copyProfileString(const std::optional<std::string>& value, const char* defaultValue,
                           char* buffer, unsigned size) {
    if (buffer == nullptr || size == 0) return 0;
    const std::string_view found =
        value ? std::string_view(*value)
              : std::string_view(defaultValue != nullptr ? defaultValue : "");
    const std::size_t length = std::min<std::size_t>(found.size(), size - 1);
    std::memcpy(buffer, found.data(), length);
    buffer[length] = '\0';
    return static_cast<unsigned>(length);
}

unsigned readProfileString(const char* section, const char* key, const char* defaultValue,
                           char* buffer, unsigned size, const char* fileName) {
    std::optional<std::string> value;
    if (section != nullptr && key != nullptr && fileName != nullptr) {
        if (const std::optional<std::string> text = readIniFile(fileName)) {
            value = findProfileValue(*text, section, key);
        }
    }
    return copyProfileString(value, defaultValue, buffer, size);
}

}  // namespace sim

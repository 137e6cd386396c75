// Formatting of trace values.
#include "trace.h"

#include "host.h"

#include <bit>
#include <charconv>
#include <cstring>

namespace sim {
namespace {

constexpr char HEX_DIGITS[] = "0123456789ABCDEF";

std::uint32_t low32(std::uint64_t slot) { return static_cast<std::uint32_t>(slot); }

}  // namespace

std::string formatHex64(std::uint64_t value) {
    std::string text = "0x0000000000000000";
    for (int digit = 0; digit < 16; ++digit) {
        text[17 - digit] = HEX_DIGITS[(value >> (4 * digit)) & 0xF];
    }
    return text;
}

std::string formatInt(std::uint64_t slot) {
    return std::to_string(static_cast<std::int32_t>(low32(slot)));
}

std::string formatFloat(std::uint64_t slot) {
    char buffer[32];
    const auto end =
        std::to_chars(buffer, buffer + sizeof buffer, std::bit_cast<float>(low32(slot))).ptr;
    return std::string(buffer, end);
}

std::string formatText(const char* text) {
    if (text == nullptr) {
        return "null";
    }
    std::string out = "\"";
    for (const char* at = text; *at != '\0'; ++at) {
        const auto byte = static_cast<unsigned char>(*at);
        if (byte == '"' || byte == '\\') {
            out += '\\';
            out += static_cast<char>(byte);
        } else if (byte == '\n') {
            out += "\\n";
        } else if (byte < 0x20 || byte >= 0x7F) {
            out += "\\x";
            out += HEX_DIGITS[byte >> 4];
            out += HEX_DIGITS[byte & 0xF];
        } else {
            out += static_cast<char>(byte);
        }
    }
    out += '"';
    return out;
}

std::string formatNativeCall(std::uint64_t hash, std::span<const std::uint64_t> arguments,
                             bool byName) {
    const NativeInfo* info = findNative(hash);
    const std::size_t typed = info == nullptr ? 0 : std::strlen(info->arguments);
    std::string line = byName && info != nullptr ? std::string(info->name) : formatHex64(hash);
    for (std::size_t index = 0; index < arguments.size(); ++index) {
        const std::uint64_t slot = arguments[index];
        line += ' ';
        // Arguments beyond what the table knows print raw, so that a wrong
        // count stands out.
        const char type = index < typed ? info->arguments[index] : '\0';
        if (type == ARG_INT) {
            line += formatInt(slot);
        } else if (type == ARG_FLOAT) {
            line += formatFloat(slot);
        } else if (type == ARG_TEXT) {
            line += formatText(reinterpret_cast<const char*>(static_cast<std::uintptr_t>(slot)));
        } else {
            line += formatHex64(slot);
        }
    }
    return line;
}

}  // namespace sim

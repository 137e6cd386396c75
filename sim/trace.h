// How the trace writes values: hashes, integers, floats and texts.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace sim {

// 0x and 16 upper-case hexadecimal digits.
std::string formatHex64(std::uint64_t value);

// The low 32 bits as a signed decimal.
std::string formatInt(std::uint64_t slot);

// The low 32 bits as a float, in the shortest text that reads back the same.
std::string formatFloat(std::uint64_t slot);

// Double-quoted with C escapes; the null address as null.
std::string formatText(const char* text);

// One native call, decoded by the table of natives: the native's hash, or
// with `byName` its name (an unknown native keeps its hash), then the
// arguments.
std::string formatNativeCall(std::uint64_t hash, std::span<const std::uint64_t> arguments,
                             bool byName = false);

}  // namespace sim

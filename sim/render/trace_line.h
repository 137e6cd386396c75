// Decodes one line of the stand-in host's trace that records a call into
// the game: its frame number, the native's hash (written as the hash or as
// the native's name) and the arguments as written.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sim::render {

struct TraceArg {
    enum class Kind { Number, Text, Null };
    Kind kind = Kind::Null;
    double number = 0.0;
    std::string text;
};

struct NativeCall {
    std::uint32_t frame = 0;
    std::uint64_t hash = 0;
    std::vector<TraceArg> args;
};

// Empty for host events and for lines that do not read as a trace line.
std::optional<NativeCall> parseNativeCall(std::string_view line);

}  // namespace sim::render

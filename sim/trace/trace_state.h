// The trace's record, kept by trace.cpp, and the writing of a call's line,
// which the script hook's nativeCall (sim/imports/script_hook.cpp) runs for
// every call into the game: inlined there, with the line's start and end.
#pragma once

#include "sim/host/instance.h"
#include "sim/trace/codec.h"
#include "src/host/native_list.h"

#include <array>
#include <atomic>
#include <bit>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace sim {

// Trace lines collect in one block, written out once it holds this much.
inline constexpr std::size_t TRACE_BLOCK_BYTES = 256u << 10;

struct Trace {
    Trace() { writeFramePrefix(0); }

    std::FILE* output = nullptr;
    bool names = false;
    // Complete lines not yet written out, then the line being written.
    codec::LineBuffer pending;
    std::size_t lineStart = 0;
    // The frame number that begins each line, written once per frame.
    char framePrefix[codec::NUMBER_ROOM] = {};
    std::size_t framePrefixSize = 0;
    // The lines are kept one by one when there is no output to take them or
    // a frame's lines are drawn.
    bool recordLines = true;
    bool keepFrame = false;
    codec::FloatTexts floatTexts;
    std::string writeError;  // the first failed write; nothing is written after it
    std::atomic<bool> blockGoingOut{false};
    std::vector<std::string> recorded;
    std::vector<std::string> frame;

    void writeFramePrefix(std::uint64_t number) {
        char* end = std::to_chars(framePrefix, framePrefix + sizeof framePrefix - 1, number).ptr;
        *end++ = ' ';
        framePrefixSize = static_cast<std::size_t>(end - framePrefix);
    }
};

inline Trace& trace() { return Instance<Trace>::get(); }

// Writes out the complete lines; a line being written stays.
void writePendingLines(Trace& t);
// Keeps the line being written as recordLines says.
void recordLine(Trace& t);

// The frame number and a blank that begin a line.
inline void beginLine(Trace& t) {
    t.lineStart = t.pending.size();
    char* at = t.pending.room(sizeof t.framePrefix);
    std::memcpy(at, t.framePrefix, sizeof t.framePrefix);
    t.pending.commit(at + t.framePrefixSize);
}

inline void endLine(Trace& t) {
    if (t.recordLines) [[unlikely]] {
        recordLine(t);
        if (t.output == nullptr) return;
    }
    t.pending.push('\n');
    t.lineStart = t.pending.size();
    if (t.lineStart >= TRACE_BLOCK_BYTES) [[unlikely]]
        writePendingLines(t);
}

// Each native's boolean parameters, a bit for each by its index.
inline constexpr auto BOOLEAN_PARAMETERS = [] {
    static_assert(native::MAX_PARAMETERS <= 32, "a bit of a 32-bit mask per parameter");
    std::array<std::uint32_t, native::NATIVES.size()> masks{};
    for (std::size_t row = 0; row < native::NATIVES.size(); ++row) {
        const native::Signature& signature = native::NATIVES[row];
        for (std::size_t index = 0; index < signature.parameterCount; ++index) {
            if (signature.parameters[index].kind == native::Kind::Boolean) {
                masks[row] |= std::uint32_t{1} << index;
            }
        }
    }
    return masks;
}();

// The native and its arguments; with `names` the native's name stands in
// place of its hash. Floats go through the writer's cache of float texts.
// Returns whether the call fits, as traceCall tells.
[[gnu::always_inline]] inline bool writeCall(codec::LineBuffer& line, std::uint64_t hash,
                                             std::optional<std::size_t> row,
                                             std::span<const std::uint64_t> arguments, bool names,
                                             codec::FloatTexts& floats) {
    constexpr std::size_t ARGUMENT_ROOM = 1 + codec::NUMBER_ROOM;
    // Everything but texts is written straight into room made for all of it.
    char* at = line.room(codec::NATIVE_ROOM + ARGUMENT_ROOM * arguments.size());
    const native::Parameter* parameters = nullptr;
    std::size_t typed = 0;
    if (row) {
        at = codec::putNative(at, *row, names);
        parameters = native::NATIVES[*row].parameters.data();
        typed = native::NATIVES[*row].parameterCount;
    } else {
        at = codec::putHex64(at, hash);
    }
    // Every argument but a text goes with its high half zero.
    std::uint64_t highBits = 0;
    for (std::size_t index = 0; index < arguments.size(); ++index) {
        const std::uint64_t slot = arguments[index];
        const auto low = static_cast<std::uint32_t>(slot);
        *at++ = ' ';
        // Arguments beyond what the definition knows print raw, so that a
        // wrong count stands out.
        if (index >= typed) {
            at = codec::putHex64(at, slot);
            continue;
        }
        switch (parameters[index].kind) {
            case native::Kind::Float:
                at = floats.put(at, std::bit_cast<float>(low));
                highBits |= slot;
                break;
            case native::Kind::Text:
                line.commit(at);
                codec::writeText(line,
                                 reinterpret_cast<const char*>(static_cast<std::uintptr_t>(slot)));
                at = line.room(ARGUMENT_ROOM * (arguments.size() - index - 1));
                break;
            default:
                at = codec::putInt(at, static_cast<std::int32_t>(low));
                highBits |= slot;
                break;
        }
    }
    line.commit(at);
    if (!row || arguments.size() != typed || (highBits >> 32) != 0) return false;
    // A boolean is 0 or 1; few natives take one, so they are looked at apart.
    std::uint64_t booleanBits = 0;
    for (std::uint32_t left = BOOLEAN_PARAMETERS[*row]; left != 0; left &= left - 1) {
        booleanBits |= arguments[static_cast<std::size_t>(std::countr_zero(left))];
    }
    return booleanBits <= 1;
}

// Writes the line of a call into the game: the native (`row` is
// codec::nativeRow(hash)) and its arguments decoded by the native's
// parameters. Returns whether the game reads the call as meant: a native of
// the definition, with as many arguments as the game reads, each integer,
// boolean, handle or float with its high 32 bits zero, and each boolean 0
// or 1. A call that is not is left out of the trace when `checked`.
[[gnu::always_inline]] inline bool traceCall(std::uint64_t hash, std::optional<std::size_t> row,
                                             std::span<const std::uint64_t> arguments,
                                             bool checked) {
    Trace& t = trace();
    beginLine(t);
    const bool fits = writeCall(t.pending, hash, row, arguments, t.names, t.floatTexts);
    if (!fits && checked) [[unlikely]] {
        t.pending.truncate(t.lineStart);
        return false;
    }
    endLine(t);
    return fits;
}

}  // namespace sim

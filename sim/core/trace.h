// How the trace writes one call into the game.
#pragma once

#include "host/native_list.h"
#include "sim/core/codec.h"
#include "sim/core/host.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace sim {

// The native and its arguments, decoded by the table of natives; with
// `names` the native's name stands in place of its hash. `row` is
// codec::nativeRow(hash), which the caller has looked up already. Floats go
// through the writer's cache of float texts. Every call of the game writes
// one, so it is inlined, and it tells as it writes whether the call is one
// that the game reads as meant: a native of the table, with as many
// arguments as the game reads, and each integer, boolean or handle (ARG_INT)
// with its high 32 bits zero.
inline bool writeNativeCall(codec::LineBuffer& line, std::uint64_t hash,
                            std::optional<std::size_t> row,
                            std::span<const std::uint64_t> arguments, bool names,
                            codec::FloatTexts& floats) {
    constexpr std::size_t ARGUMENT_ROOM = 1 + codec::NUMBER_ROOM;
    // Everything but texts is written straight into room made for all of it.
    char* at = line.room(codec::NATIVE_ROOM + ARGUMENT_ROOM * arguments.size());
    const char* types = "";
    std::size_t typed = 0;
    if (row) {
        at = codec::putNative(at, *row, names);
        types = nativeTable()[*row].arguments;
        typed = native::NATIVES[*row].parameterCount;
    } else {
        at = codec::putHex64(at, hash);
    }
    std::uint64_t integerBits = 0;
    for (std::size_t index = 0; index < arguments.size(); ++index) {
        const std::uint64_t slot = arguments[index];
        const auto low = static_cast<std::uint32_t>(slot);
        *at++ = ' ';
        // Arguments beyond what the table knows print raw, so that a wrong
        // count stands out.
        const char type = index < typed ? types[index] : '\0';
        if (type == ARG_INT) {
            at = codec::putInt(at, static_cast<std::int32_t>(low));
            integerBits |= slot;
        } else if (type == ARG_FLOAT) {
            at = floats.put(at, std::bit_cast<float>(low));
        } else if (type == ARG_TEXT) {
            line.commit(at);
            codec::writeText(line,
                             reinterpret_cast<const char*>(static_cast<std::uintptr_t>(slot)));
            at = line.room(ARGUMENT_ROOM * (arguments.size() - index - 1));
        } else {
            at = codec::putHex64(at, slot);
        }
    }
    line.commit(at);
    return row && arguments.size() == typed && (integerBits >> 32) == 0;
}

}  // namespace sim

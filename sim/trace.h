// How the trace writes one call into the game.
#pragma once

#include "codec.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace sim {

// The native and its arguments, decoded by the table of natives; with
// `names` the native's name stands in place of its hash. `row` is
// codec::nativeRow(hash), which the caller has looked up already. Floats go
// through the writer's cache of float texts.
void writeNativeCall(codec::LineBuffer& line, std::uint64_t hash, std::optional<std::size_t> row,
                     std::span<const std::uint64_t> arguments, bool names,
                     codec::FloatTexts& floats);

}  // namespace sim

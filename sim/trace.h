// How the trace writes one call into the game.
#pragma once

#include "codec.h"

#include <cstdint>
#include <span>

namespace sim {

// The native and its arguments, decoded by the table of natives; with
// `names` the native's name stands in place of its hash. Floats go through
// the writer's cache of float texts.
void writeNativeCall(codec::LineBuffer& line, std::uint64_t hash,
                     std::span<const std::uint64_t> arguments, bool names,
                     codec::FloatTexts& floats);

}  // namespace sim

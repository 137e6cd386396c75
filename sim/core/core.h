// What the core's files share beyond the public API.
#pragma once

#include "sim/core/codec.h"

#include <string_view>

namespace sim {

// Starts a trace line with the current frame number and a blank; the caller
// writes the event into the buffer returned and ends the line.
codec::LineBuffer& beginTraceLine();
void endTraceLine();

// Writes one trace line: the current frame number, a blank, then `event`.
void emitTrace(std::string_view event);

}  // namespace sim

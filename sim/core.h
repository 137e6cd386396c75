// What the core's files share beyond the public API.
#pragma once

#include <string_view>

namespace sim {

// Writes one trace line: the current frame number, a blank, then `event`.
void emitTrace(std::string_view event);

}  // namespace sim

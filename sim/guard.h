// Failing the run when the plug-in crashes or does not come back.
#pragma once

namespace sim::guard {

void install();

// Around every call into the plug-in: a call that has not come back within
// the given time fails the run. Does nothing until install() ran.
void arm(unsigned seconds);
void disarm();

}  // namespace sim::guard

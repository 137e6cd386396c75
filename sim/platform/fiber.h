// The script's own stack, entered and left by a context switch on the one
// thread of the host, as the real hook runs scripts on fibers.
#pragma once

namespace sim::fiber {

// Makes the context in which `entry` runs from the first resume on.
void create(void (*entry)());

// From the host: runs the script until it yields or its entry returns.
void resume();

// From the script: back to the host, until the next resume.
void yield();

bool isInScript();

// From the host: drops the context without running it further.
void destroy();

}  // namespace sim::fiber

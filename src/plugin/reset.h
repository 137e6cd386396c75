// The one way the system's state is set: back to what it is at load.
#pragma once

// Sets the state record to its load value, empties the key table and reads
// the settings file. Runs at load, before the host sees the system register
// anything; tests, fuzzers and benchmarks call it between runs, with no
// keyboard handler registered.
void resetSystem();

// The one instance of the system's state. It starts zeroed, outside the
// file's data, and the reset at load gives it its load value before the
// entry registers anything.
#include "state/system_state.h"

SystemState systemState;

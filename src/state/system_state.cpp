// The one instance of the system's state.
#include "state/system_state.h"

SystemState systemState = SYSTEM_STATE_AT_LOAD;

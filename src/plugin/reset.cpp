// The system's reset: the state record, the key table, the settings file.
#include "plugin/reset.h"

#include "input/bindings.h"
#include "input/keyboard.h"
#include "pages/kept_settings.h"
#include "scenarios/favourites.h"
#include "state/system_state.h"

void resetSystem() {
    systemState = SYSTEM_STATE_AT_LOAD;
    clearKeyTable();
    loadKeyBindings();
    loadMenuSettings();
    loadKeptSettings();
    loadFavourites();
}

// Key bindings: one read per row of BINDING_ROWS, in order.
#include "input/bindings.h"

KeyBindings keyBindings;

void loadKeyBindings() {
    for (const BindingRow& row : BINDING_ROWS) {
        keyBindings.*row.field = static_cast<DWORD>(
            GetPrivateProfileIntA(SETTINGS_SECTION, row.name, row.defaultKey, SETTINGS_FILE));
    }
}

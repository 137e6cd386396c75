// The settings file's reads: one per row of BINDING_ROWS, in order, then the
// menu's section.
#include "input/bindings.h"

#include <cstring>

void loadKeyBindings() {
    for (const BindingRow& row : BINDING_ROWS) {
        keyBindings.*row.field = static_cast<DWORD>(
            GetPrivateProfileIntA(SETTINGS_SECTION, row.name, row.defaultKey, SETTINGS_FILE));
    }
}

// Room for the value "1" and one character more, so that a longer value,
// cut to fit, is not taken for it.
void loadMenuSettings() {
    for (const MenuSettingRow& row : MENU_SETTING_ROWS) {
        char value[3] = {};
        GetPrivateProfileStringA(MENU_SETTINGS_SECTION, row.name, "", value, sizeof value,
                                 SETTINGS_FILE);
        menuSettings.*row.field = std::strcmp(value, MENU_SETTING_ON) == 0;
    }
}

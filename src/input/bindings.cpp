// The settings file's reads: one per row of BINDING_ROWS, in order, then the
// menu's section.
#include "input/bindings.h"

#include <cstring>

namespace {

void loadBinding(const BindingRow& row) {
    keyBindings.*row.field = static_cast<DWORD>(
        GetPrivateProfileIntA(SETTINGS_SECTION, row.name, row.defaultKey, SETTINGS_FILE));
}

}  // namespace

void loadKeyBindings() {
    for (const BindingRow& row : BINDING_ROWS) loadBinding(row);
}

// Room for the value "1" and one character more, so that a longer value,
// cut to fit, is not taken for it.
void loadMenuSettings() {
    for (const MenuSwitchRow& row : MENU_SWITCH_ROWS) {
        char value[3] = {};
        readSettingText(MENU_SETTINGS_SECTION, row.name, value, sizeof value);
        menuSettings.*row.field = std::strcmp(value, MENU_SWITCH_ON) == 0;
    }
    if (menuSettings.favourites) loadBinding(FAVOURITE_BINDING);
}

// A value that fills the buffer may have been cut.
bool readSettingText(const char* section, const char* key, char* buffer, DWORD size) {
    const DWORD length = GetPrivateProfileStringA(section, key, "", buffer, size, SETTINGS_FILE);
    return length + 1 < size;
}

// Key bindings: one row per key, read in this order.
#include "input/bindings.h"

KeyBindings keyBindings;

namespace {

struct BindingRow {
    const char* name;
    int defaultKey;
    DWORD KeyBindings::*field;
};

constexpr BindingRow BINDING_ROWS[] = {
    {"Open Menu", 119, &KeyBindings::openMenuKey},       // F8
    {"Close / Go Back", 96, &KeyBindings::backKey},      // numeric keypad 0
    {"Up", 104, &KeyBindings::upKey},                    // numeric keypad 8
    {"Select", 101, &KeyBindings::selectKey},            // numeric keypad 5
    {"Down", 98, &KeyBindings::downKey},                 // numeric keypad 2
    {"Left", 100, &KeyBindings::leftKey},                // numeric keypad 4
    {"Right", 102, &KeyBindings::rightKey},              // numeric keypad 6
};

}  // namespace

void loadKeyBindings() {
    for (const BindingRow& row : BINDING_ROWS) {
        keyBindings.*row.field = static_cast<DWORD>(
            GetPrivateProfileIntA(SETTINGS_SECTION, row.name, row.defaultKey, SETTINGS_FILE));
    }
}

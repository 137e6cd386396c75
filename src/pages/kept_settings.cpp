// The kept settings: read at load, written when they change.
#include "pages/kept_settings.h"

#include "host/platform.h"
#include "input/bindings.h"
#include "state/layout.h"
#include "state/system_state.h"

#include <cmath>

namespace {

// Room for the longest value, one character more, so that a longer value cut
// to fit is not taken for a shorter one, and the NUL.
constexpr DWORD KEPT_VALUE_BUFFER_SIZE = 5;

// `value` (0 to 999) in decimal.
void formatKeptValue(int value, char (&text)[KEPT_VALUE_BUFFER_SIZE]) {
    char digits[KEPT_VALUE_BUFFER_SIZE] = {};
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value > 0 && count < 3);
    for (int i = 0; i < count; ++i) text[i] = digits[count - 1 - i];
    text[count] = '\0';
}

}  // namespace

// The position shown is the number of steps from the left edge, 0 to 69.
// Steps of 0.01 are inexact in single precision, so the value is rounded,
// and the last step left, which can end up to 0.01 below 0.0, shows 0.
int menuPositionNumber() {
    const float steps = std::nearbyint(menuState.menuX / menuLayout.menuXStep);
    return steps > 0.0f ? static_cast<int>(steps) : 0;
}

void placeMenuAt(int steps) {
    float x = SYSTEM_STATE_AT_LOAD.menu.menuX;
    for (int i = 0; i < steps; ++i) x += menuLayout.menuXStep;
    menuState.menuX = x;
}

int parseKeptValue(const char* text, int highest) {
    if (*text == '\0') return -1;
    int value = 0;
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c < '0' || *c > '9') return -1;
        value = value * 10 + (*c - '0');
        if (value > highest) return -1;
    }
    return value;
}

void loadKeptSettings() {
    if (!menuSettings.rememberSettings) return;
    for (int i = 0; i < KEPT_SETTING_COUNT; ++i) {
        const KeptSettingRow& row = KEPT_SETTING_ROWS[i];
        char text[KEPT_VALUE_BUFFER_SIZE] = {};
        const bool whole = readSettingText(MENU_SETTINGS_SECTION, row.key, text, sizeof text);
        const int value = whole ? parseKeptValue(text, row.highest) : -1;
        if (value >= 0) row.apply(value);
        systemState.settingsFile.keptValues[i] = row.value();
    }
}

bool saveKeptSettings() {
    if (!menuSettings.rememberSettings) return true;
    bool saved = true;
    for (int i = 0; i < KEPT_SETTING_COUNT; ++i) {
        const KeptSettingRow& row = KEPT_SETTING_ROWS[i];
        const int value = row.value();
        if (value == systemState.settingsFile.keptValues[i]) continue;
        char text[KEPT_VALUE_BUFFER_SIZE];
        formatKeptValue(value, text);
        if (WritePrivateProfileStringA(MENU_SETTINGS_SECTION, row.key, text, SETTINGS_FILE) == 0) {
            saved = false;
        } else {
            systemState.settingsFile.keptValues[i] = value;
        }
    }
    return saved;
}

// What the optional settings file "./Korvandel.ini" sets, read once at load:
// the seven keyboard keys that drive the menu (section "Controls") and how
// the menu scrolls (section "Menu").
#pragma once

#include "host/platform.h"
#include "state/system_state.h"

// One key of the settings file: its name, its default and where it goes.
struct BindingRow {
    const char* name;
    int defaultKey;
    DWORD KeyBindings::*field;
};

// The keys in the order they are read.
constexpr BindingRow BINDING_ROWS[] = {
    {"Open Menu", 119, &KeyBindings::openMenuKey},   // F8
    {"Close / Go Back", 96, &KeyBindings::backKey},  // numeric keypad 0
    {"Up", 104, &KeyBindings::upKey},                // numeric keypad 8
    {"Select", 101, &KeyBindings::selectKey},        // numeric keypad 5
    {"Down", 98, &KeyBindings::downKey},             // numeric keypad 2
    {"Left", 100, &KeyBindings::leftKey},            // numeric keypad 4
    {"Right", 102, &KeyBindings::rightKey},          // numeric keypad 6
};

constexpr const char* SETTINGS_FILE = "./Korvandel.ini";
constexpr const char* SETTINGS_SECTION = "Controls";

// Reads every key, each falling back to its own default. Runs at load,
// before the host sees the system register anything.
void loadKeyBindings();

constexpr const char* MENU_SETTINGS_SECTION = "Menu";

// One switch of the menu's section: its key and the setting it turns on.
struct MenuSwitchRow {
    const char* name;
    bool MenuSettings::*field;
};

constexpr MenuSwitchRow MENU_SWITCH_ROWS[] = {
    {"Fast Scrolling", &MenuSettings::fastScrolling},
    {"Search", &MenuSettings::search},
    {"Remember Settings", &MenuSettings::rememberSettings},
    {"Favourites", &MenuSettings::favourites},
    {"Fit Text", &MenuSettings::fitText},
    {"Fit Screen", &MenuSettings::fitScreen},
};

// Read after the menu's section, and only with favourites on, so that the
// reads a trace shows are otherwise the seven of BINDING_ROWS.
constexpr BindingRow FAVOURITE_BINDING = {"Favourite", 106,
                                          &KeyBindings::favouriteKey};  // numeric keypad *

// The one value that switches a setting on; anything else, or none, leaves
// it off.
constexpr const char* MENU_SWITCH_ON = "1";

// Read as text, not as a number: the key-binding reads are the settings
// file's only reads that a trace of the stand-in host shows, and so a run
// without this section traces as one from before it existed. Runs at load,
// with loadKeyBindings.
void loadMenuSettings();

// A value of the settings file as text, into `buffer`; the default "" when
// it is missing. Returns whether the whole value fitted.
bool readSettingText(const char* section, const char* key, char* buffer, DWORD size);

// The seven keyboard keys that drive the menu, read once at load from the
// optional settings file "./Korvandel.ini", section "Controls".
#pragma once

#include "host/platform.h"

struct KeyBindings {
    DWORD openMenuKey;
    DWORD backKey;
    DWORD upKey;
    DWORD selectKey;
    DWORD downKey;
    DWORD leftKey;
    DWORD rightKey;
};

extern KeyBindings keyBindings;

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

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

constexpr const char* SETTINGS_FILE = "./Korvandel.ini";
constexpr const char* SETTINGS_SECTION = "Controls";

// Reads every key, each falling back to its own default. Runs at load,
// before the host sees the system register anything.
void loadKeyBindings();

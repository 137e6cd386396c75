// The game's controls as the menu uses them: its own, read on the menu's
// control group, and those that must not act while a menu page is open.
#pragma once

#include "host/natives.h"

constexpr int GAME_CONTROL_GROUP = 0;
constexpr int MENU_CONTROL_GROUP = 2;

// Menu controls on the menu's control group.
constexpr int CONTROL_OPEN = 206;  // held while CONTROL_DOWN is pressed, it opens
constexpr int CONTROL_DOWN = 187;
constexpr int CONTROL_UP = 188;
constexpr int CONTROL_BACK = 202;
constexpr int CONTROL_SELECT = 201;
constexpr int CONTROL_LEFT = 189;
constexpr int CONTROL_RIGHT = 190;
constexpr int CONTROL_FAVOURITE = 203;  // X: a scenario into the favourites or out

inline bool isControlPressed(int control) {
    return native::isControlPressed(MENU_CONTROL_GROUP, control);
}

// Disables the clashing game controls for this frame and claims the menu's
// own controls. Called once per frame while a page is open.
void suppressGameControls();

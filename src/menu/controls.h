// The game controls that must not act while a menu page is open.
#pragma once

constexpr int GAME_CONTROL_GROUP = 0;
constexpr int MENU_CONTROL_GROUP = 2;

// Disables the clashing game controls for this frame and claims the menu's
// own controls. Called once per frame while a page is open.
void suppressGameControls();

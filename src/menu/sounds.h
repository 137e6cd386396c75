// The menu's sounds, all of the game's front-end sound set.
#pragma once

#include "host/natives.h"

constexpr const char* MENU_SOUND_SET = "HUD_FRONTEND_DEFAULT_SOUNDSET";

inline void playMenuSound(const char* name) {
    native::playSoundFrontend(-1, name, MENU_SOUND_SET, 0);
}

// Fast scrolling, for lists too long to walk a stroke at a time: Up and Down
// held repeat their move, and Left and Right jump a window's worth of rows
// on the scenario lists. Navigation calls these only with the setting on
// (menuSettings), so that with it off no frame asks the game more or moves
// the highlight otherwise.
#pragma once

#include "host/platform.h"
#include "state/system_state.h"

#include <cstdint>

constexpr std::uint32_t HOLD_REPEAT_DELAY_MS = 400;
constexpr std::uint32_t HOLD_REPEAT_INTERVAL_MS = 60;

// Whether a direction held by its control or its key takes its next step in
// this frame: 400 ms after the hold began, then every 60 ms, at most one a
// frame. The release that ends a hold which has repeated is taken here, so
// that it does not move again; a shorter stroke's release is left to act.
bool isHeldStepDue(HeldDirection& hold, int control, DWORD key);

// A hold from before the menu opened does not go on in it.
void forgetHeldScroll();

// Moves the highlight `rows` rows down (up when negative), stopping at the
// first and the last row, with the navigation sound.
void jumpRows(int rows);

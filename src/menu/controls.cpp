// Game control suppression: two fixed lists, issued in order every frame.
#include "menu/controls.h"

#include "host/natives.h"

namespace {

// Control 311 stands twice; both calls are made.
// clang-format off
constexpr int SUPPRESSED_GAME_CONTROLS[] = {
    172, 173, 174, 175, 176, 177, 178, 179, 180, 181, 182, 183, 184, 185, 186,
    27,  19,  311, 80,  21,  309, 321, 326, 311, 300, 76,  114, 332, 333, 274,
    275, 276, 277, 263, 264, 140, 141, 142,
};
// clang-format on

// The favourite control is claimed even with favourites off, when no
// action reads it.
constexpr int CLAIMED_MENU_CONTROLS[] = {CONTROL_FAVOURITE, CONTROL_SELECT, CONTROL_BACK,
                                         CONTROL_DOWN,      CONTROL_UP,     CONTROL_LEFT,
                                         CONTROL_RIGHT};

}  // namespace

// Unrolled whole, so that every call is made with its control as a
// constant, as the game is given them.
void suppressGameControls() {
#pragma GCC unroll 64
    for (int control : SUPPRESSED_GAME_CONTROLS) {
        native::disableControlAction(GAME_CONTROL_GROUP, control, 1);
    }
#pragma GCC unroll 64
    for (int control : CLAIMED_MENU_CONTROLS) {
        native::setInputExclusive(MENU_CONTROL_GROUP, control);
    }
    native::hideHelpTextThisFrame();
}

// The page stack that Back walks, kept in the menu state.
#pragma once

#include "state/system_state.h"

#include <cstdint>

struct SavedPage {
    MenuId menu;
    std::uint16_t option;
};

// Saves a page and its row; false, saving nothing, when the stack is full.
bool pushMenu(MenuId menu, std::uint16_t option);

// Takes the top saved page. Below the bottom entry there is nothing to take:
// the result is then the closed page at row 0 and the stack stays as it is.
SavedPage popMenu();

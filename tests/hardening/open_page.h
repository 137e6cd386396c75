// The pages of the hardening tests' states.
#pragma once

#include "menu/page_stack.h"

// The page `menu` open at `row`, saved below the main page as a link leaves it.
inline void openPage(MenuId menu, std::uint16_t row) {
    menuState.currentMenu = MENU_MAIN;
    menuState.stackTop = 0;
    if (menu != MENU_MAIN) {
        pushMenu(MENU_MAIN, 3);
        menuState.currentMenu = menu;
    }
    menuState.currentOption = row;
}

// The page stack.
#include "menu/page_stack.h"

bool pushMenu(MenuId menu, std::uint16_t option) {
    if (menuState.stackTop < 0 || menuState.stackTop >= MENU_STACK_CAPACITY - 1) return false;
    ++menuState.stackTop;
    menuState.stackMenus[menuState.stackTop] = menu;
    menuState.stackOptions[menuState.stackTop] = option;
    return true;
}

SavedPage popMenu() {
    if (menuState.stackTop < 0 || menuState.stackTop >= MENU_STACK_CAPACITY) {
        return {MENU_CLOSED, 0};
    }
    const SavedPage page = {static_cast<MenuId>(menuState.stackMenus[menuState.stackTop]),
                            static_cast<std::uint16_t>(menuState.stackOptions[menuState.stackTop])};
    --menuState.stackTop;
    return page;
}

// The pages the benchmarks measure, each open at one row, and how a driver
// puts the system on one with the null host.
#pragma once

#include "input/bindings.h"
#include "menu/page_stack.h"
#include "null_host.h"
#include "pages/page_table.h"
#include "plugin/frame_loop.h"
#include "plugin/reset.h"
#include "scenarios/favourites.h"

#include <cstdint>

struct PageCase {
    const char* name;
    MenuId menu;
    std::uint16_t row;
    bool features = false;  // every setting of the menu's section on, favourites full
};

inline constexpr PageCase PAGE_CASES[] = {
    {"main", MENU_MAIN, 1},
    {"all/row1", MENU_ALL, 1},
    {"all/row457", MENU_ALL, 457},
    {"human", MENU_HUMAN, 1},
    {"animal", MENU_ANIMAL, 1},
    {"settings", MENU_SETTINGS, 1},
    {"main/features", MENU_MAIN, 1, true},
    {"all/row1/features", MENU_ALL, 1, true},
    {"all/row457/features", MENU_ALL, 457, true},
    {"human/features", MENU_HUMAN, 1, true},
    {"animal/features", MENU_ANIMAL, 1, true},
    {"favourites/features", MENU_FAVOURITES, 1, true},
    {"settings/features", MENU_SETTINGS, 1, true},
};

// Every switch on, and the favourites full: every other name of the All
// list from its first, so that half the rows of its first window are
// marked.
inline void switchFeaturesOn() {
    menuSettings.rememberSettings = true;
    menuSettings.favourites = true;
    for (std::uint16_t allRow = 0; allRow < 2 * FAVOURITES_CAPACITY; allRow += 2) {
        toggleFavourite(allRow);
    }
}

// The page open at its row, as after any frame but the first: the welcome
// message is behind it and optionCount holds the page's rows.
inline MenuState openPage(const PageCase& page) {
    nullhost::reset();
    resetSystem();
    if (page.features) switchFeaturesOn();
    menuState.showWelcome = false;
    menuState.currentMenu = MENU_MAIN;
    if (page.menu != MENU_MAIN) {
        pushMenu(MENU_MAIN, 3);
        menuState.currentMenu = page.menu;
    }
    menuState.currentOption = page.row;
    runFramePass();
    return menuState;
}

inline bool stillOn(const PageCase& page) {
    return menuState.currentMenu == page.menu && menuState.currentOption == page.row;
}

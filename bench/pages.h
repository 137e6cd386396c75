// The pages the benchmarks measure, each open at one row, and how a driver
// puts the system on one with the null host.
#pragma once

#include "menu/page_stack.h"
#include "null_host.h"
#include "pages/page_table.h"
#include "pages/search.h"
#include "plugin/frame_loop.h"
#include "plugin/reset.h"

#include <cstdint>

#include <string_view>

struct PageCase {
    const char* name;
    MenuId menu;
    std::uint16_t row;
    // With the search on and this text's results, or null: the search off.
    const char* search = nullptr;
};

inline constexpr PageCase PAGE_CASES[] = {
    {"main", MENU_MAIN, 1},
    {"all/row1", MENU_ALL, 1},
    {"all/row457", MENU_ALL, 457},
    {"human", MENU_HUMAN, 1},
    {"animal", MENU_ANIMAL, 1},
    {"settings", MENU_SETTINGS, 1},
    {"main/search", MENU_MAIN, 1, "seat"},
    {"results/row1", MENU_RESULTS, 1, "seat"},
    {"results/row116", MENU_RESULTS, 116, "seat"},
};

// The page open at its row, as after any frame but the first: the welcome
// message is behind it and optionCount holds the page's rows.
inline MenuState openPage(const PageCase& page) {
    nullhost::reset();
    resetSystem();
    menuState.showWelcome = false;
    if (page.search != nullptr) {
        menuSettings.search = true;
        findScenarios(page.search, std::string_view(page.search).size(), searchState.results);
    }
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

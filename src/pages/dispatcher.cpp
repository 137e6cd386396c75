// The page dispatcher: which function draws which page, and how many rows
// each page adds.
#include "menu/state.h"
#include "pages/list_pages.h"
#include "pages/pages.h"
#include "scenarios/catalogue.h"

#include <array>

namespace {

// Every page adds the same rows in every frame, so its count is known
// before it is drawn.
struct PageRow {
    MenuId id;
    void (*draw)();
    std::uint16_t rows;
};

constexpr PageRow PAGES[] = {
    {MENU_MAIN, drawMainPage, 6},
    {MENU_SETTINGS, drawSettingsPage, 5},
    {MENU_ALL, drawAllPage, ALL_SCENARIO_COUNT},
    {MENU_HUMAN, drawHumanPage, HUMAN_SCENARIO_COUNT},
    {MENU_ANIMAL, drawAnimalPage, ANIMAL_SCENARIO_COUNT},
};

constexpr MenuId highestPage() {
    MenuId highest = 0;
    for (const PageRow& page : PAGES) highest = page.id > highest ? page.id : highest;
    return highest;
}

// The same rows indexed by page, so that a frame finds its page in one step.
constexpr auto PAGE_BY_ID = [] {
    std::array<PageRow, highestPage() + 1> byId{};
    for (const PageRow& page : PAGES) byId[page.id] = page;
    return byId;
}();

}  // namespace

void drawCurrentPage() {
    const MenuId id = menuState.currentMenu;
    if (id < PAGE_BY_ID.size() && PAGE_BY_ID[id].draw != nullptr) PAGE_BY_ID[id].draw();
}

std::uint16_t pageRowCount(MenuId page) {
    return page < PAGE_BY_ID.size() ? PAGE_BY_ID[page].rows : 0;
}

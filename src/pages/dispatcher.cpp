// The page dispatcher: which function draws which page.
#include "menu/state.h"
#include "pages/list_pages.h"
#include "pages/pages.h"

#include <array>

namespace {

struct PageRow {
    MenuId id;
    void (*draw)();
};

constexpr PageRow PAGES[] = {
    {MENU_MAIN, drawMainPage},   {MENU_SETTINGS, drawSettingsPage}, {MENU_ALL, drawAllPage},
    {MENU_HUMAN, drawHumanPage}, {MENU_ANIMAL, drawAnimalPage},
};

constexpr MenuId highestPage() {
    MenuId highest = 0;
    for (const PageRow& page : PAGES) highest = page.id > highest ? page.id : highest;
    return highest;
}

// The same rows indexed by page, so that a frame finds its page in one step.
constexpr auto PAGE_BY_ID = [] {
    std::array<void (*)(), highestPage() + 1> byId{};
    for (const PageRow& page : PAGES) byId[page.id] = page.draw;
    return byId;
}();

}  // namespace

void drawCurrentPage() {
    const MenuId id = menuState.currentMenu;
    if (id < PAGE_BY_ID.size() && PAGE_BY_ID[id] != nullptr) PAGE_BY_ID[id]();
}

// The page dispatcher: which function draws which page, and how many rows
// each page adds.
#include "pages/list_pages.h"
#include "pages/pages.h"
#include "scenarios/catalogue.h"
#include "scenarios/playback.h"
#include "state/system_state.h"

#include <array>

namespace {

// A page is drawn by its own function, or it is a list page: its title, its
// list and the play action bound to that list. Every page adds the same
// rows in every frame, so its count is known before it is drawn.
struct PageRow {
    MenuId id;
    void (*draw)();
    const char* title;
    const ScenarioList* list;
    RowAction play;
    std::uint16_t rows;
};

constexpr PageRow PAGES[] = {
    {MENU_MAIN, drawMainPage, nullptr, nullptr, nullptr, 6},
    {MENU_SETTINGS, drawSettingsPage, nullptr, nullptr, nullptr, 5},
    {MENU_ALL, nullptr, "All", &allScenarios, [] { playSelectedScenario(allScenarios); },
     ALL_SCENARIO_COUNT},
    {MENU_HUMAN, nullptr, "Human", &humanScenarios, [] { playSelectedScenario(humanScenarios); },
     HUMAN_SCENARIO_COUNT},
    {MENU_ANIMAL, nullptr, "Animal", &animalScenarios,
     [] { playSelectedScenario(animalScenarios); }, ANIMAL_SCENARIO_COUNT},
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
    if (id >= PAGE_BY_ID.size()) return;
    const PageRow& page = PAGE_BY_ID[id];
    if (page.draw != nullptr) {
        page.draw();
    } else if (page.list != nullptr) {
        drawListPage(page.title, *page.list, page.play);
    }
}

std::uint16_t pageRowCount(MenuId page) {
    return page < PAGE_BY_ID.size() ? PAGE_BY_ID[page].rows : 0;
}

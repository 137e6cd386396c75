// The page dispatcher: which function draws which page.
#include "menu/state.h"
#include "pages/list_pages.h"
#include "pages/pages.h"

namespace {

struct PageRow {
    MenuId id;
    void (*draw)();
};

constexpr PageRow PAGES[] = {
    {MENU_MAIN, drawMainPage},   {MENU_SETTINGS, drawSettingsPage}, {MENU_ALL, drawAllPage},
    {MENU_HUMAN, drawHumanPage}, {MENU_ANIMAL, drawAnimalPage},
};

}  // namespace

void drawCurrentPage() {
    for (const PageRow& page : PAGES) {
        if (page.id == menuState.currentMenu) {
            page.draw();
            return;
        }
    }
}

// The page table: every page adds, in every frame, exactly the rows the
// table gives it, so the frame drawn before the page fits it.
#include "pages/pages.h"
#include "menu/page_stack.h"
#include "pages/page_table.h"
#include "system/harness.h"

#include <limits>

namespace {

class PagesTest : public SystemTest {};

// Every page id, known or not, on rows that lie inside and outside the
// window and past the page's end (the sanitizer build sees a read of the
// page table one past its end).
TEST_F(PagesTest, EveryPageAddsTheRowsOfItsCount) {
    // With the search on, and results to list.
    menuSettings.search = true;
    findScenarios("seat", 4, searchState.results);
    ASSERT_GT(searchState.results.count, 14) << "results beyond the window";
    const std::uint16_t currents[] = {1, 6, 20, 457};
    int pages = 0;
    for (unsigned id = 0; id <= std::numeric_limits<MenuId>::max(); ++id) {
        for (std::uint16_t current : currents) {
            SCOPED_TRACE(::testing::Message() << "page " << id << ", row " << current);
            menuState.currentMenu = static_cast<MenuId>(id);
            menuState.currentOption = current;
            menuState.optionCounter = 0;
            drawCurrentPage();
            EXPECT_EQ(menuState.optionCounter, pageRowCount(static_cast<MenuId>(id)));
            menuState.pendingMenu = 0;
        }
        pages += pageRowCount(static_cast<MenuId>(id)) != 0 ? 1 : 0;
        calls();
    }
    EXPECT_EQ(pages, static_cast<int>(std::size(PAGES)));
}

// The table against the pages as they are: a change here is a decision.
TEST_F(PagesTest, TheCountsOfThePages) {
    const struct {
        MenuId page;
        std::uint16_t rows;
    } cases[] = {
        {MENU_CLOSED, 0}, {MENU_MAIN, 6},    {MENU_SETTINGS, 5},
        {MENU_ALL, 457},  {MENU_HUMAN, 111}, {MENU_ANIMAL, 36},
    };
    for (const auto& c : cases) EXPECT_EQ(pageRowCount(c.page), c.rows) << c.page;
    EXPECT_EQ(pageRowCount(MENU_RESULTS), 0) << "no search yet";

    // The search's row on the main page, and as many results as matches.
    menuSettings.search = true;
    EXPECT_EQ(pageRowCount(MENU_MAIN), 7);
    findScenarios("bench", 5, searchState.results);
    EXPECT_EQ(pageRowCount(MENU_RESULTS), searchState.results.count);
    EXPECT_TRUE(isListPage(MENU_RESULTS)) << "fast scrolling's page jumps work there";
}

}  // namespace

// The list pages count the rows outside the window in one step each; what
// they draw and leave behind must be exactly what one addOption per entry
// gives.
#include "menu/frame.h"
#include "menu/page_stack.h"
#include "menu/rows.h"
#include "pages/list_pages.h"
#include "pages/page.h"
#include "system/harness.h"

namespace {

class ListPageTest : public SystemTest {};

void playNothing() {}

const Page HUMAN_PAGE = {8,  "Human", isLargeTitle("Human"), nullptr,     0,
                         {}, {},      &humanScenarios,       playNothing, nullptr};

struct Outcome {
    std::vector<std::string> calls;
    std::uint16_t optionCounter;
    float rowY;
};

TEST_F(ListPageTest, DrawsWhatOneRowPerEntryDraws) {
    const std::uint16_t currents[] = {0, 1, 13, 14, 15, 28, 110, 111, 112, 200, 65535};
    const std::uint16_t countersBefore[] = {0, 3};
    for (std::uint16_t current : currents) {
        for (std::uint16_t before : countersBefore) {
            SCOPED_TRACE(::testing::Message()
                         << "current " << current << ", " << before << " rows before");
            auto run = [&](auto draw) {
                menuState.currentOption = current;
                menuState.optionCounter = before;
                menuState.rowY = 0.5f;
                draw();
                return Outcome{calls(), menuState.optionCounter, menuState.rowY};
            };
            const Outcome listed = run([] { drawListPage(HUMAN_PAGE); });
            const Outcome oneByOne = run([] {
                addTitle("Human");
                for (std::size_t i = 0; i < humanScenarios.length; ++i) {
                    addOption(humanScenarios.entries[i].label, playNothing, NO_LINK);
                }
            });
            EXPECT_EQ(listed.calls, oneByOne.calls);
            EXPECT_EQ(listed.optionCounter, oneByOne.optionCounter);
            EXPECT_EQ(listed.rowY, oneByOne.rowY);
        }
    }
}

struct RangeCase {
    std::uint16_t current;
    std::uint16_t counter;
    std::size_t count;
    std::size_t first;
    std::size_t last;
};

TEST_F(ListPageTest, VisibleRowsAreTheWindowsShareOfTheNextRows) {
    const RangeCase cases[] = {
        {1, 0, 457, 0, 14},      {14, 0, 457, 0, 14},       {15, 0, 457, 1, 15},
        {457, 0, 457, 443, 457}, {20, 10, 5, 0, 5},         {20, 2, 5, 4, 5},
        {1, 20, 5, 0, 0},        {65535, 0, 457, 457, 457}, {0, 0, 3, 0, 3},
    };
    for (const RangeCase& c : cases) {
        menuState.currentOption = c.current;
        menuState.optionCounter = c.counter;
        const RowRange range = visibleRows(c.count);
        EXPECT_EQ(range.first, c.first) << c.current << " " << c.counter << " " << c.count;
        EXPECT_EQ(range.last, c.last) << c.current << " " << c.counter << " " << c.count;
    }
}

}  // namespace

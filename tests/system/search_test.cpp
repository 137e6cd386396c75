// The search's matching: a text anywhere in a name of All, whatever its
// case and the blanks around it, every match in All's order; and the
// results page's rows, which must be what one row per match draws.
#include "pages/search.h"
#include "menu/frame.h"
#include "menu/rows.h"
#include "pages/list_pages.h"
#include "pages/pages.h"
#include "scenarios/catalogue.h"
#include "system/harness.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

class SearchTest : public SystemTest {};

std::vector<std::string> found(const std::string& text) {
    ListPicks results{};
    findScenarios(text.data(), text.size(), results);
    std::vector<std::string> names;
    for (std::uint16_t i = 0; i < results.count; ++i) {
        names.push_back(allScenarios.entries[results.rows[i]].scenarioName);
    }
    return names;
}

// The names of All that hold `part`, in All's order, written out plainly.
std::vector<std::string> namesHolding(const std::string& part) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < allScenarios.length; ++i) {
        const std::string name = allScenarios.entries[i].scenarioName;
        if (name.find(part) != std::string::npos) names.push_back(name);
    }
    return names;
}

TEST_F(SearchTest, FindsTheTextAnywhereInAName) {
    const struct {
        std::string text;
        std::string part;  // what the names found hold, in upper case; empty: nothing found
        std::size_t count;
    } cases[] = {
        {"bench", "BENCH", 27},
        {"BeNcH", "BENCH", 27},
        {"  bench ", "BENCH", 27},
        {"\tbench\t", "BENCH", 27},
        {"seat_bench", "SEAT_BENCH", 25},
        {"coffee", "COFFEE", 10},
        {"_", "_", 452},
        {"WORLD_HUMAN_AA_COFFEE", "WORLD_HUMAN_AA_COFFEE", 1},
        {"bench press", "", 0},  // a blank inside counts
        {"zzz", "", 0},
        {"", "", 0},
        {"     ", "", 0},
        {std::string(300, 'A'), "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("\"" + c.text + "\"");
        const std::vector<std::string> names = found(c.text);
        EXPECT_EQ(names.size(), c.count);
        if (!c.part.empty()) {
            EXPECT_EQ(names, namesHolding(c.part));
        }
    }
}

TEST_F(SearchTest, ReadsNoFurtherThanTheLengthItIsGiven) {
    const char text[] = {'b', 'e', 'n', 'c', 'h', 'X'};
    ListPicks results{};
    findScenarios(text, 5, results);
    EXPECT_EQ(results.count, 27);
    findScenarios(text, 6, results);
    EXPECT_EQ(results.count, 0);
}

TEST_F(SearchTest, TheResultsPageDrawsWhatOneRowPerResultDraws) {
    findScenarios("seat", 4, searchState.results);
    ASSERT_GT(searchState.results.count, 30);
    const std::uint16_t last = searchState.results.count;
    for (const std::uint16_t current :
         {std::uint16_t{1}, std::uint16_t{14}, std::uint16_t{15}, std::uint16_t{30}, last}) {
        SCOPED_TRACE(current);
        auto run = [&](auto draw) {
            menuState.currentOption = current;
            menuState.optionCounter = 0;
            draw();
            return std::make_pair(calls(), menuState.optionCounter);
        };
        const auto picked = run([] { drawPickedListPage(*findPage(MENU_RESULTS)); });
        const auto oneByOne = run([] {
            addTitle("Results");
            for (std::uint16_t i = 0; i < searchState.results.count; ++i) {
                addOption(allScenarios.entries[searchState.results.rows[i]].label, noAction,
                          NO_LINK);
            }
        });
        EXPECT_EQ(picked, oneByOne);
    }
}

}  // namespace

// The favourites: their capacity, what a load takes of the file's section
// and what it skips, and the keys a save writes and deletes.
#include "scenarios/favourites.h"
#include "input/bindings.h"
#include "plugin/reset.h"
#include "scenarios/catalogue.h"
#include "support/scratch.h"
#include "system/harness.h"

#include <string>
#include <vector>

namespace {

class FavouritesTest : public SystemTest {
protected:
    static void load(const std::string& section) {
        support::writeFile(SETTINGS_FILE, "[Menu]\nFavourites=1\n[Favourites]\n" + section);
        resetSystem();
        calls();
    }
    const support::ScratchFolder folder;
    const support::WorkingDirectory here{folder.path()};
};

std::vector<std::string> favouriteNames() {
    std::vector<std::string> names;
    const ScenarioList& list = systemState.favourites.list;
    for (std::size_t i = 0; i < list.length; ++i) {
        names.emplace_back(list.entries[i].scenarioName);
        EXPECT_EQ(list.entries[i].label, list.entries[i].scenarioName);
        EXPECT_TRUE(isFavourite(list.allRows[i]));
    }
    return names;
}

std::string allName(std::size_t row) { return allScenarios.entries[row].scenarioName; }

std::vector<std::string> writes(const std::vector<std::string>& traced) {
    std::vector<std::string> found;
    for (const std::string& call : traced) {
        if (call.starts_with("WritePrivateProfileStringA")) found.push_back(call);
    }
    return found;
}

TEST_F(FavouritesTest, ALoadSkipsUnknownNamesRepeatsAndKeysBeyondTheCapacity) {
    std::string section =
        "NOT_A_SCENARIO=1\nWORLD_HUMAN_SMOKING=1\nworld_human_smoking=1\n"
        "WORLD_HUMAN_SMOKING=1\n";
    std::vector<std::string> expected = {"WORLD_HUMAN_SMOKING"};
    for (std::size_t row = 0; expected.size() < FAVOURITES_CAPACITY + 3; ++row) {
        if (allName(row) == "WORLD_HUMAN_SMOKING") continue;
        section += allName(row) + "=1\n";
        expected.push_back(allName(row));
    }
    load(section);
    expected.resize(FAVOURITES_CAPACITY);
    EXPECT_EQ(favouriteNames(), expected);
    EXPECT_TRUE(calls().empty());
}

TEST_F(FavouritesTest, WithoutTheSwitchTheSectionIsNotRead) {
    support::writeFile(SETTINGS_FILE, "[Favourites]\nWORLD_HUMAN_SMOKING=1\n");
    resetSystem();
    EXPECT_TRUE(favouriteNames().empty());
    EXPECT_EQ(calls().size(), 7u) << "the seven key bindings, no favourite key";
}

TEST_F(FavouritesTest, AddingBeyondTheCapacityIsRefused) {
    load("");
    for (std::uint16_t row = 0; row < FAVOURITES_CAPACITY; ++row) {
        ASSERT_EQ(toggleFavourite(row), FavouriteChange::Added);
    }
    EXPECT_EQ(toggleFavourite(FAVOURITES_CAPACITY), FavouriteChange::Full);
    EXPECT_FALSE(isFavourite(FAVOURITES_CAPACITY));
    EXPECT_EQ(toggleFavourite(3), FavouriteChange::TakenOut);
    EXPECT_EQ(toggleFavourite(FAVOURITES_CAPACITY), FavouriteChange::Added);
    EXPECT_EQ(systemState.favourites.list.length, FAVOURITES_CAPACITY);
    EXPECT_EQ(favouriteNames().back(), allName(FAVOURITES_CAPACITY));
}

TEST_F(FavouritesTest, ASaveWritesOnlyWhatChangedAndKeepsTheOrder) {
    load("WORLD_HUMAN_SMOKING=1\nWORLD_HUMAN_DRINKING=1\n");
    const int smoking = findAllRow("WORLD_HUMAN_SMOKING");
    const int coffee = findAllRow("WORLD_HUMAN_AA_COFFEE");
    EXPECT_TRUE(saveFavourites());
    EXPECT_TRUE(writes(calls()).empty()) << "nothing changed";

    toggleFavourite(static_cast<std::uint16_t>(coffee));   // added
    toggleFavourite(static_cast<std::uint16_t>(smoking));  // taken out
    toggleFavourite(static_cast<std::uint16_t>(smoking));  // and added again: to the end
    EXPECT_EQ(favouriteNames(),
              (std::vector<std::string>{"WORLD_HUMAN_DRINKING", "WORLD_HUMAN_AA_COFFEE",
                                        "WORLD_HUMAN_SMOKING"}));
    EXPECT_TRUE(saveFavourites());
    const std::string tail = " \"./Korvandel.ini\" = 1";
    EXPECT_EQ(
        writes(calls()),
        (std::vector<std::string>{
            "WritePrivateProfileStringA \"Favourites\" \"WORLD_HUMAN_SMOKING\" null" + tail,
            "WritePrivateProfileStringA \"Favourites\" \"WORLD_HUMAN_AA_COFFEE\" \"1\"" + tail,
            "WritePrivateProfileStringA \"Favourites\" \"WORLD_HUMAN_SMOKING\" \"1\"" + tail,
        }));
    EXPECT_TRUE(saveFavourites());
    EXPECT_TRUE(writes(calls()).empty()) << "written once";

    resetSystem();
    EXPECT_EQ(favouriteNames(),
              (std::vector<std::string>{"WORLD_HUMAN_DRINKING", "WORLD_HUMAN_AA_COFFEE",
                                        "WORLD_HUMAN_SMOKING"}));
}

}  // namespace

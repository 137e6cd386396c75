// The scenario catalogue's invariants: list sizes, the name bound, the label
// rule and order of each list, and the rows the menu is known to show.
#include "scenarios/catalogue.h"
#include "sim/model/model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <fstream>
#include <initializer_list>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

struct CatalogueList {
    const char* title;
    const ScenarioList& list;
    std::size_t expectedLength;
};

const CatalogueList CATALOGUE_LISTS[] = {
    {"All", allScenarios, 457},
    {"Human", humanScenarios, 111},
    {"Animal", animalScenarios, 36},
};

std::vector<std::string_view> namesOf(const ScenarioList& list) {
    std::vector<std::string_view> names;
    for (std::size_t i = 0; i < list.length; ++i) names.emplace_back(list.entries[i].scenarioName);
    return names;
}

std::string folded(std::string_view text) {
    std::string result(text);
    for (char& c : result) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return result;
}

// The All list's order: bytes compared after folding, so "_" (0x5F) sorts
// before the lower-case letters though it sorts after the upper-case ones.
bool foldedLess(std::string_view a, std::string_view b) { return folded(a) < folded(b); }

// The label a list's rule derives from a name; empty when the rule has none.
std::string expectedLabel(std::string_view name, const std::vector<std::string_view>& prefixes,
                          const std::vector<std::string_view>& ownLabels) {
    for (std::string_view prefix : prefixes) {
        if (name.starts_with(prefix)) return std::string(name.substr(prefix.size()));
    }
    if (std::find(ownLabels.begin(), ownLabels.end(), name) != ownLabels.end()) {
        return std::string(name);
    }
    return {};
}

}  // namespace

TEST(Catalogue, ListsHaveTheirFixedLengths) {
    EXPECT_EQ(ALL_SCENARIO_COUNT, 457u);
    EXPECT_EQ(HUMAN_SCENARIO_COUNT, 111u);
    EXPECT_EQ(ANIMAL_SCENARIO_COUNT, 36u);
    EXPECT_EQ(allScenarios.length, ALL_SCENARIO_COUNT);
    EXPECT_EQ(humanScenarios.length, HUMAN_SCENARIO_COUNT);
    EXPECT_EQ(animalScenarios.length, ANIMAL_SCENARIO_COUNT);
    for (const CatalogueList& c : CATALOGUE_LISTS) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(c.list.length, c.expectedLength);
        EXPECT_NE(c.list.entries, nullptr);
    }
}

TEST(Catalogue, EveryEntryHasLabelAndNameWithinTheBound) {
    EXPECT_EQ(MAX_SCENARIO_NAME_LENGTH, 53u);
    std::string_view longest;
    for (const CatalogueList& c : CATALOGUE_LISTS) {
        SCOPED_TRACE(c.title);
        for (std::size_t i = 0; i < c.list.length; ++i) {
            const ScenarioEntry& entry = c.list.entries[i];
            SCOPED_TRACE("row " + std::to_string(i + 1));
            ASSERT_NE(entry.label, nullptr);
            ASSERT_NE(entry.scenarioName, nullptr);
            EXPECT_NE(entry.label[0], '\0');
            const std::string_view name = entry.scenarioName;
            EXPECT_FALSE(name.empty());
            EXPECT_LE(name.size(), MAX_SCENARIO_NAME_LENGTH);
            if (name.size() > longest.size()) longest = name;
        }
    }
    EXPECT_EQ(longest, "PROP_HUMAN_SEAT_BUS_STOP_WAIT_MALE_LEFT_ELBOW_ON_KNEE");
    EXPECT_EQ(longest.size(), 53u);
}

TEST(Catalogue, NoListHoldsANameTwice) {
    for (const CatalogueList& c : CATALOGUE_LISTS) {
        SCOPED_TRACE(c.title);
        std::set<std::string_view> seen;
        for (std::string_view name : namesOf(c.list)) {
            EXPECT_TRUE(seen.insert(name).second) << name << " stands twice";
        }
    }
}

TEST(Catalogue, HumanAndAnimalNamesStandInTheAllList) {
    const std::vector<std::string_view> all = namesOf(allScenarios);
    const std::set<std::string_view> allNames(all.begin(), all.end());
    for (const ScenarioList* list : {&humanScenarios, &animalScenarios}) {
        for (std::string_view name : namesOf(*list)) {
            EXPECT_TRUE(allNames.count(name) == 1) << name << " is missing from the All list";
        }
    }
}

TEST(Catalogue, AllListIsStrictlyAscendingAfterFolding) {
    const std::vector<std::string_view> all = namesOf(allScenarios);
    for (std::size_t i = 1; i < all.size(); ++i) {
        EXPECT_TRUE(foldedLess(all[i - 1], all[i]))
            << "row " << i << " " << all[i - 1] << " / row " << i + 1 << " " << all[i];
    }
}

// Pairs where "_" meets a letter: a plain byte order would swap each of them.
TEST(Catalogue, UnderscoreSortsBeforeLettersInTheAllList) {
    struct Pair {
        std::string_view first;
        std::string_view second;
    };
    const Pair pairs[] = {
        {"WORLD_DOG_SITTING__ROTTWEILER", "WORLD_DOG_SITTING_RETRIEVER"},
        {"WORLD_HUMAN_HANG_OUT_STREET_FEMALE_ARM_SIDE",
         "WORLD_HUMAN_HANG_OUT_STREET_FEMALE_ARMS_CROSSED"},
        {"WORLD_PIG_GRAZING", "WORLD_PIGEON_FEEDING"},
        {"WORLD_VEHICLE_BIKE_OFF_ROAD_RACE", "WORLD_VEHICLE_BIKER"},
        {"WORLD_VEHICLE_TRUCK_LOGS", "WORLD_VEHICLE_TRUCKS_TRAILERS"},
    };
    const std::vector<std::string_view> all = namesOf(allScenarios);
    for (const Pair& pair : pairs) {
        SCOPED_TRACE(std::string(pair.first));
        EXPECT_FALSE(pair.first < pair.second);
        const auto first = std::find(all.begin(), all.end(), pair.first);
        const auto second = std::find(all.begin(), all.end(), pair.second);
        ASSERT_NE(first, all.end());
        ASSERT_NE(second, all.end());
        EXPECT_LT(first, second);
    }
    // The double underscore is a name of its own, beside the single one.
    EXPECT_NE(std::find(all.begin(), all.end(), "WORLD_DOG_SITTING_ROTTWEILER"), all.end());
}

TEST(Catalogue, LabelsFollowEachListsRule) {
    struct Rule {
        const char* title;
        const ScenarioList& list;
        std::vector<std::string_view> prefixes;
        std::vector<std::string_view> ownLabels;
    };
    const Rule rules[] = {
        {"Human",
         humanScenarios,
         {"WORLD_HUMAN_", "PROP_HUMAN_", "CODE_HUMAN_"},
         {"EAR_TO_TEXT", "EAR_TO_TEXT_FAT"}},
        {"Animal", animalScenarios, {"WORLD_", "PROP_"}, {}},
    };
    for (const Rule& rule : rules) {
        SCOPED_TRACE(rule.title);
        for (std::size_t i = 0; i < rule.list.length; ++i) {
            const ScenarioEntry& entry = rule.list.entries[i];
            const std::string label =
                expectedLabel(entry.scenarioName, rule.prefixes, rule.ownLabels);
            EXPECT_FALSE(label.empty()) << entry.scenarioName << " has no label rule";
            EXPECT_EQ(entry.label, label) << "row " << i + 1;
        }
    }
    for (std::size_t i = 0; i < allScenarios.length; ++i) {
        EXPECT_STREQ(allScenarios.entries[i].label, allScenarios.entries[i].scenarioName)
            << "All row " << i + 1;
    }
}

TEST(Catalogue, KnownRowsShowTheirLabelsAndPlayTheirNames) {
    struct Row {
        const char* title;
        const ScenarioList& list;
        std::size_t row;  // from 1, as the menu counts
        std::string_view label;
        std::string_view scenarioName;
    };
    const Row rows[] = {
        {"Human", humanScenarios, 1, "AA_COFFEE", "WORLD_HUMAN_AA_COFFEE"},
        {"Human", humanScenarios, 52, "STAND_IMPATIENT", "WORLD_HUMAN_STAND_IMPATIENT"},
        {"Human", humanScenarios, 68, "YOGA", "WORLD_HUMAN_YOGA"},
        {"Human", humanScenarios, 69, "ATM", "PROP_HUMAN_ATM"},
        {"Human", humanScenarios, 98, "STAND_IMPATIENT", "PROP_HUMAN_STAND_IMPATIENT"},
        {"Human", humanScenarios, 111, "EAR_TO_TEXT_FAT", "EAR_TO_TEXT_FAT"},
        {"All", allScenarios, 1, "BBQ_REGISTERED", "BBQ_REGISTERED"},
        {"All", allScenarios, 457, "WORLD_WHALE_SWIM", "WORLD_WHALE_SWIM"},
        {"Animal", animalScenarios, 1, "BOAR_GRAZING", "WORLD_BOAR_GRAZING"},
        {"Animal", animalScenarios, 36, "BIRD_TELEGRAPH_POLE", "PROP_BIRD_TELEGRAPH_POLE"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.title) + " row " + std::to_string(r.row));
        ASSERT_GE(r.row, 1u);
        ASSERT_LE(r.row, r.list.length);
        const ScenarioEntry& entry = r.list.entries[r.row - 1];
        EXPECT_EQ(entry.label, r.label);
        EXPECT_EQ(entry.scenarioName, r.scenarioName);
    }
}

namespace {

// Each name and the lists it is in ("All,Human"), by the catalogue or by
// the game's scenario table.
using ListsByName = std::map<std::string, std::string>;

ListsByName catalogueLists() {
    ListsByName lists;
    for (const CatalogueList& c : CATALOGUE_LISTS) {
        for (std::string_view name : namesOf(c.list)) {
            std::string& of = lists[std::string(name)];
            of += of.empty() ? c.title : std::string(",") + c.title;
        }
    }
    return lists;
}

ListsByName tableLists() {
    std::ifstream file(GAME_SCENARIOS_TSV);
    ListsByName lists;
    bool header = true;
    for (std::string line; std::getline(file, line);) {
        if (line.empty() || line[0] == '#') continue;
        if (std::exchange(header, false)) continue;
        std::istringstream fields(line);
        std::string name, of;
        std::getline(fields, name, '\t');
        std::getline(fields, of, '\t');
        EXPECT_TRUE(lists.emplace(name, of).second) << name << " twice in the table";
    }
    return lists;
}

}  // namespace

// Every name of every list is in the game's table with the same lists, and
// the table has no name the catalogue lacks.
TEST(Catalogue, HoldsTheNamesOfTheGamesScenarioTableInTheSameLists) {
    const ListsByName table = tableLists();
    ASSERT_EQ(table.size(), ALL_SCENARIO_COUNT) << GAME_SCENARIOS_TSV;
    const ListsByName catalogue = catalogueLists();
    for (const auto& [name, lists] : catalogue) {
        const auto row = table.find(name);
        ASSERT_NE(row, table.end()) << name << " is not in the game's table";
        EXPECT_EQ(row->second, lists) << name;
    }
    for (const auto& [name, lists] : table) {
        EXPECT_TRUE(catalogue.contains(name)) << name << " of the table is in no list";
    }
}

// What the game plays, by its table: a human story character 104 of the
// Human list's names, 51 of them with their entry animations, and nothing
// of the Animal list; the model's animal the Animal list's 30 types that
// have animations (29 with entry animations) and nothing else.
TEST(Catalogue, TheGamePlaysOnTheCharacterWhatItsTableSays) {
    using sim::model::Character;
    const auto played = [](const ScenarioList& list, Character character, bool entryAnimation) {
        int count = 0;
        for (std::string_view name : namesOf(list)) {
            count += sim::model::whyNotPlayed(name, character, entryAnimation).empty() ? 1 : 0;
        }
        return count;
    };
    struct Count {
        const ScenarioList& list;
        Character character;
        int withoutEntry;
        int withEntry;
    };
    const Count counts[] = {
        {allScenarios, Character::Human, 104, 51},  {humanScenarios, Character::Human, 104, 51},
        {animalScenarios, Character::Human, 0, 0},  {allScenarios, Character::Animal, 30, 29},
        {humanScenarios, Character::Animal, 0, 0},  {animalScenarios, Character::Animal, 30, 29},
    };
    for (const Count& c : counts) {
        SCOPED_TRACE(std::to_string(c.list.length) +
                     (c.character == Character::Human ? " on a human" : " on an animal"));
        EXPECT_EQ(played(c.list, c.character, false), c.withoutEntry);
        EXPECT_EQ(played(c.list, c.character, true), c.withEntry);
    }
}


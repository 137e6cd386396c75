// The scenario catalogue's invariants: list sizes, the name bound, the label
// rule and order of each list, and the rows the menu is known to show.
#include "scenarios/catalogue.h"
#include "scenarios/start_reasons.h"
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

// One row of the game's scenario table, its fields as they stand.
struct TableRow {
    std::string lists, kind, klass, conditions;
};

std::map<std::string, TableRow> tableRows() {
    std::ifstream file(GAME_SCENARIOS_TSV);
    std::map<std::string, TableRow> rows;
    bool header = true;
    for (std::string line; std::getline(file, line);) {
        if (line.empty() || line[0] == '#') continue;
        if (std::exchange(header, false)) continue;
        std::istringstream fields(line);
        std::string name, onPlayer;
        TableRow row;
        std::getline(fields, name, '\t');
        std::getline(fields, row.lists, '\t');
        std::getline(fields, row.kind, '\t');
        std::getline(fields, row.klass, '\t');
        std::getline(fields, onPlayer, '\t');
        std::getline(fields, row.conditions, '\t');
        EXPECT_TRUE(rows.emplace(name, row).second) << name << " twice in the table";
    }
    return rows;
}

ListsByName tableLists() {
    ListsByName lists;
    for (const auto& [name, row] : tableRows()) lists.emplace(name, row.lists);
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
        {allScenarios, Character::Human, 104, 51}, {humanScenarios, Character::Human, 104, 51},
        {animalScenarios, Character::Human, 0, 0}, {allScenarios, Character::Animal, 30, 29},
        {humanScenarios, Character::Animal, 0, 0}, {animalScenarios, Character::Animal, 30, 29},
    };
    for (const Count& c : counts) {
        SCOPED_TRACE(std::to_string(c.list.length) +
                     (c.character == Character::Human ? " on a human" : " on an animal"));
        EXPECT_EQ(played(c.list, c.character, false), c.withoutEntry);
        EXPECT_EQ(played(c.list, c.character, true), c.withEntry);
    }
}

namespace {

const char* typeOf(const ScenarioFacts& facts) {
    return allScenarios.entries[facts.typeRow].scenarioName;
}

constexpr StartReason REASONS[] = {
    StartReason::NeedsVehicle,    StartReason::NoEntryAnimation,
    StartReason::AnimalsScenario, StartReason::AnimationOfType,
    StartReason::Group,           StartReason::Effect,
};

// The table's words that make a name's reason, as the table's own comments
// define its fields.
bool tableSays(const TableRow& row, StartReason reason, const ScenarioFacts& facts) {
    const bool type = row.kind == "type";
    switch (reason) {
        case StartReason::NeedsVehicle: return type && row.klass.starts_with("Vehicle");
        case StartReason::NoEntryAnimation:
            return type && (row.conditions.find("with-enter-clip=") == std::string::npos ||
                            row.conditions.find("with-enter-clip=0") != std::string::npos);
        case StartReason::AnimalsScenario:
            return type && (row.lists.find("Animal") != std::string::npos ||
                            row.conditions.find("models=ANIMAL_") != std::string::npos);
        case StartReason::AnimationOfType:
            return (row.kind + ",").starts_with(std::string("variant of ") + typeOf(facts) + ",");
        case StartReason::Group: return row.kind == "group";
        case StartReason::Effect: return row.kind == "effect";
        case StartReason::None: break;
    }
    return false;
}

}  // namespace

// What the catalogue knows of its names is what the game's table says.
TEST(Catalogue, KnowsWhatTheGamesTableSaysOfKnownNames) {
    struct Case {
        const char* name;
        ScenarioKind kind;
        bool needsVehicle, animals, entryAnimation;
        const char* type;  // a variant's
    };
    const Case cases[] = {
        {"WORLD_HUMAN_SMOKING", ScenarioKind::Type, false, false, true, nullptr},
        {"WORLD_HUMAN_AA_COFFEE", ScenarioKind::Type, false, false, false, nullptr},
        {"WORLD_VEHICLE_AMBULANCE", ScenarioKind::Type, true, false, false, nullptr},
        {"PARK_VEHICLE", ScenarioKind::Type, true, false, false, nullptr},
        {"WORLD_BOAR_GRAZING", ScenarioKind::Type, false, true, true, nullptr},
        {"PROP_BIRD_IN_TREE", ScenarioKind::Type, false, true, false, nullptr},
        {"WORLD_WHALE_SWIM", ScenarioKind::Type, false, true, false, nullptr},
        {"WORLD_HUMAN_SMOKING_MALE_A", ScenarioKind::Variant, false, false, false,
         "WORLD_HUMAN_SMOKING"},
        {"CODE_HUMAN_COWER_STAND_MALE", ScenarioKind::Variant, false, false, false,
         "CODE_HUMAN_STAND_COWER"},
        {"WORLD_HUMAN_STAND_IMPATIENT_FEMALE", ScenarioKind::Variant, false, false, false,
         "WORLD_HUMAN_STAND_IMPATIENT"},
        {"PROP_HUMAN_SEAT_BENCH_ALL", ScenarioKind::Group, false, false, false, nullptr},
        {"BBQ_REGISTERED", ScenarioKind::Effect, false, false, false, nullptr},
        {"CODE_HUMAN_COWER_STAND", ScenarioKind::Other, false, false, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ScenarioFacts* facts = findScenarioFacts(c.name);
        ASSERT_NE(facts, nullptr);
        EXPECT_EQ(facts->kind, c.kind);
        EXPECT_EQ(facts->needsVehicle != 0, c.needsVehicle);
        EXPECT_EQ(facts->animals != 0, c.animals);
        EXPECT_EQ(facts->entryAnimation != 0, c.entryAnimation);
        if (c.type != nullptr) {
            EXPECT_STREQ(typeOf(*facts), c.type);
        }
    }
    EXPECT_EQ(findScenarioFacts("WORLD_HUMAN_NO_SUCH_THING"), nullptr);
    // A Human and an Animal entry are found by name, though their texts are their own.
    EXPECT_EQ(findScenarioFacts(humanScenarios.entries[0].scenarioName),
              findScenarioFacts("WORLD_HUMAN_AA_COFFEE"));
}

// Each reason's words stand for names the table says them of, and every
// name given a reason is one the table says it of.
TEST(Catalogue, EveryReasonHasRowsOfTheGamesTableBehindIt) {
    const std::map<std::string, TableRow> rows = tableRows();
    ASSERT_EQ(rows.size(), ALL_SCENARIO_COUNT);
    std::map<StartReason, int> given;
    for (std::string_view name : namesOf(allScenarios)) {
        const ScenarioFacts* facts = findScenarioFacts(std::string(name).c_str());
        ASSERT_NE(facts, nullptr) << name;
        const auto row = rows.find(std::string(name));
        ASSERT_NE(row, rows.end()) << name;
        for (const bool withEntryAnimation : {false, true}) {
            const StartReason reason = startReason(*facts, withEntryAnimation);
            if (reason == StartReason::None) continue;
            ++given[reason];
            EXPECT_TRUE(tableSays(row->second, reason, *facts))
                << name << ": " << START_REASON_WORDS[static_cast<std::size_t>(reason)];
        }
    }
    for (StartReason reason : REASONS) {
        EXPECT_GT(given[reason], 0)
            << START_REASON_WORDS[static_cast<std::size_t>(reason)] << " is said of no name";
    }
    EXPECT_EQ(std::size(REASONS) + 1, std::size(START_REASON_WORDS));
}

// The menu's reason for a start that did not take is the game model's, on a
// human, for every name with its entry animation and without; and a name the
// model plays on a human is given none.
TEST(Catalogue, TheReasonIsTheGameModelsOnAHuman) {
    using sim::model::Character;
    for (std::string_view name : namesOf(allScenarios)) {
        const ScenarioFacts& facts = *findScenarioFacts(std::string(name).c_str());
        for (const bool withEntryAnimation : {false, true}) {
            SCOPED_TRACE(std::string(name) + (withEntryAnimation ? " with" : " without") +
                         " its entry animation");
            const std::string why =
                sim::model::whyNotPlayed(name, Character::Human, withEntryAnimation);
            switch (startReason(facts, withEntryAnimation)) {
                case StartReason::None:
                    if (why.empty()) break;
                    // Reasons the menu has no words for.
                    EXPECT_TRUE(why == "moves the character" || why == "has no animation" ||
                                why == "for female characters only" ||
                                why == "needs a model the player never has" ||
                                why == "not for the story character" ||
                                why == "not a scenario type")
                        << why;
                    break;
                case StartReason::NeedsVehicle: EXPECT_EQ(why, "needs a vehicle"); break;
                case StartReason::NoEntryAnimation: EXPECT_EQ(why, "no entry animation"); break;
                case StartReason::AnimalsScenario: EXPECT_EQ(why, "an animal's scenario"); break;
                case StartReason::AnimationOfType:
                    EXPECT_TRUE(why.starts_with(std::string("an animation of ") + typeOf(facts)))
                        << why;
                    break;
                case StartReason::Group:
                    EXPECT_EQ(why, "a group of scenarios, not a scenario");
                    break;
                case StartReason::Effect:
                    EXPECT_EQ(why, "a particle effect, not a scenario");
                    break;
            }
        }
    }
}

// The scenario catalogue's data: three constant tables, constant-initialised,
// one entry per line, and the facts of the game's scenario data beside the
// All list, written from game-data/scenarios.tsv by the build.
#include "scenarios/catalogue.h"

#include "scenarios/start_reasons.h"
#include "state/system_state.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>

namespace {

// One literal for both fields, so label and name are the same text.
constexpr ScenarioEntry named(const char* name) { return {name, name}; }

// All list, ascending by byte after folding letters to lower case, so "_"
// sorts before every letter. Every name is its own label. The names and
// their facts are the rows of the game's scenario data, in its order.
constexpr ScenarioEntry ALL_ENTRIES[] = {
#define SCENARIO(name, kind, needsVehicle, animals, entryAnimation, typeRow) named(name),
#include "scenarios/all_scenarios.inc"
#undef SCENARIO
};

// ALL_FACTS[i] is what the game's data says of ALL_ENTRIES[i].
constexpr ScenarioFacts ALL_FACTS[] = {
#define SCENARIO(name, kind, needsVehicle, animals, entryAnimation, typeRow) \
    {ScenarioKind::kind, needsVehicle, animals, entryAnimation, typeRow},
#include "scenarios/all_scenarios.inc"
#undef SCENARIO
};

// Human list, in menu order. Labels drop WORLD_HUMAN_, PROP_HUMAN_ or CODE_HUMAN_;
// EAR_TO_TEXT and EAR_TO_TEXT_FAT have no such prefix and are their own labels.
// clang-format off
constexpr ScenarioEntry HUMAN_ENTRIES[] = {
    {"AA_COFFEE",                      "WORLD_HUMAN_AA_COFFEE"},
    {"AA_SMOKE",                       "WORLD_HUMAN_AA_SMOKE"},
    {"BINOCULARS",                     "WORLD_HUMAN_BINOCULARS"},
    {"BUM_FREEWAY",                    "WORLD_HUMAN_BUM_FREEWAY"},
    {"BUM_SLUMPED",                    "WORLD_HUMAN_BUM_SLUMPED"},
    {"BUM_STANDING",                   "WORLD_HUMAN_BUM_STANDING"},
    {"BUM_WASH",                       "WORLD_HUMAN_BUM_WASH"},
    {"CAR_PARK_ATTENDANT",             "WORLD_HUMAN_CAR_PARK_ATTENDANT"},
    {"CHEERING",                       "WORLD_HUMAN_CHEERING"},
    {"CLIPBOARD",                      "WORLD_HUMAN_CLIPBOARD"},
    {"CONST_DRILL",                    "WORLD_HUMAN_CONST_DRILL"},
    {"COP_IDLES",                      "WORLD_HUMAN_COP_IDLES"},
    {"DRINKING",                       "WORLD_HUMAN_DRINKING"},
    {"DRUG_DEALER",                    "WORLD_HUMAN_DRUG_DEALER"},
    {"DRUG_DEALER_HARD",               "WORLD_HUMAN_DRUG_DEALER_HARD"},
    {"MOBILE_FILM_SHOCKING",           "WORLD_HUMAN_MOBILE_FILM_SHOCKING"},
    {"GARDENER_LEAF_BLOWER",           "WORLD_HUMAN_GARDENER_LEAF_BLOWER"},
    {"GARDENER_PLANT",                 "WORLD_HUMAN_GARDENER_PLANT"},
    {"GOLF_PLAYER",                    "WORLD_HUMAN_GOLF_PLAYER"},
    {"GUARD_PATROL",                   "WORLD_HUMAN_GUARD_PATROL"},
    {"GUARD_STAND",                    "WORLD_HUMAN_GUARD_STAND"},
    {"GUARD_STAND_ARMY",               "WORLD_HUMAN_GUARD_STAND_ARMY"},
    {"HAMMERING",                      "WORLD_HUMAN_HAMMERING"},
    {"HANG_OUT_STREET",                "WORLD_HUMAN_HANG_OUT_STREET"},
    {"HIKER_STANDING",                 "WORLD_HUMAN_HIKER_STANDING"},
    {"HUMAN_STATUE",                   "WORLD_HUMAN_HUMAN_STATUE"},
    {"JANITOR",                        "WORLD_HUMAN_JANITOR"},
    {"JOG_STANDING",                   "WORLD_HUMAN_JOG_STANDING"},
    {"LEANING",                        "WORLD_HUMAN_LEANING"},
    {"MAID_CLEAN",                     "WORLD_HUMAN_MAID_CLEAN"},
    {"MUSCLE_FLEX",                    "WORLD_HUMAN_MUSCLE_FLEX"},
    {"MUSCLE_FREE_WEIGHTS",            "WORLD_HUMAN_MUSCLE_FREE_WEIGHTS"},
    {"MUSICIAN",                       "WORLD_HUMAN_MUSICIAN"},
    {"PAPARAZZI",                      "WORLD_HUMAN_PAPARAZZI"},
    {"PARTYING",                       "WORLD_HUMAN_PARTYING"},
    {"PICNIC",                         "WORLD_HUMAN_PICNIC"},
    {"PROSTITUTE_HIGH_CLASS",          "WORLD_HUMAN_PROSTITUTE_HIGH_CLASS"},
    {"PROSTITUTE_LOW_CLASS",           "WORLD_HUMAN_PROSTITUTE_LOW_CLASS"},
    {"PUSH_UPS",                       "WORLD_HUMAN_PUSH_UPS"},
    {"SEAT_LEDGE",                     "WORLD_HUMAN_SEAT_LEDGE"},
    {"SEAT_LEDGE_EATING",              "WORLD_HUMAN_SEAT_LEDGE_EATING"},
    {"SEAT_STEPS",                     "WORLD_HUMAN_SEAT_STEPS"},
    {"SEAT_WALL",                      "WORLD_HUMAN_SEAT_WALL"},
    {"SEAT_WALL_EATING",               "WORLD_HUMAN_SEAT_WALL_EATING"},
    {"SEAT_WALL_TABLET",               "WORLD_HUMAN_SEAT_WALL_TABLET"},
    {"SECURITY_SHINE_TORCH",           "WORLD_HUMAN_SECURITY_SHINE_TORCH"},
    {"SIT_UPS",                        "WORLD_HUMAN_SIT_UPS"},
    {"SMOKING",                        "WORLD_HUMAN_SMOKING"},
    {"SMOKING_POT",                    "WORLD_HUMAN_SMOKING_POT"},
    {"STAND_FIRE",                     "WORLD_HUMAN_STAND_FIRE"},
    {"STAND_FISHING",                  "WORLD_HUMAN_STAND_FISHING"},
    {"STAND_IMPATIENT",                "WORLD_HUMAN_STAND_IMPATIENT"},
    {"STAND_IMPATIENT_UPRIGHT",        "WORLD_HUMAN_STAND_IMPATIENT_UPRIGHT"},
    {"STAND_MOBILE",                   "WORLD_HUMAN_STAND_MOBILE"},
    {"STAND_MOBILE_UPRIGHT",           "WORLD_HUMAN_STAND_MOBILE_UPRIGHT"},
    {"STRIP_WATCH_STAND",              "WORLD_HUMAN_STRIP_WATCH_STAND"},
    {"STUPOR",                         "WORLD_HUMAN_STUPOR"},
    {"SUNBATHE",                       "WORLD_HUMAN_SUNBATHE"},
    {"SUNBATHE_BACK",                  "WORLD_HUMAN_SUNBATHE_BACK"},
    {"SUPERHERO",                      "WORLD_HUMAN_SUPERHERO"},
    {"SWIMMING",                       "WORLD_HUMAN_SWIMMING"},
    {"TENNIS_PLAYER",                  "WORLD_HUMAN_TENNIS_PLAYER"},
    {"TOURIST_MAP",                    "WORLD_HUMAN_TOURIST_MAP"},
    {"TOURIST_MOBILE",                 "WORLD_HUMAN_TOURIST_MOBILE"},
    {"VEHICLE_MECHANIC",               "WORLD_HUMAN_VEHICLE_MECHANIC"},
    {"WELDING",                        "WORLD_HUMAN_WELDING"},
    {"WINDOW_SHOP_BROWSE",             "WORLD_HUMAN_WINDOW_SHOP_BROWSE"},
    {"YOGA",                           "WORLD_HUMAN_YOGA"},
    {"ATM",                            "PROP_HUMAN_ATM"},
    {"BBQ",                            "PROP_HUMAN_BBQ"},
    {"BUM_BIN",                        "PROP_HUMAN_BUM_BIN"},
    {"BUM_SHOPPING_CART",              "PROP_HUMAN_BUM_SHOPPING_CART"},
    {"MUSCLE_CHIN_UPS",                "PROP_HUMAN_MUSCLE_CHIN_UPS"},
    {"MUSCLE_CHIN_UPS_ARMY",           "PROP_HUMAN_MUSCLE_CHIN_UPS_ARMY"},
    {"MUSCLE_CHIN_UPS_PRISON",         "PROP_HUMAN_MUSCLE_CHIN_UPS_PRISON"},
    {"PARKING_METER",                  "PROP_HUMAN_PARKING_METER"},
    {"SEAT_ARMCHAIR",                  "PROP_HUMAN_SEAT_ARMCHAIR"},
    {"SEAT_BAR",                       "PROP_HUMAN_SEAT_BAR"},
    {"SEAT_BENCH",                     "PROP_HUMAN_SEAT_BENCH"},
    {"SEAT_BENCH_DRINK",               "PROP_HUMAN_SEAT_BENCH_DRINK"},
    {"SEAT_BENCH_DRINK_BEER",          "PROP_HUMAN_SEAT_BENCH_DRINK_BEER"},
    {"SEAT_BENCH_FOOD",                "PROP_HUMAN_SEAT_BENCH_FOOD"},
    {"SEAT_BUS_STOP_WAIT",             "PROP_HUMAN_SEAT_BUS_STOP_WAIT"},
    {"SEAT_CHAIR",                     "PROP_HUMAN_SEAT_CHAIR"},
    {"SEAT_CHAIR_DRINK",               "PROP_HUMAN_SEAT_CHAIR_DRINK"},
    {"SEAT_CHAIR_DRINK_BEER",          "PROP_HUMAN_SEAT_CHAIR_DRINK_BEER"},
    {"SEAT_CHAIR_FOOD",                "PROP_HUMAN_SEAT_CHAIR_FOOD"},
    {"SEAT_CHAIR_UPRIGHT",             "PROP_HUMAN_SEAT_CHAIR_UPRIGHT"},
    {"SEAT_CHAIR_MP_PLAYER",           "PROP_HUMAN_SEAT_CHAIR_MP_PLAYER"},
    {"SEAT_COMPUTER",                  "PROP_HUMAN_SEAT_COMPUTER"},
    {"SEAT_DECKCHAIR",                 "PROP_HUMAN_SEAT_DECKCHAIR"},
    {"SEAT_DECKCHAIR_DRINK",           "PROP_HUMAN_SEAT_DECKCHAIR_DRINK"},
    {"SEAT_MUSCLE_BENCH_PRESS",        "PROP_HUMAN_SEAT_MUSCLE_BENCH_PRESS"},
    {"SEAT_MUSCLE_BENCH_PRESS_PRISON", "PROP_HUMAN_SEAT_MUSCLE_BENCH_PRESS_PRISON"},
    {"SEAT_SEWING",                    "PROP_HUMAN_SEAT_SEWING"},
    {"SEAT_STRIP_WATCH",               "PROP_HUMAN_SEAT_STRIP_WATCH"},
    {"SEAT_SUNLOUNGER",                "PROP_HUMAN_SEAT_SUNLOUNGER"},
    {"STAND_IMPATIENT",                "PROP_HUMAN_STAND_IMPATIENT"},
    {"COWER",                          "CODE_HUMAN_COWER"},
    {"CROSS_ROAD_WAIT",                "CODE_HUMAN_CROSS_ROAD_WAIT"},
    {"PARK_CAR",                       "CODE_HUMAN_PARK_CAR"},
    {"MOVIE_BULB",                     "PROP_HUMAN_MOVIE_BULB"},
    {"MOVIE_STUDIO_LIGHT",             "PROP_HUMAN_MOVIE_STUDIO_LIGHT"},
    {"MEDIC_KNEEL",                    "CODE_HUMAN_MEDIC_KNEEL"},
    {"MEDIC_TEND_TO_DEAD",             "CODE_HUMAN_MEDIC_TEND_TO_DEAD"},
    {"MEDIC_TIME_OF_DEATH",            "CODE_HUMAN_MEDIC_TIME_OF_DEATH"},
    {"POLICE_CROWD_CONTROL",           "CODE_HUMAN_POLICE_CROWD_CONTROL"},
    {"POLICE_INVESTIGATE",             "CODE_HUMAN_POLICE_INVESTIGATE"},
    {"STAND_COWER",                    "CODE_HUMAN_STAND_COWER"},
    {"EAR_TO_TEXT",                    "EAR_TO_TEXT"},
    {"EAR_TO_TEXT_FAT",                "EAR_TO_TEXT_FAT"},
};
// clang-format on

// Animal list, in menu order. Labels drop WORLD_ or PROP_.
// clang-format off
constexpr ScenarioEntry ANIMAL_ENTRIES[] = {
    {"BOAR_GRAZING",           "WORLD_BOAR_GRAZING"},
    {"CAT_SLEEPING_GROUND",    "WORLD_CAT_SLEEPING_GROUND"},
    {"CAT_SLEEPING_LEDGE",     "WORLD_CAT_SLEEPING_LEDGE"},
    {"COW_GRAZING",            "WORLD_COW_GRAZING"},
    {"COYOTE_HOWL",            "WORLD_COYOTE_HOWL"},
    {"COYOTE_REST",            "WORLD_COYOTE_REST"},
    {"COYOTE_WANDER",          "WORLD_COYOTE_WANDER"},
    {"CHICKENHAWK_FEEDING",    "WORLD_CHICKENHAWK_FEEDING"},
    {"CHICKENHAWK_STANDING",   "WORLD_CHICKENHAWK_STANDING"},
    {"CORMORANT_STANDING",     "WORLD_CORMORANT_STANDING"},
    {"CROW_FEEDING",           "WORLD_CROW_FEEDING"},
    {"CROW_STANDING",          "WORLD_CROW_STANDING"},
    {"DEER_GRAZING",           "WORLD_DEER_GRAZING"},
    {"DOG_BARKING_ROTTWEILER", "WORLD_DOG_BARKING_ROTTWEILER"},
    {"DOG_BARKING_RETRIEVER",  "WORLD_DOG_BARKING_RETRIEVER"},
    {"DOG_BARKING_SHEPHERD",   "WORLD_DOG_BARKING_SHEPHERD"},
    {"DOG_SITTING_ROTTWEILER", "WORLD_DOG_SITTING_ROTTWEILER"},
    {"DOG_SITTING_RETRIEVER",  "WORLD_DOG_SITTING_RETRIEVER"},
    {"DOG_SITTING_SHEPHERD",   "WORLD_DOG_SITTING_SHEPHERD"},
    {"DOG_BARKING_SMALL",      "WORLD_DOG_BARKING_SMALL"},
    {"DOG_SITTING_SMALL",      "WORLD_DOG_SITTING_SMALL"},
    {"FISH_IDLE",              "WORLD_FISH_IDLE"},
    {"GULL_FEEDING",           "WORLD_GULL_FEEDING"},
    {"GULL_STANDING",          "WORLD_GULL_STANDING"},
    {"HEN_PECKING",            "WORLD_HEN_PECKING"},
    {"HEN_STANDING",           "WORLD_HEN_STANDING"},
    {"MOUNTAIN_LION_REST",     "WORLD_MOUNTAIN_LION_REST"},
    {"MOUNTAIN_LION_WANDER",   "WORLD_MOUNTAIN_LION_WANDER"},
    {"PIG_GRAZING",            "WORLD_PIG_GRAZING"},
    {"PIGEON_FEEDING",         "WORLD_PIGEON_FEEDING"},
    {"PIGEON_STANDING",        "WORLD_PIGEON_STANDING"},
    {"RABBIT_EATING",          "WORLD_RABBIT_EATING"},
    {"RATS_EATING",            "WORLD_RATS_EATING"},
    {"SHARK_SWIM",             "WORLD_SHARK_SWIM"},
    {"BIRD_IN_TREE",           "PROP_BIRD_IN_TREE"},
    {"BIRD_TELEGRAPH_POLE",    "PROP_BIRD_TELEGRAPH_POLE"},
};
// clang-format on

constexpr std::size_t nameLength(const char* name) {
    std::size_t length = 0;
    while (name[length] != '\0') ++length;
    return length;
}

template <std::size_t N>
constexpr bool namesWithinBound(const ScenarioEntry (&entries)[N]) {
    for (const ScenarioEntry& entry : entries) {
        if (nameLength(entry.scenarioName) > MAX_SCENARIO_NAME_LENGTH) return false;
    }
    return true;
}

// A variant's type is a type of the list.
constexpr bool variantsNameTypes() {
    for (const ScenarioFacts& facts : ALL_FACTS) {
        if (facts.kind != ScenarioKind::Variant) continue;
        if (facts.typeRow >= std::size(ALL_FACTS)) return false;
        if (ALL_FACTS[facts.typeRow].kind != ScenarioKind::Type) return false;
    }
    return true;
}

// The message that a start of row `row` did not take, with its reason.
constexpr std::size_t didNotStartLength(std::size_t row, bool withEntryAnimation) {
    const ScenarioFacts& facts = ALL_FACTS[row];
    const std::string_view words =
        START_REASON_WORDS[static_cast<std::size_t>(startReason(facts, withEntryAnimation))];
    std::size_t length = std::char_traits<char>::length(DID_NOT_START_FORMAT) - 2 +
                         nameLength(ALL_ENTRIES[row].scenarioName) + words.size();
    if (words.find("%s") != std::string_view::npos) {
        length = length - 2 + nameLength(ALL_ENTRIES[facts.typeRow].scenarioName);
    }
    return length;
}

constexpr std::size_t longestDidNotStartLength() {
    std::size_t longest = 0;
    for (std::size_t row = 0; row < std::size(ALL_ENTRIES); ++row) {
        for (const bool withEntryAnimation : {false, true}) {
            const std::size_t length = didNotStartLength(row, withEntryAnimation);
            if (length > longest) longest = length;
        }
    }
    return longest;
}

static_assert(std::size(START_REASON_WORDS) == static_cast<std::size_t>(StartReason::Effect) + 1);
static_assert(longestDidNotStartLength() + 1 == DID_NOT_START_CAPACITY,
              "DID_NOT_START_CAPACITY is the longest message of the catalogue and its NUL");

static_assert(std::size(ALL_ENTRIES) == ALL_SCENARIO_COUNT);
static_assert(std::size(ALL_FACTS) == ALL_SCENARIO_COUNT);
static_assert(sizeof(ScenarioFacts) == 2);
static_assert(variantsNameTypes());
static_assert(std::size(HUMAN_ENTRIES) == HUMAN_SCENARIO_COUNT);
static_assert(std::size(ANIMAL_ENTRIES) == ANIMAL_SCENARIO_COUNT);
static_assert(namesWithinBound(ALL_ENTRIES) && namesWithinBound(HUMAN_ENTRIES) &&
              namesWithinBound(ANIMAL_ENTRIES));

constexpr unsigned char folded(char c) {
    return static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
}

// The All list's order: by byte, letters folded to lower case.
constexpr bool foldedBefore(const char* a, const char* b) {
    while (*a != '\0' && folded(*a) == folded(*b)) {
        ++a;
        ++b;
    }
    return folded(*a) < folded(*b);
}

// The All list's row of `name`, found at compile time by halving its
// order; ALL_SCENARIO_COUNT when it is not there.
constexpr std::uint16_t allRowOf(const char* name) {
    std::size_t low = 0;
    std::size_t high = std::size(ALL_ENTRIES);
    while (low < high) {
        const std::size_t middle = (low + high) / 2;
        if (foldedBefore(ALL_ENTRIES[middle].scenarioName, name)) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    const bool found =
        low < std::size(ALL_ENTRIES) && std::string_view(ALL_ENTRIES[low].scenarioName) == name;
    return static_cast<std::uint16_t>(found ? low : ALL_SCENARIO_COUNT);
}

template <std::size_t N>
constexpr std::array<std::uint16_t, N> allRowsOf(const ScenarioEntry (&entries)[N]) {
    std::array<std::uint16_t, N> rows{};
    for (std::size_t i = 0; i < N; ++i) rows[i] = allRowOf(entries[i].scenarioName);
    return rows;
}

template <std::size_t N>
constexpr bool allFound(const std::array<std::uint16_t, N>& rows) {
    for (const std::uint16_t row : rows) {
        if (row == ALL_SCENARIO_COUNT) return false;
    }
    return true;
}

// The All list's own rows are found too, so the search holds its order.
constexpr auto ALL_ROWS = allRowsOf(ALL_ENTRIES);
constexpr auto HUMAN_ALL_ROWS = allRowsOf(HUMAN_ENTRIES);
constexpr auto ANIMAL_ALL_ROWS = allRowsOf(ANIMAL_ENTRIES);
static_assert(allFound(ALL_ROWS) && allFound(HUMAN_ALL_ROWS) && allFound(ANIMAL_ALL_ROWS),
              "every name of the lists stands in the All list, in its order");

constexpr bool allRowsAreTheirOwn() {
    for (std::size_t i = 0; i < ALL_ROWS.size(); ++i) {
        if (ALL_ROWS[i] != i) return false;
    }
    return true;
}
static_assert(allRowsAreTheirOwn());

}  // namespace

constinit const ScenarioList allScenarios = {ALL_ENTRIES, std::size(ALL_ENTRIES), ALL_ROWS.data()};
constinit const ScenarioList humanScenarios = {HUMAN_ENTRIES, std::size(HUMAN_ENTRIES),
                                               HUMAN_ALL_ROWS.data()};
constinit const ScenarioList animalScenarios = {ANIMAL_ENTRIES, std::size(ANIMAL_ENTRIES),
                                                ANIMAL_ALL_ROWS.data()};

// Every list's names stand in the All list, so one search covers them all.
int findAllRow(const char* name) {
    for (std::size_t i = 0; i < std::size(ALL_ENTRIES); ++i) {
        if (std::strcmp(ALL_ENTRIES[i].scenarioName, name) == 0) return static_cast<int>(i);
    }
    return -1;
}

const ScenarioFacts* findScenarioFacts(const char* name) {
    const int row = findAllRow(name);
    return row < 0 ? nullptr : &ALL_FACTS[row];
}

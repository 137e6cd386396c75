// The constant scenario catalogue: the row labels of the three scenario list
// pages, the game's scenario name behind each row, and what the game's own
// scenario data says of each name. Built in, read-only.
#pragma once

#include <cstddef>
#include <cstdint>

struct ScenarioEntry {
    const char* label;         // text of the entry's row
    const char* scenarioName;  // handed to the game unchanged
};

// Row n of a list page, counted from 1, shows entries[n - 1].
struct ScenarioList {
    const ScenarioEntry* entries;
    std::size_t length;
};

extern const ScenarioList allScenarios;
extern const ScenarioList humanScenarios;
extern const ScenarioList animalScenarios;

constexpr std::size_t ALL_SCENARIO_COUNT = 457, HUMAN_SCENARIO_COUNT = 111,
                      ANIMAL_SCENARIO_COUNT = 36;

// The play message is formatted into a fixed buffer sized for this bound.
constexpr std::size_t MAX_SCENARIO_NAME_LENGTH = 53;

// What a name is to the game's scenario data.
enum class ScenarioKind : std::uint16_t {
    Type,     // a scenario type, which the game can start
    Variant,  // one animation inside a type
    Group,    // a group of types
    Effect,   // a particle effect's name
    Other,
};

// What the game's data says of one name of the catalogue, in two bytes a
// name: every field is of one width, since the Windows build's layout puts
// bit-fields of different widths into units of their own.
struct ScenarioFacts {
    ScenarioKind kind : 3;
    std::uint16_t needsVehicle : 1;    // a type played in a vehicle
    std::uint16_t animals : 1;         // a type for animals
    std::uint16_t entryAnimation : 1;  // a type with an entry animation
    std::uint16_t typeRow : 10;        // a variant's type, as its index in allScenarios
};

// The facts of a name of the catalogue's lists; null for any other name.
const ScenarioFacts* findScenarioFacts(const char* name);

// The constant scenario catalogue: the row labels of the three scenario list
// pages, the game's scenario name behind each row, and what the game's own
// scenario data says of each name. Built in, read-only.
#pragma once

#include "scenarios/start_reasons.h"
#include "state/system_state.h"

#include <cstddef>
#include <cstdint>

// ScenarioEntry and ScenarioList are the state's (state/system_state.h),
// which lists the favourites with them.

extern const ScenarioList allScenarios;
extern const ScenarioList humanScenarios;
extern const ScenarioList animalScenarios;

// The All list's length and the longest name are the state's
// (ALL_SCENARIO_COUNT, MAX_SCENARIO_NAME_LENGTH), which sizes storage by them.
constexpr std::size_t HUMAN_SCENARIO_COUNT = 111, ANIMAL_SCENARIO_COUNT = 36;

// The row of a name of the catalogue's lists in the All list; -1 for any
// other name.
int findAllRow(const char* name);

// The facts of a name of the catalogue's lists; null for any other name.
const ScenarioFacts* findScenarioFacts(const char* name);

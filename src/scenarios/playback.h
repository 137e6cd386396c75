// Starting a scenario on the player's character where it stands, and
// ending the one it performs.
#pragma once

#include "scenarios/catalogue.h"

// Plays the entry of `list` for the activated row (menuState.currentOption).
void playSelectedScenario(const ScenarioList& list);
void stopScenario();

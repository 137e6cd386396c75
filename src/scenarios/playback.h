// Starting a scenario on the player's character where it stands, and
// ending the one it performs.
#pragma once

#include "scenarios/catalogue.h"

// Plays the entry of `list` for the activated row (menuState.currentOption).
void playSelectedScenario(const ScenarioList& list);
void stopScenario();

// In the first frame at least a second after a start, whether the
// character is using a scenario; when it is not, the player is told the
// scenario did not start. Called every frame, open menu or closed.
void checkScenarioStarted();

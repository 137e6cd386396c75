// Starting a scenario on the player's character where it stands, and
// ending the one it performs.
#pragma once

#include "scenarios/catalogue.h"

// Plays the entry of `list` for the activated row (menuState.currentOption).
void playSelectedScenario(const ScenarioList& list);
// Plays `name` where the character stands, confirms it and checks it later.
void playScenario(const char* name);
void stopScenario();

// In the first frame at least a second after a start, whether the
// character is using a scenario; when it is not, the player is told the
// scenario did not start, in the message made at the start. Called every
// frame, open menu or closed.
void checkScenarioStarted();

// "~r~Did not start: ~s~NAME", and the reason where the data knows one;
// `withEntryAnimation` tells how the name was started.
void formatDidNotStart(char* buffer, std::size_t capacity, const char* name,
                       bool withEntryAnimation);

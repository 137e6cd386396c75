// The pages with one row per scenario of a list.
#pragma once

#include "menu/rows.h"
#include "scenarios/catalogue.h"
#include "scenarios/playback.h"

// Row n plays entry n - 1 of `list` through `play`, the play operation
// bound to that same list (a row action takes no arguments).
void drawListPage(const char* title, const ScenarioList& list, RowAction play);

// Row n shows entry picks.rows[n - 1] of `list` and plays it through `play`.
void drawPickedListPage(const char* title, const ScenarioList& list, const ListPicks& picks,
                        RowAction play);

// The play operation bound to LIST.
template <const ScenarioList& LIST>
void playFrom() {
    playSelectedScenario(LIST);
}

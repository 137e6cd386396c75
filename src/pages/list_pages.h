// The pages with one row per scenario of a list.
#pragma once

#include "menu/rows.h"
#include "scenarios/catalogue.h"
#include "scenarios/playback.h"

struct Page;

// Row n plays entry n - 1 of the page's list through its play operation,
// bound to that same list (a row action takes no arguments). With
// favourites on, a page with the favourite key marks its favourites and
// takes the key on its highlighted row.
void drawListPage(const Page& page);

// Row n shows entry picks.rows[n - 1] of the page's list, an entry of All,
// and plays it through the page's play operation; favourites as above.
void drawPickedListPage(const Page& page);

// The play operation bound to LIST.
template <const ScenarioList& LIST>
void playFrom() {
    playSelectedScenario(LIST);
}

// The play operation of the favourites' list.
void playFavourite();

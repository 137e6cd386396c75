// The menu's pages, one row each: the only description of a page. A page is
// drawn by its own function, with its own rows and then its links, or it is
// a list page: a list of the catalogue, one row per entry, each playing its
// entry. Every page adds the same rows in every frame, so its count is known
// before it is drawn.
#pragma once

#include "pages/list_pages.h"
#include "pages/main_page.h"
#include "pages/page.h"
#include "pages/search.h"
#include "pages/settings_page.h"
#include "scenarios/catalogue.h"
#include "state/system_state.h"

#include <array>
#include <cstddef>
#include <cstdint>

constexpr MenuId MENU_SETTINGS = 2;
constexpr MenuId MENU_ALL = 7;
constexpr MenuId MENU_HUMAN = 8;
constexpr MenuId MENU_ANIMAL = 9;
constexpr MenuId MENU_FAVOURITES = 10;

constexpr Page drawnPage(MenuId id, const char* title, void (*draw)(const Page&),
                         std::uint16_t ownRows, std::array<MenuId, MAX_PAGE_LINKS> links = {},
                         PageAction action = {}) {
    return {id,      title,  isLargeTitle(title), draw, ownRows, links, action, nullptr,
            nullptr, nullptr};
}

template <const ScenarioList& LIST>
constexpr Page listPage(MenuId id, const char* title) {
    return {id, title, isLargeTitle(title), nullptr, 0, {}, {}, &LIST, playFrom<LIST>, nullptr};
}

// A list page of the entries of LIST that `picks` names, each playing its
// entry through `play`.
template <const ScenarioList& LIST>
constexpr Page pickedListPage(MenuId id, const char* title, const ListPicks& picks,
                              RowAction play) {
    return {id, title, isLargeTitle(title), nullptr, 0, {}, {}, &LIST, play, &picks};
}

// The favourites, in the order they were added, while they are switched on.
constexpr Page favouritesPage(MenuId id, const char* title) {
    Page page = {id, title, isLargeTitle(title),          nullptr,       0,
                 {}, {},    &systemState.favourites.list, playFavourite, nullptr};
    page.favouriteKey = true;
    page.switchedOnBy = &MenuSettings::favourites;
    page.emptyRow = "No favourites yet";
    return page;
}

inline constexpr Page PAGES[] = {
    drawnPage(MENU_MAIN, "Korvandel", drawMainPage, MAIN_PAGE_OWN_ROWS,
              {MENU_ALL, MENU_HUMAN, MENU_ANIMAL, MENU_FAVOURITES, MENU_SETTINGS},
              {"Search", openSearchKeyboard, &MenuSettings::search, MENU_SETTINGS}),
    savedOnLeave(drawnPage(MENU_SETTINGS, "Settings", drawSettingsPage, SETTINGS_PAGE_ROWS)),
    withFavouriteKey(listPage<allScenarios>(MENU_ALL, "All")),
    withFavouriteKey(listPage<humanScenarios>(MENU_HUMAN, "Human")),
    withFavouriteKey(listPage<animalScenarios>(MENU_ANIMAL, "Animal")),
    favouritesPage(MENU_FAVOURITES, "Favourites"),
    // The last search's matches among All.
    withFavouriteKey(pickedListPage<allScenarios>(MENU_RESULTS, "Results", searchState.results,
                                                  playSearchResult)),
};

constexpr std::size_t linkCount(const Page& page) {
    std::size_t count = 0;
    while (count < MAX_PAGE_LINKS && page.links[count] != MENU_CLOSED) ++count;
    return count;
}

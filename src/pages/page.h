// A row of the page table (pages/page_table.h): what describes a page.
#pragma once

#include "menu/rows.h"
#include "scenarios/catalogue.h"
#include "state/system_state.h"

#include <array>
#include <cstddef>
#include <cstdint>

// Room for a few more links than the main page has, so that a new page is
// one more entry of its links.
constexpr std::size_t MAX_PAGE_LINKS = 8;

// A row of a drawn page that runs an action, placed among its links: before
// the link to page `before`, while the setting `shown` is on.
struct PageAction {
    const char* label;
    RowAction action;
    bool MenuSettings::*shown;  // null, with a null label: a page with no such row
    MenuId before;
};

struct Page {
    MenuId id;
    const char* title;
    bool largeTitle;                 // isLargeTitle(title)
    void (*draw)(const Page& page);  // null for a list page
    std::uint16_t ownRows;           // the rows draw adds before the links
    // The pages linked to, in row order, each labelled with its title; a
    // MENU_CLOSED ends the list.
    std::array<MenuId, MAX_PAGE_LINKS> links;
    PageAction action;
    const ScenarioList* list;  // a list page's list
    RowAction play;            // and the play action bound to it
    // A list page of some entries of its list, which change at run time;
    // null for one of every entry.
    const ListPicks* picks;
    // Leaving the page writes what the player changed to the settings file,
    // as closing the menu does.
    bool savedOnLeave = false;
    // A list page of the catalogue's names: with favourites on, the
    // favourite key acts on its rows and its favourites are marked.
    bool favouriteKey = false;
    // The page and the links to it exist only while this setting is on;
    // null for always.
    bool MenuSettings::*switchedOnBy = nullptr;
    // The one row, doing nothing, that a list page shows while its list is
    // empty; null for a list never empty.
    const char* emptyRow = nullptr;
};

constexpr Page savedOnLeave(Page page) {
    page.savedOnLeave = true;
    return page;
}

constexpr Page withFavouriteKey(Page page) {
    page.favouriteKey = true;
    return page;
}

// The search: a text typed into the game's on-screen keyboard, found
// anywhere in the names of All, and the results page's rows.
#pragma once

#include "state/system_state.h"

#include <cstddef>

// The results page's id, the page table's row of which lists the results.
constexpr MenuId MENU_RESULTS = 11;

// The text label of the game's own that titles the keyboard ("Enter
// Message").
constexpr const char* SEARCH_KEYBOARD_TITLE = "FMMC_KEY_TIP8";

// The main page's "Search" row: opens the keyboard with the last search's
// text. From the next frame the menu waits for it (updateSearchKeyboard).
void openSearchKeyboard();

// Once a frame while the keyboard is up, in place of the menu: nothing while
// the player edits; when the text is done, the search, and the results page
// or the message that nothing matches; on a cancel, on any other answer or
// on an empty text, the main page as it was.
void updateSearchKeyboard();

// Every name of All that holds `text` (`length` bytes), without regard to
// case or to the blanks before and after it, in All's order, into
// `results`. A text of blanks alone matches nothing.
void findScenarios(const char* text, std::size_t length, ListPicks& results);

// Plays the result of the activated row.
void playSearchResult();

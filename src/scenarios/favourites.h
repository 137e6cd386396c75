// The player's favourite scenarios: in fixed storage, in the order they
// were added, each by its row of the All list, and kept in the settings
// file's section "Favourites", one key a name.
#pragma once

#include "state/system_state.h"

#include <cstdint>

constexpr const char* FAVOURITES_SECTION = "Favourites";
// The value of each key; a key's value is not read back.
constexpr const char* FAVOURITE_VALUE = "1";

inline bool isFavourite(std::uint16_t allRow) { return systemState.favourites.marked[allRow]; }

enum class FavouriteChange { Added, TakenOut, Full };

// Adds the name of All-list row `allRow` to the favourites, or takes it out
// when it is one. Adding to FAVOURITES_CAPACITY favourites is refused.
FavouriteChange toggleFavourite(std::uint16_t allRow);

// Takes the keys of the section, in order: a name of the lists that is not
// a favourite yet, up to the capacity. Other keys are skipped and left in
// the file. Runs at load, after the menu's section is read.
void loadFavourites();

// Deletes the keys of the names taken out and writes those of the names
// added since the last save, in their order. Returns false when a write
// failed; that change is tried again at the next save.
bool saveFavourites();

// Turns the player's input into menu actions: open, move, wrap, select,
// go back, close, and entering the page a link row asked for.
#pragma once

#include "state/system_state.h"

#include <cstdint>

bool isOpenRequested();
void openMenu();
// A page's rows and whether Left and Right jump on it: the page table's
// answers, which navigation, below the pages, is handed.
using PageRows = std::uint16_t (*)(MenuId page);
using PageTest = bool (*)(MenuId page);
void applyPendingMenu(PageRows rowsOf);
void handleNavigation(PageTest isListPage);
void moveUp();
void moveDown();
void wrapToLast();
void wrapToFirst();
void goBack();
void closeMenu();
bool isSelectPressed();
// The favourite control or key, tested as Select is, without a sound.
bool isFavouritePressed();

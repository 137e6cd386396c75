// Turns the player's input into menu actions: open, move, wrap, select,
// go back, close, and entering the page a link row asked for.
#pragma once

#include "state/system_state.h"

bool isOpenRequested();
void openMenu();
void applyPendingMenu();
// Whether Left and Right jump on a page: the page table's answer, which
// navigation, below the pages, is handed.
using PageTest = bool (*)(MenuId page);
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

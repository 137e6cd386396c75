// Turns the player's input into menu actions: open, move, wrap, select,
// go back, close, and entering the page a link row asked for.
#pragma once

#include "state/system_state.h"

// Menu controls on the menu's control group.
constexpr int CONTROL_OPEN = 206;  // held while CONTROL_DOWN is pressed, it opens
constexpr int CONTROL_DOWN = 187;
constexpr int CONTROL_UP = 188;
constexpr int CONTROL_BACK = 202;
constexpr int CONTROL_SELECT = 201;
constexpr int CONTROL_LEFT = 189;
constexpr int CONTROL_RIGHT = 190;

void playMenuSound(const char* name);
bool isControlPressed(int control);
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

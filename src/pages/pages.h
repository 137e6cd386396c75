// The menu's pages. Each draws its title and its rows, in a fixed order,
// every frame it is open; the rows do the rest.
#pragma once

#include "state/system_state.h"

#include <cstdint>

void drawCurrentPage();
// The rows `page` adds in every frame it is drawn; 0 for no page.
std::uint16_t pageRowCount(MenuId page);
void drawMainPage();
void drawSettingsPage();

// The menu's pages. Each draws its title and its rows, in a fixed order,
// every frame it is open; the rows do the rest.
#pragma once

void drawCurrentPage();
void drawMainPage();
void drawSettingsPage();

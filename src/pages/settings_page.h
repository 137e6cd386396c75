// The settings page: title and option alignment, the menu's position, the
// product's web page and the game's version.
#pragma once

#include <cstdint>

struct Page;

constexpr std::uint16_t SETTINGS_PAGE_ROWS = 5;

void drawSettingsPage(const Page& page);

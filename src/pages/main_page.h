// The main page: the entry-animation toggle, the stop row, then its links.
#pragma once

#include <cstdint>

struct Page;

constexpr std::uint16_t MAIN_PAGE_OWN_ROWS = 2;

void drawMainPage(const Page& page);

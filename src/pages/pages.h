// The menu's pages as the frame loop and navigation see them: by id, from
// the page table (pages/page_table.h).
#pragma once

#include "state/system_state.h"

#include <cstdint>

struct Page;

// The page's row, or null for an id that names no page.
const Page* findPage(MenuId id);

// Draws the page shown. Each draws its title and its rows, in a fixed order,
// every frame it is open; the rows do the rest.
void drawCurrentPage();

// The rows `page` adds in every frame it is drawn; 0 for no page.
std::uint16_t pageRowCount(MenuId page);

// The pages on which Left and Right jump: the list pages.
bool isListPage(MenuId page);

// Whether going from page `left` to page `now` writes to the settings file:
// a close, or leaving a page saved on leave.
bool isSaveDue(MenuId left, MenuId now);

// The rows of a drawn page's links, each to its page, labelled with its title.
void addPageLinks(const Page& page);

// The row operations a page calls, one per row, in display order, every
// frame. Each one counts its row, lays it out and draws it when it lies in
// the visible window, and activates it when it is the highlighted row and
// select is pressed, all inside the one call.
#pragma once

#include <cstddef>
#include <cstdint>

using RowAction = void (*)();

// The target of a row that leads to no page.
constexpr std::int32_t NO_LINK = -1;

// Room for a page-link label, its suffix "  ~b~" and the NUL.
constexpr std::size_t LINK_LABEL_BUFFER_SIZE = 69;
constexpr const char* LINK_LABEL_SUFFIX = "  ~b~";

void noAction();
void addOption(const char* label, RowAction action, std::int32_t target);
void addPageLink(const char* label, std::int32_t target);
bool addToggle(const char* label, bool& flag);
void drawToggleBox(int state);
void addPositionItem(float value, bool& increaseRequested, bool& decreaseRequested);
void drawNumber(float value, float x);
const char* pageLinkLabel(const char* text);

// Of the next `count` rows a page adds, the ones from index `first` up to,
// not including, `last` lie in the visible window.
struct RowRange {
    std::size_t first;
    std::size_t last;
};
RowRange visibleRows(std::size_t count);

// Counts `count` rows that lie outside the window, as addOption would.
void skipRows(std::size_t count);

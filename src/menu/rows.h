// The row operations a page calls, one per row, in display order, every
// frame. Each one counts its row, lays it out and draws it when it lies in
// the visible window, and activates it when it is the highlighted row and
// select is pressed, all inside the one call.
#pragma once

#include "menu/frame.h"
#include "menu/navigation.h"
#include "state/system_state.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

using RowAction = void (*)();

// The target of a row that leads to no page.
constexpr std::int32_t NO_LINK = -1;

constexpr const char* LINK_LABEL_SUFFIX = "  ~b~";

// A page link's label with its suffix, made at compile time for the page
// table's links. Labels longer than the room allows are cut, so the suffix
// always fits.
constexpr LinkLabel linkLabel(const char* text) {
    constexpr std::size_t suffixLength = std::char_traits<char>::length(LINK_LABEL_SUFFIX);
    constexpr std::size_t maxLabel = LINK_LABEL_BUFFER_SIZE - suffixLength - 1;
    LinkLabel label{};
    std::size_t length = 0;
    while (length < maxLabel && text[length] != '\0') {
        label.text[length] = text[length];
        ++length;
    }
    for (std::size_t i = 0; i < suffixLength; ++i) label.text[length + i] = LINK_LABEL_SUFFIX[i];
    return label;
}

// The window holds rows 1 to 14 while the current row is at most 14, else
// the 14 rows that end with the current one, so that it sits in the last slot.
inline int firstVisibleRow(int current) {
    return current <= MAX_VISIBLE_ROWS ? 1 : current - MAX_VISIBLE_ROWS + 1;
}
inline int lastVisibleRow(int current) { return firstVisibleRow(current) + MAX_VISIBLE_ROWS - 1; }

inline bool isCurrentRow() { return menuState.optionCounter == menuState.currentOption; }

void noAction();

// Where a row's text starts (its middle when centred) and the room it has
// with Fit Text: the same for every row of its kind in a frame, so a list
// page works it out once.
struct RowPlace {
    float x;
    TextRoom room;  // its key 0 for no decision: Fit Text off, or a page drawn as is
    bool centred;
};

inline RowPlace rowPlace(bool withValue) {
    const HorizontalLayout& h = fitting.horizontal;
    const bool centred = menuState.centreOptions;
    return {menuState.menuX + (centred ? h.menuCentreX : h.rowTextX),
            fitting.frameRowRooms[withValue][centred], centred};
}

// The y of a row's text in each slot of the window, 1 to MAX_VISIBLE_ROWS,
// worked out at compile time in the float operations of a run; slot 0, a
// row outside the window, has the 0 of rowY.
inline constexpr auto ROW_TEXT_Y = [] {
    std::array<float, MAX_VISIBLE_ROWS + 1> y{};
    for (int slot = 1; slot <= MAX_VISIBLE_ROWS; ++slot) {
        y[slot] = static_cast<float>(slot) * menuLayout.rowHeight + menuLayout.rowTextY;
    }
    return y;
}();

// A row inside the window, drawn at `place` and y: white text, or black
// when `current`, in which case select runs the action and a link sets
// pendingMenu, before the text is drawn; `text` as Fit Text decided it, a
// scale of 0 drawing at the body's own. SCALED: the text may be decided
// smaller; without, it is drawn as is and nothing is tested.
template <bool SCALED>
[[gnu::always_inline]] inline void drawRowText(FittedText text, bool current, RowAction action,
                                               std::int32_t target, const RowPlace& place,
                                               float y) {
    applyBaseTextStyle();
    native::setTextFont(FONT_BODY);
    setTextColour(menuStyle.optionTextColour);
    if (current) {
        native::setTextFont(FONT_BODY);
        setTextColour(menuStyle.selectedTextColour);
        if (isSelectPressed()) {
            menuState.optionPressed = true;
            action();
            if (target != NO_LINK) menuState.pendingMenu = target;
        }
    }
    if (place.centred) native::setTextCentre(1);
    if (SCALED && text.scale != 0.0f) setTextScale(text.scale, text.scale);
    drawText(text.text, place.x, y);
}

// The slot of the window row `row` is drawn in, 1 to MAX_VISIBLE_ROWS, or 0
// outside it; the usual window, not scrolled, tested first.
inline int windowSlot(int row) {
    const int current = menuState.currentOption;
    if (current <= MAX_VISIBLE_ROWS) return row <= MAX_VISIBLE_ROWS ? row : 0;
    const int slot = row - firstVisibleRow(current) + 1;
    return slot >= 1 && slot <= MAX_VISIBLE_ROWS ? slot : 0;
}

// Frame by frame for one row of a drawn page, at `place`:
//   outside the window   counted only; rowY stays 0; gives false
//   inside               drawn as drawRowText draws it, rowY its y; gives true
// With Fit Text its text is fitted in the page's text slot of its number.
// Forced inline, as a page's frame is mostly its rows.
[[gnu::always_inline]] inline bool addRowAt(const char* label, RowAction action,
                                            std::int32_t target, const RowPlace& place) {
    const int row = ++menuState.optionCounter;
    const int slot = windowSlot(row);
    menuState.rowY = ROW_TEXT_Y[slot];
    if (slot == 0) return false;
    if (place.room.key == 0) {
        drawRowText<false>({label, 0.0f}, isCurrentRow(), action, target, place, ROW_TEXT_Y[slot]);
        return true;
    }
    const FittedText text =
        fitText(label, static_cast<std::uint16_t>(fitting.pageSlots.rows + row - 1), FONT_BODY,
                menuLayout.textScale, place.room);
    fitting.allAsIs &= text.scale == 0.0f;
    drawRowText<true>(text, isCurrentRow(), action, target, place, ROW_TEXT_Y[slot]);
    return true;
}

// A row placed as its kind is in this frame: a row with a check box or
// number (`withValue`) has its room short of it.
[[gnu::always_inline]] inline bool addOption(const char* label, RowAction action,
                                             std::int32_t target, bool withValue = false) {
    return addRowAt(label, action, target, rowPlace(withValue));
}

// Of the next `count` rows a page adds, the ones from index `first` up to,
// not including, `last` lie in the visible window. A long list adds only
// those, and counts the others with skipRows.
struct RowRange {
    std::size_t first;
    std::size_t last;
};
RowRange visibleRows(std::size_t count);

// Counts `count` rows that lie outside the window, as addOption would.
void skipRows(std::size_t count);

// A row that runs `action` when activated. Out of line, for the pages' few
// rows of their own: inline, each would cost its whole body in code.
void addActionRow(const char* label, RowAction action);

// The game's own menus mark a row with it.
constexpr const char* FAVOURITE_MARK = "shop_new_star";

// A favourite's mark on a row drawn at y. The frame has already asked for
// the textures.
[[gnu::always_inline]] inline void drawFavouriteMark(float y) {
    const HorizontalLayout& h = fitting.horizontal;
    drawMenuSprite(FAVOURITE_MARK, menuState.menuX + h.valueX, y + menuLayout.boxBelowRow,
                   h.markWidth, menuLayout.markHeight, WHITE);
}

// Inverts `flag` in the frame the row is activated, and then gives true.
bool addToggle(const char* label, bool& flag);

// Draws `value` as a number at x and the y of the row just added.
void drawNumber(float value, float x);

// The request flags are the caller's; this only ever sets them. Right wins
// over left, and a frame in which the row is activated adjusts nothing.
void addPositionItem(float value, bool& increaseRequested, bool& decreaseRequested);

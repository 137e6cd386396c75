// The row operations a page calls, one per row, in display order, every
// frame. Each one counts its row, lays it out and draws it when it lies in
// the visible window, and activates it when it is the highlighted row and
// select is pressed, all inside the one call.
#pragma once

#include "menu/frame.h"
#include "menu/navigation.h"
#include "state/system_state.h"

#include <cstddef>
#include <cstdint>
#include <string>

using RowAction = void (*)();

// The target of a row that leads to no page.
constexpr std::int32_t NO_LINK = -1;

constexpr const char* LINK_LABEL_SUFFIX = "  ~b~";

// A page link's label with its suffix. Labels longer than the room allows
// are cut, so the suffix always fits.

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
// page works it out once. FITTED: with either of the menu's fitting
// settings on; without them a row is drawn with the layout's own values and
// costs no more than before they existed.
struct RowPlace {
    float x;
    TextRoom room;  // its key 0 while Fit Text is off
    bool centred;
};

template <bool FITTED>
inline RowPlace rowPlace(bool withValue) {
    const HorizontalLayout& h = FITTED ? fitting.horizontal : LAYOUT_HORIZONTAL;
    const bool centred = menuState.centreOptions;
    return {menuState.menuX + (centred ? h.menuCentreX : h.rowTextX),
            FITTED ? fitting.rowRooms[withValue][centred] : TextRoom{0.0f, 0}, centred};
}

// Frame by frame for one row:
//   outside the window   counted only; rowY stays 0
//   inside, not current  white text
//   current              black text; with select pressed, the action runs
//                        and a link sets pendingMenu, before the text is drawn
// With Fit Text the row's text, of the text slot `slot` (PAGE_ROW_SLOT for a
// drawn page's own rows and links), is fitted to its room.
// Inline, as a list page's frame is mostly its rows: forced, since with both
// forms of a row inside it the compiler would keep it out of line.
// `hoisted`: the place a list page worked out for all its rows, or null
// for a row of its own, placed once it is known to be in the window.
template <bool FITTED>
[[gnu::always_inline]] inline void addRowAt(const char* label, RowAction action,
                                            std::int32_t target, std::uint16_t slot,
                                            const RowPlace* hoisted, bool withValue) {
    const int row = ++menuState.optionCounter;
    menuState.rowY = 0.0f;
    const int first = firstVisibleRow(menuState.currentOption);
    if (row < first || row > lastVisibleRow(menuState.currentOption)) return;
    const float y =
        static_cast<float>(row - first + 1) * menuLayout.rowHeight + menuLayout.rowTextY;
    menuState.rowY = y;
    FittedText fitted{label, 0.0f};
    RowPlace fittedPlace{};
    if (FITTED) {
        fittedPlace = hoisted != nullptr ? *hoisted : rowPlace<FITTED>(withValue);
        if (fittedPlace.room.key != 0) {
            if (slot == PAGE_ROW_SLOT) {
                slot = static_cast<std::uint16_t>(fitting.pageSlots.rows + row - 1);
            }
            fitted = fitText(label, slot, FONT_BODY, menuLayout.textScale, fittedPlace.room);
        }
    }
    applyBaseTextStyle();
    native::setTextFont(FONT_BODY);
    setTextColour(menuStyle.optionTextColour);
    if (isCurrentRow()) {
        native::setTextFont(FONT_BODY);
        setTextColour(menuStyle.selectedTextColour);
        if (isSelectPressed()) {
            menuState.optionPressed = true;
            action();
            if (target != NO_LINK) menuState.pendingMenu = target;
        }
    }
    const RowPlace place = FITTED               ? fittedPlace
                           : hoisted != nullptr ? *hoisted
                                                : rowPlace<FITTED>(withValue);
    if (place.centred) native::setTextCentre(1);
    if (FITTED && fitted.scale != 0.0f) setTextScale(fitted.scale, fitted.scale);
    drawText(fitted.text, place.x, y);
}

// A row with a check box or number (`withValue`) has its room short of it.
template <bool FITTED>
[[gnu::always_inline]] inline void addRow(const char* label, RowAction action, std::int32_t target,
                                          std::uint16_t slot, bool withValue) {
    addRowAt<FITTED>(label, action, target, slot, nullptr, withValue);
}

[[gnu::always_inline]] inline void addOption(const char* label, RowAction action,
                                             std::int32_t target,
                                             std::uint16_t slot = PAGE_ROW_SLOT,
                                             bool withValue = false) {
    if (isMenuFitted()) {
        addRow<true>(label, action, target, slot, withValue);
    } else {
        addRow<false>(label, action, target, slot, withValue);
    }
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

// A row that leads to page `target`. The page table's links have their
// labels made at compile time (linkLabel); any other label is made each
// frame, into the state's one buffer that pageLinkLabel fills and returns.
void addPageLink(const char* label, std::int32_t target);
const char* pageLinkLabel(const char* text);

// The check box of the row just added, state 0 or 1; the current row shows
// its plain box under the highlighted form.
void drawToggleBox(int state);

// The game's own menus mark a row with it.
constexpr const char* FAVOURITE_MARK = "shop_new_star";

// A favourite's mark on the row just added, inside the window; FITTED as
// for a row. The frame has already asked for the textures.
template <bool FITTED>
[[gnu::always_inline]] inline void drawFavouriteMark() {
    const HorizontalLayout& h = FITTED ? fitting.horizontal : LAYOUT_HORIZONTAL;
    drawMenuSprite(FAVOURITE_MARK, menuState.menuX + h.valueX,
                   menuState.rowY + menuLayout.boxBelowRow, h.markWidth, menuLayout.markHeight,
                   WHITE);
}

// Inverts `flag` in the frame the row is activated, and then gives true.
bool addToggle(const char* label, bool& flag);

// Draws `value` as a number at x and the y of the row just added.
void drawNumber(float value, float x);

// The request flags are the caller's; this only ever sets them. Right wins
// over left, and a frame in which the row is activated adjusts nothing.
void addPositionItem(float value, bool& increaseRequested, bool& decreaseRequested);

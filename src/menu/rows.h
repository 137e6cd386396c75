// The row operations a page calls, one per row, in display order, every
// frame. Each one counts its row, lays it out and draws it when it lies in
// the visible window, and activates it when it is the highlighted row and
// select is pressed, all inside the one call.
#pragma once

#include "menu/frame.h"
#include "menu/state.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

using RowAction = void (*)();

// The target of a row that leads to no page.
constexpr std::int32_t NO_LINK = -1;

// Room for a page-link label, its suffix "  ~b~" and the NUL.
constexpr std::size_t LINK_LABEL_BUFFER_SIZE = 69;
constexpr const char* LINK_LABEL_SUFFIX = "  ~b~";

// A page link's label with its suffix. Labels longer than the room allows
// are cut, so the suffix always fits.
struct LinkLabel {
    char text[LINK_LABEL_BUFFER_SIZE];
};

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

constexpr float ROW_TEXT_Y = 0.125f;  // slot 1 at 0.16, slot 14 at 0.615
constexpr float ROW_TEXT_X = 0.055f;
constexpr float ROW_VALUE_X = 0.233f;  // check boxes and the position number
constexpr float BOX_Y_OFFSET = 0.015f;
constexpr float BOX_WIDTH = 0.033f;
constexpr float BOX_HEIGHT = 0.043f;

constexpr const char* PLAIN_BOXES[] = {"shop_box_blank", "shop_box_tick"};
constexpr const char* CURRENT_BOXES[] = {"shop_box_blankb", "shop_box_tickb"};

// The window holds rows 1 to 14 while the current row is at most 14, else
// the 14 rows that end with the current one, so that it sits in the last slot.
inline int firstVisibleRow(int current) {
    return current <= MAX_VISIBLE_ROWS ? 1 : current - MAX_VISIBLE_ROWS + 1;
}
inline int lastVisibleRow(int current) {
    return current <= MAX_VISIBLE_ROWS ? MAX_VISIBLE_ROWS : current;
}

// The slot (1 to 14) that row `row` takes in the window that begins with
// row `first`, or 0 outside it.
inline int slotFrom(int row, int first) {
    // Unsigned, so that one comparison finds both ends of the window.
    const unsigned slot = static_cast<unsigned>(row - first) + 1u;
    return slot <= MAX_VISIBLE_ROWS ? static_cast<int>(slot) : 0;
}
inline int rowSlot(int row, int current) { return slotFrom(row, firstVisibleRow(current)); }

// A page's rows in one pass, with the count, the current row and the
// window's first row held in locals: the calls into the game change none of
// them, and the one call that could, the current row's, is handed the count
// before it and has all three read again after it. Otherwise the menu's
// state would be read again after every call. endRowPass writes the count
// back.
struct RowPass {
    std::uint16_t row;
    std::uint16_t current;
    int first;
};

inline RowPass beginRowPass() {
    return {menuState.optionCounter, menuState.currentOption,
            firstVisibleRow(menuState.currentOption)};
}
inline void endRowPass(const RowPass& pass) { menuState.optionCounter = pass.row; }
inline bool isCurrentRow(const RowPass& pass) { return pass.row == pass.current; }

// The y of the text in each window slot, 1 to 14, worked out at compile time
// in the float operations the game's numbers come from.
constexpr float rowTextY(int slot) { return static_cast<float>(slot) * ROW_HEIGHT + ROW_TEXT_Y; }
inline constexpr auto ROW_TEXT_YS = [] {
    std::array<float, MAX_VISIBLE_ROWS + 1> ys{};
    for (int slot = 1; slot <= MAX_VISIBLE_ROWS; ++slot) ys[slot] = rowTextY(slot);
    return ys;
}();

// Where an option's text goes and whether it is centred, as the menu's
// alignment and position stand.
struct OptionText {
    float x;
    bool centre;
};
inline OptionText optionText() {
    if (menuState.centreOptions) return {menuState.menuX + MENU_CENTRE_X, true};
    return {menuState.menuX + ROW_TEXT_X, false};
}

void noAction();

// The highlighted row's text colour and, with select pressed, its action
// and its link; only one row a frame takes this.
void styleCurrentRow(RowAction action, std::int32_t target);
inline void styleCurrentRow(RowPass& pass, RowAction action, std::int32_t target) {
    menuState.optionCounter = pass.row;
    styleCurrentRow(action, target);
    pass = beginRowPass();
}

// Lays out and draws the row just counted, in window slot `slot` (1 to 14).
// No action changes rowY, so the text is drawn at the y just laid out.
[[gnu::always_inline]] inline void drawOptionRow(RowPass& pass, const char* label, RowAction action,
                                                 std::int32_t target, int slot) {
    const float y = ROW_TEXT_YS[static_cast<unsigned>(slot)];
    menuState.rowY = y;

    applyBaseTextStyle();
    native::setTextFont(FONT_BODY);
    setTextColour(menuStyle.optionTextColour);
    if (isCurrentRow(pass)) styleCurrentRow(pass, action, target);

    float x = menuState.menuX + ROW_TEXT_X;
    if (menuState.centreOptions) {
        native::setTextCentre(1);
        x = menuState.menuX + MENU_CENTRE_X;
    }
    drawText(label, x, y);
}

// Frame by frame for one row:
//   outside the window   counted only; rowY stays 0
//   inside, not current  white text
//   current              black text; with select pressed, the action runs
//                        and a link sets pendingMenu, before the text is drawn
// Always inline, so that a page's rows cost their calls into the game and
// little more, whatever the optimisation level. Gives the row's slot, 0
// outside the window.
[[gnu::always_inline]] inline int addOption(RowPass& pass, const char* label, RowAction action,
                                            std::int32_t target) {
    ++pass.row;
    const int slot = slotFrom(pass.row, pass.first);
    if (slot == 0) {
        menuState.rowY = 0.0f;
    } else {
        drawOptionRow(pass, label, action, target, slot);
    }
    return slot;
}
// The same row in a pass of its own, for callers that add rows one by one.
[[gnu::always_inline]] inline int addOption(const char* label, RowAction action,
                                            std::int32_t target) {
    RowPass pass = beginRowPass();
    const int slot = addOption(pass, label, action, target);
    endRowPass(pass);
    return slot;
}

// A row of a page's table of plain options and links.
struct OptionRow {
    const char* label;
    RowAction action;
    std::int32_t target;
};

// Of the next `count` rows a page adds, the ones from index `first` up to,
// not including, `last` lie in the visible window.
struct RowRange {
    std::size_t first;
    std::size_t last;
};
RowRange visibleRows(std::size_t count);

// Counts `count` rows that lie outside the window, as addOption would.
void skipRows(std::size_t count);

// Adds a row for each of `count` entries, as one addOption each would:
// rowOf(entry) gives the row's label, action and link. The rows before and
// after the window are counted in one step each, and the ones in it take
// one slot after another, with the count, the current row and the text's
// place held in locals: the only call that could read or change them is
// the current row's, so the menu's state is brought up to date before it
// and read again after it.
template <typename Entry, typename RowOf>
void addOptionRun(const Entry* entries, std::size_t count, RowOf rowOf) {
    const RowRange visible = visibleRows(count);
    skipRows(visible.first);
    std::uint16_t row = menuState.optionCounter;
    std::uint16_t current = menuState.currentOption;
    OptionText text = optionText();
    const float* y = &ROW_TEXT_YS[static_cast<std::size_t>(rowSlot(row + 1, current))];
    const Entry* const end = entries + visible.last;
    for (const Entry* entry = entries + visible.first; entry != end; ++entry, ++y) {
        ++row;
        applyBaseTextStyle();
        native::setTextFont(FONT_BODY);
        setTextColour(menuStyle.optionTextColour);
        if (row == current) {
            const OptionRow option = rowOf(*entry);
            menuState.optionCounter = row;
            menuState.rowY = *y;
            styleCurrentRow(option.action, option.target);
            current = menuState.currentOption;
            text = optionText();
        }
        if (text.centre) native::setTextCentre(1);
        drawText(rowOf(*entry).label, text.x, *y);
    }
    if (visible.last > visible.first) {
        menuState.optionCounter = row;
        menuState.rowY = y[-1];
    }
    skipRows(count - visible.last);
}

// A table of options, one row each in table order.
void addOptions(const OptionRow* rows, std::size_t count);
template <std::size_t N>
void addOptions(const OptionRow (&rows)[N]) {
    addOptions(rows, N);
}

// A row that leads to page `target`. The pages' own links have their
// labels made at compile time (linkLabel) and stand in their tables of
// options; any other label is made each frame, into one buffer that
// pageLinkLabel fills and returns.
void addPageLink(const char* label, std::int32_t target);
const char* pageLinkLabel(const char* text);

// The current row shows its plain box under the highlighted form. Drawn
// only on a row in the window, whose y lies between 0.16 and 0.615.
// Always inline, as the row it belongs to.
[[gnu::always_inline]] inline void drawToggleBox(const RowPass& pass, int state) {
    ensureMenuTextures();
    if (state != 0 && state != 1) return;
    const float x = menuState.menuX + ROW_VALUE_X;
    const float y = menuState.rowY + BOX_Y_OFFSET;
    drawMenuSprite(PLAIN_BOXES[state], x, y, BOX_WIDTH, BOX_HEIGHT, WHITE);
    if (isCurrentRow(pass))
        drawMenuSprite(CURRENT_BOXES[state], x, y, BOX_WIDTH, BOX_HEIGHT, WHITE);
}

[[gnu::always_inline]] inline bool addToggle(RowPass& pass, const char* label, bool& flag) {
    menuState.optionPressed = false;
    const int slot = addOption(pass, label, noAction, NO_LINK);
    const bool toggled = menuState.optionPressed;
    if (toggled) flag = !flag;
    if (slot != 0) drawToggleBox(pass, flag ? 1 : 0);
    return toggled;
}
[[gnu::always_inline]] inline bool addToggle(const char* label, bool& flag) {
    RowPass pass = beginRowPass();
    const bool toggled = addToggle(pass, label, flag);
    endRowPass(pass);
    return toggled;
}

inline void drawNumber(float value, float x) {
    native::beginTextDisplay("NUMBER");
    native::addTextComponentFloat(value, 0);
    native::endTextDisplay(x, menuState.rowY);
}

// The position row's keys, on the current row: right asks for a move to
// the right, else left for one to the left.
void requestPositionMove(bool& increaseRequested, bool& decreaseRequested);

// The request flags are the caller's; this only ever sets them. Right wins
// over left, and a frame in which the row is activated adjusts nothing.
// Always inline: the settings page is its one caller.
[[gnu::always_inline]] inline void addPositionItem(RowPass& pass, float value,
                                                   bool& increaseRequested,
                                                   bool& decreaseRequested) {
    menuState.optionPressed = false;
    // In the window, the row's y lies between 0.16 and 0.615.
    if (addOption(pass, "Menu Position", noAction, NO_LINK) != 0) {
        native::setTextFont(FONT_BODY);
        setTextScale(0.3f, 0.3f);
        native::setTextCentre(1);
        const Rgba colour = isCurrentRow(pass) ? Rgba{0, 0, 0, 255} : WHITE;
        native::setTextColour(colour.r, colour.g, colour.b, colour.a);
        drawNumber(value, menuState.menuX + ROW_VALUE_X);
    }
    if (isCurrentRow(pass) && !menuState.optionPressed) {
        requestPositionMove(increaseRequested, decreaseRequested);
    }
}
inline void addPositionItem(float value, bool& increaseRequested, bool& decreaseRequested) {
    RowPass pass = beginRowPass();
    addPositionItem(pass, value, increaseRequested, decreaseRequested);
    endRowPass(pass);
}

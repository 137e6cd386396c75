// Menu rows: the general row, page links, toggles and the position row.
#include "menu/rows.h"

#include "host/natives.h"
#include "input/bindings.h"
#include "input/keyboard.h"
#include "menu/frame.h"
#include "menu/navigation.h"
#include "menu/state.h"

#include <cstring>
#include <string>

namespace {

char linkLabelBuffer[LINK_LABEL_BUFFER_SIZE];

constexpr float ROW_TEXT_Y = 0.125f;       // slot 1 at 0.16, slot 14 at 0.615
constexpr float ROW_TEXT_X = 0.055f;
constexpr float ROW_VALUE_X = 0.233f;      // check boxes and the position number
constexpr float BOX_Y_OFFSET = 0.015f;
constexpr float BOX_WIDTH = 0.033f;
constexpr float BOX_HEIGHT = 0.043f;

// The window holds rows 1 to 14 while the current row is at most 14, else
// the 14 rows that end with the current one, so that it sits in the last slot.
int firstVisibleRow(int current) {
    return current <= MAX_VISIBLE_ROWS ? 1 : current - MAX_VISIBLE_ROWS + 1;
}
int lastVisibleRow(int current) { return current <= MAX_VISIBLE_ROWS ? MAX_VISIBLE_ROWS : current; }

// The slot (1 to 14) that row `row` takes, or 0 outside the window.
int rowSlot(int row, int current) {
    if (row < firstVisibleRow(current) || row > lastVisibleRow(current)) return 0;
    return row - firstVisibleRow(current) + 1;
}

bool isCurrentRow() { return menuState.optionCounter == menuState.currentOption; }

std::size_t clampToRows(long index, std::size_t count) {
    if (index < 0) return 0;
    return static_cast<std::size_t>(index) < count ? static_cast<std::size_t>(index) : count;
}

}  // namespace

void noAction() {}

// Frame by frame for one row:
//   outside the window   counted only; rowY stays 0
//   inside, not current  white text
//   current              black text; with select pressed, the action runs
//                        and a link sets pendingMenu, before the text is drawn
void addOption(const char* label, RowAction action, std::int32_t target) {
    ++menuState.optionCounter;
    menuState.rowY = 0.0f;
    const int slot = rowSlot(menuState.optionCounter, menuState.currentOption);
    if (slot == 0) return;
    menuState.rowY = static_cast<float>(slot) * ROW_HEIGHT + ROW_TEXT_Y;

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
    if (target != NO_LINK) label = pageLinkLabel(label);

    float x = menuState.menuX + ROW_TEXT_X;
    if (menuState.centreOptions) {
        native::setTextCentre(1);
        x = menuState.menuX + MENU_CENTRE_X;
    }
    drawText(label, x, menuState.rowY);
}

void addPageLink(const char* label, std::int32_t target) { addOption(label, noAction, target); }

bool addToggle(const char* label, bool& flag) {
    menuState.optionPressed = false;
    addOption(label, noAction, NO_LINK);
    const bool toggled = menuState.optionPressed;
    if (toggled) flag = !flag;
    drawToggleBox(flag ? 1 : 0);
    return toggled;
}

// The current row shows its plain box under the highlighted form.
void drawToggleBox(int state) {
    if (menuState.rowY >= 0.7325f || menuState.rowY <= 0.1425f) return;
    ensureMenuTextures();
    const char* const plainBoxes[] = {"shop_box_blank", "shop_box_tick"};
    const char* const currentBoxes[] = {"shop_box_blankb", "shop_box_tickb"};
    if (state != 0 && state != 1) return;
    const float x = menuState.menuX + ROW_VALUE_X;
    const float y = menuState.rowY + BOX_Y_OFFSET;
    drawMenuSprite(plainBoxes[state], x, y, BOX_WIDTH, BOX_HEIGHT, WHITE);
    if (isCurrentRow()) drawMenuSprite(currentBoxes[state], x, y, BOX_WIDTH, BOX_HEIGHT, WHITE);
}

void drawNumber(float value, float x) {
    native::beginTextDisplay("NUMBER");
    native::addTextComponentFloat(value, 0);
    native::endTextDisplay(x, menuState.rowY);
}

// The request flags are the caller's; this only ever sets them. Right wins
// over left, and a frame in which the row is activated adjusts nothing.
void addPositionItem(float value, bool& increaseRequested, bool& decreaseRequested) {
    menuState.optionPressed = false;
    addOption("Menu Position", noAction, NO_LINK);

    const double rowY = menuState.rowY;
    if (rowY > 0.1425 && rowY < 0.6325) {
        native::setTextFont(FONT_BODY);
        setTextScale(0.3f, 0.3f);
        native::setTextCentre(1);
        const Rgba colour = isCurrentRow() ? Rgba{0, 0, 0, 255} : WHITE;
        native::setTextColour(colour.r, colour.g, colour.b, colour.a);
        drawNumber(value, menuState.menuX + ROW_VALUE_X);
    }
    if (!isCurrentRow() || menuState.optionPressed) return;

    if (isControlPressed(CONTROL_RIGHT) || isKeyDown(keyBindings.rightKey)) {
        increaseRequested = true;
    } else if (isControlPressed(CONTROL_LEFT) || isKeyDown(keyBindings.leftKey)) {
        decreaseRequested = true;
    } else {
        return;
    }
    playMenuSound("Select");
}

RowRange visibleRows(std::size_t count) {
    const long next = menuState.optionCounter + 1L;  // the number the first row will carry
    return {clampToRows(firstVisibleRow(menuState.currentOption) - next, count),
            clampToRows(lastVisibleRow(menuState.currentOption) - next + 1, count)};
}

void skipRows(std::size_t count) {
    menuState.optionCounter = static_cast<std::uint16_t>(menuState.optionCounter + count);
    if (count > 0) menuState.rowY = 0.0f;
}

// Labels longer than the buffer allows are cut, so the suffix always fits.
const char* pageLinkLabel(const char* text) {
    constexpr std::size_t suffixLength = std::char_traits<char>::length(LINK_LABEL_SUFFIX);
    constexpr std::size_t maxLabel = LINK_LABEL_BUFFER_SIZE - suffixLength - 1;
    std::memset(linkLabelBuffer, 0, sizeof linkLabelBuffer);
    std::size_t length = 0;
    while (length < maxLabel && text[length] != '\0') {
        linkLabelBuffer[length] = text[length];
        ++length;
    }
    std::memcpy(linkLabelBuffer + length, LINK_LABEL_SUFFIX, suffixLength);
    return linkLabelBuffer;
}

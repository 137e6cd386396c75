// Menu rows: the action row, toggles and the position row.
#include "menu/rows.h"

#include "host/natives.h"
#include "input/bindings.h"
#include "input/keyboard.h"
#include "menu/controls.h"
#include "menu/frame.h"
#include "menu/navigation.h"
#include "menu/sounds.h"
#include "state/system_state.h"

namespace {

constexpr const char* PLAIN_BOXES[] = {"shop_box_blank", "shop_box_tick"};
constexpr const char* CURRENT_BOXES[] = {"shop_box_blankb", "shop_box_tickb"};

std::size_t clampToRows(long index, std::size_t count) {
    if (index < 0) return 0;
    return static_cast<std::size_t>(index) < count ? static_cast<std::size_t>(index) : count;
}

}  // namespace

void noAction() {}

RowRange visibleRows(std::size_t count) {
    const long next = menuState.optionCounter + 1L;  // the number the first row will carry
    return {clampToRows(firstVisibleRow(menuState.currentOption) - next, count),
            clampToRows(lastVisibleRow(menuState.currentOption) - next + 1, count)};
}

void skipRows(std::size_t count) {
    menuState.optionCounter = static_cast<std::uint16_t>(menuState.optionCounter + count);
    if (count > 0) menuState.rowY = 0.0f;
}

void addActionRow(const char* label, RowAction action) { addOption(label, action, NO_LINK); }

void drawNumber(float value, float x) {
    native::beginTextDisplay("NUMBER");
    native::addTextComponentFloat(value, 0);
    native::endTextDisplay(x, menuState.rowY);
}

namespace {

// The check box of the toggle row just drawn; the current row shows its
// plain box under the highlighted form.
[[gnu::always_inline]] inline void drawToggleBox(bool on) {
    ensureMenuTextures();
    constexpr MenuLayout l = menuLayout;
    const HorizontalLayout& h = fitting.horizontal;
    const float x = menuState.menuX + h.valueX;
    const float y = menuState.rowY + l.boxBelowRow;
    drawMenuSprite(PLAIN_BOXES[on], x, y, h.boxWidth, l.boxHeight, WHITE);
    if (isCurrentRow()) drawMenuSprite(CURRENT_BOXES[on], x, y, h.boxWidth, l.boxHeight, WHITE);
}

}  // namespace

bool addToggle(const char* label, bool& flag) {
    menuState.optionPressed = false;
    const bool shown = addOption(label, noAction, NO_LINK, true);
    const bool toggled = menuState.optionPressed;
    if (toggled) flag = !flag;
    if (shown) drawToggleBox(flag);
    return toggled;
}

void addPositionItem(float value, bool& increaseRequested, bool& decreaseRequested) {
    menuState.optionPressed = false;
    if (addOption("Menu Position", noAction, NO_LINK, true)) {
        native::setTextFont(FONT_BODY);
        setTextScale(menuLayout.textScale, menuLayout.textScale);
        native::setTextCentre(1);
        setTextColour(isCurrentRow() ? menuStyle.selectedTextColour : WHITE);
        drawNumber(value, menuState.menuX + fitting.horizontal.valueX);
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

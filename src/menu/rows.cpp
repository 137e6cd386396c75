// Menu rows: the general row, page links, toggles and the position row.
#include "menu/rows.h"

#include "host/natives.h"
#include "input/bindings.h"
#include "input/keyboard.h"
#include "menu/frame.h"
#include "menu/navigation.h"
#include "menu/state.h"

namespace {

LinkLabel linkLabelBuffer;

std::size_t clampToRows(long index, std::size_t count) {
    if (index < 0) return 0;
    return static_cast<std::size_t>(index) < count ? static_cast<std::size_t>(index) : count;
}

}  // namespace

void noAction() {}

void styleCurrentRow(RowAction action, std::int32_t target) {
    native::setTextFont(FONT_BODY);
    setTextColour(menuStyle.selectedTextColour);
    if (isSelectPressed()) {
        menuState.optionPressed = true;
        action();
        if (target != NO_LINK) menuState.pendingMenu = target;
    }
}

void addOptions(const OptionRow* rows, std::size_t count) {
    addOptionRun(rows, count, [](const OptionRow& row) { return row; });
}

void addPageLink(const char* label, std::int32_t target) {
    addOption(pageLinkLabel(label), noAction, target);
}

void requestPositionMove(bool& increaseRequested, bool& decreaseRequested) {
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

const char* pageLinkLabel(const char* text) {
    linkLabelBuffer = linkLabel(text);
    return linkLabelBuffer.text;
}

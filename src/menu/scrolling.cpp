// Fast scrolling: held moves and jumps over a window's worth of rows.
//
// Times are the tick clock's, compared as elapsed time in unsigned 32-bit
// arithmetic, so a hold that spans the clock's wrap keeps its pace.
#include "menu/scrolling.h"

#include "input/keyboard.h"
#include "menu/controls.h"
#include "menu/sounds.h"

bool isHeldStepDue(HeldDirection& hold, int control, DWORD key) {
    if (!isControlPressed(control) && !isKeyDown(key)) {
        if (hold.held && hold.steps != 0) consumeKeyRelease(key);
        hold.held = false;
        return false;
    }
    const std::uint32_t now = GetTickCount();
    if (!hold.held) {
        hold = {now, 0, true};
        return false;
    }
    const std::uint32_t due = HOLD_REPEAT_DELAY_MS + hold.steps * HOLD_REPEAT_INTERVAL_MS;
    if (now - hold.since < due) return false;
    ++hold.steps;
    return true;
}

void forgetHeldScroll() { heldScroll = {}; }

void jumpRows(int rows) {
    int target = menuState.currentOption + rows;
    if (target > menuState.optionCount) target = menuState.optionCount;
    if (target < 1) target = 1;
    menuState.currentOption = static_cast<std::uint16_t>(target);
    playMenuSound("NAV_UP_DOWN");
}

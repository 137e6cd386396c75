// Menu frame drawing, issued anew every frame while a page is open.
//
// The arithmetic is done in 32-bit floats in the order written, so that
// every position the game receives is the same on every build.
#include "menu/frame.h"

#include "host/natives.h"
#include "menu/state.h"

namespace {

constexpr float MAX_VISIBLE_ROWS_F = static_cast<float>(MAX_VISIBLE_ROWS);

// The number of rows the frame is drawn for, or the slot of the highlight.
float visibleSlots(std::uint16_t rows) {
    return rows > MAX_VISIBLE_ROWS ? MAX_VISIBLE_ROWS_F : static_cast<float>(rows);
}

// Drawn for the row count of the previous frame: this frame's rows are
// counted only after the frame is drawn.
void drawMenuBackground() {
    const float x = menuState.menuX + MENU_CENTRE_X;
    const float n = visibleSlots(menuState.optionCount);
    const float footerY = (n + 1.0f) * ROW_HEIGHT + 0.1415f;

    drawMenuSprite("interaction_bgd", x, 0.108f, MENU_WIDTH, 0.105f, menuStyle.bannerColour);
    drawMenuSprite("gradient_bgd", x, (n * ROW_HEIGHT) * 0.5f + 0.159f, MENU_WIDTH,
                   n * ROW_HEIGHT, menuStyle.backgroundColour);
    drawMenuSprite("gradient_bgd", x, footerY, MENU_WIDTH, 0.0345f, menuStyle.backgroundColour);

    const float separatorY = menuState.optionCount < MAX_VISIBLE_ROWS
                                 ? static_cast<float>(menuState.optionCount) * ROW_HEIGHT + 0.16f
                                 : 0.65f;
    drawMenuRect(x, separatorY, 0.0022f, WHITE);

    // The counter shows the raw fields, uncapped.
    applyBaseTextStyle();
    native::setTextFont(FONT_BODY);
    setTextScale(0.3f, 0.3f);
    setTextColour(menuStyle.counterTextColour);
    native::beginTextDisplay("CM_ITEM_COUNT");
    native::addTextComponentInteger(menuState.currentOption);
    native::addTextComponentInteger(menuState.optionCount);
    const float counterY = footerY - 0.0124f;
    native::endTextDisplay(menuState.menuX + 0.2205f, counterY);

    drawMenuSprite("shop_arrows_upANDdown", menuState.menuX + 0.158f, counterY + 0.014f, 0.033f,
                   0.036f, WHITE);
}

// Beyond row 14 the window scrolls, so the current row sits in slot 14.
void drawHighlightBar() {
    const float k = visibleSlots(menuState.currentOption);
    drawMenuRect(menuState.menuX + MENU_CENTRE_X, k * ROW_HEIGHT + 0.1415f, ROW_HEIGHT,
                 menuStyle.highlightColour);
}

}  // namespace

void applyBaseTextStyle() {
    native::setTextFont(FONT_BODY);
    native::setTextScale(0.3f, 0.3f);
    native::setTextColour(WHITE.r, WHITE.g, WHITE.b, WHITE.a);
    native::setTextWrap(0.0f, 1.0f);
    native::setTextCentre(0);
    native::setTextDropShadow(0, 0, 0, 0, 0);
    native::setTextOutline(0, 0, 0, 0, 0);
}

void prepareMenuFrame() {
    if (menuState.currentMenu == MENU_CLOSED) return;
    ensureMenuTextures();
    drawMenuBackground();
    drawHighlightBar();
}

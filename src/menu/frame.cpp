// Menu frame drawing, issued anew every frame while a page is open.
//
// The arithmetic is done in 32-bit floats in the order written, so that
// every position the game receives is the same on every build.
#include "menu/frame.h"

#include "host/natives.h"
#include "state/system_state.h"

#include <array>
#include <cstdint>

namespace {

constexpr float MAX_VISIBLE_ROWS_F = static_cast<float>(MAX_VISIBLE_ROWS);

// The number of rows the frame is drawn for, or the slot of the highlight.
constexpr float visibleSlots(std::uint16_t rows) {
    return rows > MAX_VISIBLE_ROWS ? MAX_VISIBLE_ROWS_F : static_cast<float>(rows);
}

// The frame's heights and offsets for each number of rows it is drawn for,
// worked out at compile time in the same float operations in the same order
// as they would be at run time, so the game receives the very same numbers.
struct FrameRows {
    float blockY;
    float blockHeight;
    float footerY;
    float separatorY;
    float counterY;
    float arrowsY;
    float highlightY;
};

// The block is centred: half its height below its top.
constexpr FrameRows frameRows(std::uint16_t rows) {
    constexpr MenuLayout l = menuLayout;
    const float n = visibleSlots(rows);
    const float footerY = (n + 1.0f) * l.rowHeight + l.slotCentreY;
    const float counterY = footerY - l.counterAboveFooter;
    return {
        .blockY = (n * l.rowHeight) * 0.5f + l.blockTopY,
        .blockHeight = n * l.rowHeight,
        .footerY = footerY,
        .separatorY = n * l.rowHeight + l.separatorTopY,
        .counterY = counterY,
        .arrowsY = counterY + l.arrowsBelowCounter,
        .highlightY = n * l.rowHeight + l.slotCentreY,
    };
}

// Indexed by a row count up to MAX_VISIBLE_ROWS; any higher count draws as
// that many.
constexpr auto FRAME_ROWS = [] {
    std::array<FrameRows, MAX_VISIBLE_ROWS + 1> table{};
    for (std::uint16_t rows = 0; rows <= MAX_VISIBLE_ROWS; ++rows) table[rows] = frameRows(rows);
    return table;
}();

const FrameRows& frameRowsFor(std::uint16_t rows) {
    return FRAME_ROWS[rows < MAX_VISIBLE_ROWS ? rows : MAX_VISIBLE_ROWS];
}

void drawMenuBackground(float menuX, std::uint16_t rows, std::uint16_t currentOption) {
    constexpr MenuLayout l = menuLayout;
    const HorizontalLayout& h = fitting.horizontal;
    const float x = menuX + h.menuCentreX;
    const FrameRows& frame = frameRowsFor(rows);

    drawMenuSprite("interaction_bgd", x, l.bannerY, h.menuWidth, l.bannerHeight,
                   menuStyle.bannerColour);
    drawMenuSprite("gradient_bgd", x, frame.blockY, h.menuWidth, frame.blockHeight,
                   menuStyle.backgroundColour);
    drawMenuSprite("gradient_bgd", x, frame.footerY, h.menuWidth, l.footerHeight,
                   menuStyle.backgroundColour);
    drawMenuRect(x, frame.separatorY, h.menuWidth, l.separatorHeight, WHITE);

    // The counter shows the current row and the page's rows, uncapped. With
    // Fit Text it ends at the footer's right edge, right-justified within a
    // wrap over the footer: the preset's wrap is set again, as the game
    // right-justifies to the last wrap given.
    applyBaseTextStyle();
    native::setTextFont(FONT_BODY);
    setTextScale(l.textScale, l.textScale);
    setTextColour(menuStyle.counterTextColour);
    if (menuSettings.fitText) {
        native::setTextJustification(TEXT_RIGHT_JUSTIFIED);
        native::setTextWrap(fitting.counterWrap[0], fitting.counterWrap[1]);
    }
    native::beginTextDisplay("CM_ITEM_COUNT");
    native::addTextComponentInteger(currentOption);
    native::addTextComponentInteger(rows);
    native::endTextDisplay(menuX + h.counterX, frame.counterY);

    drawMenuSprite("shop_arrows_upANDdown", menuX + h.arrowsX, frame.arrowsY, h.arrowsWidth,
                   l.arrowsHeight, WHITE);
}

// Beyond row 14 the window scrolls, so the current row sits in slot 14.
void drawHighlightBar(float menuX, std::uint16_t currentOption) {
    const HorizontalLayout& h = fitting.horizontal;
    drawMenuRect(menuX + h.menuCentreX, frameRowsFor(currentOption).highlightY, h.menuWidth,
                 menuLayout.rowHeight, menuStyle.highlightColour);
}

}  // namespace

void applyBaseTextStyle() {
    native::setTextFont(FONT_BODY);
    native::setTextScale(menuLayout.textScale, menuLayout.textScale);
    native::setTextColour(WHITE.r, WHITE.g, WHITE.b, WHITE.a);
    native::setTextWrap(menuLayout.textWrapStart, menuLayout.textWrapEnd);
    native::setTextCentre(0);
    native::setTextDropShadow(0, 0, 0, 0, 0);
    native::setTextEdge(0, 0, 0, 0, 0);
}

void prepareMenuFrame(std::uint16_t rows) {
    if (menuState.currentMenu == MENU_CLOSED) return;
    if (isMenuFitted()) fitMenuToScreen();
    ensureMenuTextures();
    drawMenuBackground(menuState.menuX, rows, menuState.currentOption);
    drawHighlightBar(menuState.menuX, menuState.currentOption);
}

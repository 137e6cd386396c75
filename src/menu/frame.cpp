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

constexpr FrameRows frameRows(std::uint16_t rows) {
    const float n = visibleSlots(rows);
    const float footerY = (n + 1.0f) * ROW_HEIGHT + 0.1415f;
    const float counterY = footerY - 0.0124f;
    return {
        .blockY = (n * ROW_HEIGHT) * 0.5f + 0.159f,
        .blockHeight = n * ROW_HEIGHT,
        .footerY = footerY,
        .separatorY =
            rows < MAX_VISIBLE_ROWS ? static_cast<float>(rows) * ROW_HEIGHT + 0.16f : 0.65f,
        .counterY = counterY,
        .arrowsY = counterY + 0.014f,
        .highlightY = n * ROW_HEIGHT + 0.1415f,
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
    const float x = menuX + MENU_CENTRE_X;
    const FrameRows& frame = frameRowsFor(rows);

    drawMenuSprite("interaction_bgd", x, 0.108f, MENU_WIDTH, 0.105f, menuStyle.bannerColour);
    drawMenuSprite("gradient_bgd", x, frame.blockY, MENU_WIDTH, frame.blockHeight,
                   menuStyle.backgroundColour);
    drawMenuSprite("gradient_bgd", x, frame.footerY, MENU_WIDTH, 0.0345f,
                   menuStyle.backgroundColour);
    drawMenuRect(x, frame.separatorY, 0.0022f, WHITE);

    // The counter shows the current row and the page's rows, uncapped.
    applyBaseTextStyle();
    native::setTextFont(FONT_BODY);
    setTextScale(0.3f, 0.3f);
    setTextColour(menuStyle.counterTextColour);
    native::beginTextDisplay("CM_ITEM_COUNT");
    native::addTextComponentInteger(currentOption);
    native::addTextComponentInteger(rows);
    native::endTextDisplay(menuX + 0.2205f, frame.counterY);

    drawMenuSprite("shop_arrows_upANDdown", menuX + 0.158f, frame.arrowsY, 0.033f, 0.036f, WHITE);
}

// Beyond row 14 the window scrolls, so the current row sits in slot 14.
void drawHighlightBar(float menuX, std::uint16_t currentOption) {
    drawMenuRect(menuX + MENU_CENTRE_X, frameRowsFor(currentOption).highlightY, ROW_HEIGHT,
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
    native::setTextEdge(0, 0, 0, 0, 0);
}

void prepareMenuFrame(std::uint16_t rows) {
    if (menuState.currentMenu == MENU_CLOSED) return;
    ensureMenuTextures();
    drawMenuBackground(menuState.menuX, rows, menuState.currentOption);
    drawHighlightBar(menuState.menuX, menuState.currentOption);
}

// Every position, size and offset of the menu, in one record: the frame,
// the title, the rows and the settings page's steps. Positions are
// fractions of the screen; rectangles and sprites are given by centre and
// size; every x is an offset from menuState.menuX. The numbers are held to
// their values by the layout test, so that changing one is a decision.
#pragma once

#include <cstddef>

struct MenuLayout {
    // The window of rows.
    int maxVisibleRows;
    float rowHeight;
    float menuWidth;    // of the banner, the row block, the footer and every bar
    float menuCentreX;  // where centred text and the bars stand

    // The text every row and the counter start from.
    float textScale;
    float textWrapStart;
    float textWrapEnd;

    // The banner and the title on it; a title of at most largeTitleMaxBytes
    // is drawn large (a limit of its own that merely equals the row count).
    float bannerY;
    float bannerHeight;
    float titleX;
    float titleY;
    float largeTitleY;
    float largeTitleScale;
    std::size_t largeTitleMaxBytes;

    // The frame below the banner, for n slots: the row block from blockTopY,
    // the highlight in slot n and the footer in slot n + 1, each centred on
    // slot * rowHeight + slotCentreY, and the separator at
    // n * rowHeight + separatorTopY.
    float blockTopY;
    float slotCentreY;
    float footerHeight;
    float separatorTopY;
    float separatorHeight;
    float counterX;
    float counterAboveFooter;  // the counter's y over the footer's
    float arrowsX;
    float arrowsBelowCounter;  // the arrows' y under the counter's
    float arrowsWidth;
    float arrowsHeight;

    // A row's text stands at slot * rowHeight + rowTextY; its value (check
    // box or number) at valueX.
    float rowTextX;
    float rowTextY;
    float valueX;
    float boxBelowRow;  // a check box's y under its row's
    float boxWidth;
    float boxHeight;
    // A favourite's mark, at valueX and a check box's y.
    float markWidth;
    float markHeight;

    // The settings page's moves of the whole menu.
    float menuXStep;
    float menuXLeftLimit;
    float menuXRightLimit;

    // Fit Text: what a text keeps clear of the box's edge and of a row's
    // check box or number, and the smallest scale a text shrinks to before
    // it is cut, still legible.
    float textMargin;
    float minTextScale;

    // Fit Screen: the screen the layout's fractions are drawn for (16:9), the
    // smallest and largest safe zones of the game's setting, and the step the
    // panel's shift from its place keeps to, so that the game's float noise
    // cannot move it.
    float layoutAspectRatio;
    float minSafeZoneSize;
    float maxSafeZoneSize;
    float fitShiftStep;
};

inline constexpr MenuLayout menuLayout = {
    .maxVisibleRows = 14,
    .rowHeight = 0.035f,
    .menuWidth = 0.22f,
    .menuCentreX = 0.16f,

    .textScale = 0.3f,
    .textWrapStart = 0.0f,
    .textWrapEnd = 1.0f,

    .bannerY = 0.108f,
    .bannerHeight = 0.105f,
    .titleX = 0.06f,
    .titleY = 0.12f,
    .largeTitleY = 0.085f,
    .largeTitleScale = 0.8f,
    .largeTitleMaxBytes = 14,

    .blockTopY = 0.159f,
    .slotCentreY = 0.1415f,
    .footerHeight = 0.0345f,
    .separatorTopY = 0.16f,
    .separatorHeight = 0.0022f,
    .counterX = 0.2205f,
    .counterAboveFooter = 0.0124f,
    .arrowsX = 0.158f,
    .arrowsBelowCounter = 0.014f,
    .arrowsWidth = 0.033f,
    .arrowsHeight = 0.036f,

    .rowTextX = 0.055f,
    .rowTextY = 0.125f,
    .valueX = 0.233f,
    .boxBelowRow = 0.015f,
    .boxWidth = 0.033f,
    .boxHeight = 0.043f,
    .markWidth = 0.026f,
    .markHeight = 0.034f,

    .menuXStep = 0.01f,
    .menuXLeftLimit = 0.0f,
    .menuXRightLimit = 0.68f,

    .textMargin = 0.005f,
    .minTextScale = 0.2f,

    .layoutAspectRatio = 16.0f / 9.0f,
    .minSafeZoneSize = 0.9f,
    .maxSafeZoneSize = 1.0f,
    .fitShiftStep = 1.0f / 65536.0f,
};

// The rows the window holds, as a count.
constexpr int MAX_VISIBLE_ROWS = menuLayout.maxVisibleRows;

// The menu's horizontal places and widths (offsets from menuX, fractions of
// the screen's width), as a frame draws them: the layout's, or as Fit Screen
// fits them to the screen.
struct HorizontalLayout {
    float menuCentreX;
    float menuWidth;
    float titleX;
    float counterX;
    float arrowsX;
    float arrowsWidth;
    float rowTextX;
    float valueX;
    float boxWidth;
    float markWidth;
    float textMargin;
    float menuXRightLimit;
};

inline constexpr HorizontalLayout LAYOUT_HORIZONTAL = {
    .menuCentreX = menuLayout.menuCentreX,
    .menuWidth = menuLayout.menuWidth,
    .titleX = menuLayout.titleX,
    .counterX = menuLayout.counterX,
    .arrowsX = menuLayout.arrowsX,
    .arrowsWidth = menuLayout.arrowsWidth,
    .rowTextX = menuLayout.rowTextX,
    .valueX = menuLayout.valueX,
    .boxWidth = menuLayout.boxWidth,
    .markWidth = menuLayout.markWidth,
    .textMargin = menuLayout.textMargin,
    .menuXRightLimit = menuLayout.menuXRightLimit,
};

// The layout record against the numbers the menu is drawn with: a change to
// one of them is a decision, made here as well.
#include "state/layout.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct HeldValue {
    const char* name;
    float value;
    float drawnWith;
};

constexpr MenuLayout l = menuLayout;

const HeldValue HELD[] = {
    {"rowHeight", l.rowHeight, 0.035f},
    {"menuWidth", l.menuWidth, 0.22f},
    {"menuCentreX", l.menuCentreX, 0.16f},
    {"textScale", l.textScale, 0.3f},
    {"textWrapStart", l.textWrapStart, 0.0f},
    {"textWrapEnd", l.textWrapEnd, 1.0f},
    {"bannerY", l.bannerY, 0.108f},
    {"bannerHeight", l.bannerHeight, 0.105f},
    {"titleX", l.titleX, 0.06f},
    {"titleY", l.titleY, 0.12f},
    {"largeTitleY", l.largeTitleY, 0.085f},
    {"largeTitleScale", l.largeTitleScale, 0.8f},
    {"blockTopY", l.blockTopY, 0.159f},
    {"slotCentreY", l.slotCentreY, 0.1415f},
    {"footerHeight", l.footerHeight, 0.0345f},
    {"separatorTopY", l.separatorTopY, 0.16f},
    {"separatorHeight", l.separatorHeight, 0.0022f},
    {"counterX", l.counterX, 0.2205f},
    {"counterAboveFooter", l.counterAboveFooter, 0.0124f},
    {"arrowsX", l.arrowsX, 0.158f},
    {"arrowsBelowCounter", l.arrowsBelowCounter, 0.014f},
    {"arrowsWidth", l.arrowsWidth, 0.033f},
    {"arrowsHeight", l.arrowsHeight, 0.036f},
    {"rowTextX", l.rowTextX, 0.055f},
    {"rowTextY", l.rowTextY, 0.125f},
    {"valueX", l.valueX, 0.233f},
    {"boxBelowRow", l.boxBelowRow, 0.015f},
    {"boxWidth", l.boxWidth, 0.033f},
    {"boxHeight", l.boxHeight, 0.043f},
    {"markWidth", l.markWidth, 0.026f},
    {"markHeight", l.markHeight, 0.034f},
    {"menuXStep", l.menuXStep, 0.01f},
    {"menuXLeftLimit", l.menuXLeftLimit, 0.0f},
    {"menuXRightLimit", l.menuXRightLimit, 0.68f},
    {"textMargin", l.textMargin, 0.005f},
    {"minTextScale", l.minTextScale, 0.2f},
    {"layoutAspectRatio", l.layoutAspectRatio, 16.0f / 9.0f},
    {"minSafeZoneSize", l.minSafeZoneSize, 0.9f},
    {"maxSafeZoneSize", l.maxSafeZoneSize, 1.0f},
    {"fitShiftStep", l.fitShiftStep, 1.0f / 65536.0f},
};

TEST(Layout, EveryValueIsTheOneTheMenuIsDrawnWith) {
    for (const HeldValue& held : HELD) EXPECT_EQ(held.value, held.drawnWith) << held.name;
    EXPECT_EQ(l.maxVisibleRows, 14);
    EXPECT_EQ(l.largeTitleMaxBytes, 14u);
}

// The values that follow from others, computed in single precision as the
// frame computes them: the first and last slots' rows, the separator under a
// full window.
TEST(Layout, TheDerivedPositionsAreTheOnesDrawn) {
    const auto slot = [](int n, float offset) {
        return static_cast<float>(n) * menuLayout.rowHeight + offset;
    };
    EXPECT_EQ(slot(1, l.rowTextY), 0.16f);
    EXPECT_EQ(slot(l.maxVisibleRows, l.rowTextY), 0.615f);
    EXPECT_EQ(slot(l.maxVisibleRows, l.separatorTopY), 0.65f);
}

}  // namespace

// The frame around the rows (banner, row block, footer with item counter
// and arrows, separator line, highlight bar), the page title, the menu's
// colours and layout, and the drawing primitives the rows are built on.
//
// Positions are fractions of the screen; rectangles and sprites are given by
// centre and size; every x is an offset from menuState.menuX.
#pragma once

#include "host/natives.h"
#include "state/system_state.h"

#include <cstddef>
#include <cstring>

struct Rgba {
    int r;
    int g;
    int b;
    int a;
};

struct MenuStyle {
    Rgba titleTextColour;
    Rgba counterTextColour;
    Rgba backgroundColour;
    Rgba bannerColour;
    Rgba selectedTextColour;
    Rgba optionTextColour;
    Rgba highlightColour;
};

inline constexpr MenuStyle menuStyle = {
    .titleTextColour = {255, 255, 255, 255},
    .counterTextColour = {255, 255, 255, 255},
    .backgroundColour = {0, 0, 0, 255},
    .bannerColour = {30, 144, 255, 255},
    .selectedTextColour = {0, 0, 0, 255},
    .optionTextColour = {255, 255, 255, 255},
    .highlightColour = {255, 255, 255, 200},
};

constexpr Rgba WHITE = {255, 255, 255, 255};

constexpr int MAX_VISIBLE_ROWS = 14;
constexpr float ROW_HEIGHT = 0.035f;
constexpr float MENU_WIDTH = 0.22f;
constexpr float MENU_CENTRE_X = 0.16f;

constexpr const char* MENU_TEXTURES = "CommonMenu";

constexpr int FONT_BODY = 0;
constexpr int FONT_TITLE = 1;

// The textures, the background and the highlight bar, while a page is open,
// drawn for the `rows` the open page adds.
void prepareMenuFrame(std::uint16_t rows);

// The primitives are inline: every row issues them, and out of line each
// would cost its call and the spilling of its arguments on top of the calls
// into the game.
inline void ensureMenuTextures() {
    if (!native::hasTextureDictLoaded(MENU_TEXTURES)) native::requestTextureDict(MENU_TEXTURES, 0);
}

// The one primitive out of line: its seven calls, copied into every row,
// would cost more in code to fetch than the call saves.
void applyBaseTextStyle();

inline void setTextScale(float a, float b) { native::setTextScale(a, b); }

inline void setTextColour(Rgba colour) {
    native::setTextColour(colour.r, colour.g, colour.b, colour.a);
}

inline void drawText(const char* text, float x, float y) {
    native::beginTextDisplay("STRING");
    native::addTextComponentString(text);
    native::endTextDisplay(x, y);
}

inline void drawMenuRect(float x, float y, float height, Rgba colour) {
    native::drawRect(x, y, MENU_WIDTH, height, colour.r, colour.g, colour.b, colour.a);
}

inline void drawMenuSprite(const char* spriteName, float x, float y, float width, float height,
                           Rgba colour) {
    native::drawSprite(MENU_TEXTURES, spriteName, x, y, width, height, 0.0f, colour.r, colour.g,
                       colour.b, colour.a);
}

// The longest title drawn large; a limit of its own that merely equals the row count.
constexpr std::size_t LARGE_TITLE_MAX_BYTES = 14;

inline void addTitle(const char* title) {
    applyBaseTextStyle();
    native::setTextFont(FONT_TITLE);
    setTextColour(menuStyle.titleTextColour);
    float x = menuState.menuX + 0.06f;
    if (menuState.centreTitle) {
        native::setTextCentre(1);
        x = menuState.menuX + MENU_CENTRE_X;
    }
    float y = 0.12f;
    if (std::strlen(title) <= LARGE_TITLE_MAX_BYTES) {
        setTextScale(0.8f, 0.8f);
        y = 0.085f;
    }
    drawText(title, x, y);
}

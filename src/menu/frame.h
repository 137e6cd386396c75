// The frame around the rows (banner, row block, footer with item counter
// and arrows, separator line, highlight bar), the page title, the menu's
// colours, and the drawing primitives the rows are built on. Every position
// and size comes from the layout (state/layout.h).
#pragma once

#include "host/natives.h"
#include "menu/fitting.h"
#include "state/layout.h"
#include "state/system_state.h"

#include <cstddef>
#include <string>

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

constexpr const char* MENU_TEXTURES = "CommonMenu";

constexpr int FONT_BODY = 0;
constexpr int FONT_TITLE = 1;

// SET_TEXT_JUSTIFICATION's value for text that ends at its wrap's end.
constexpr int TEXT_RIGHT_JUSTIFIED = 2;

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

inline void drawMenuRect(float x, float y, float width, float height, Rgba colour) {
    native::drawRect(x, y, width, height, colour.r, colour.g, colour.b, colour.a);
}

inline void drawMenuSprite(const char* spriteName, float x, float y, float width, float height,
                           Rgba colour) {
    native::drawSprite(MENU_TEXTURES, spriteName, x, y, width, height, 0.0f, colour.r, colour.g,
                       colour.b, colour.a);
}

// Whether a title is drawn large; known at compile time for the page
// table's titles.
constexpr bool isLargeTitle(const char* title) {
    return std::char_traits<char>::length(title) <= menuLayout.largeTitleMaxBytes;
}

// With Fit Text a title too wide for the banner is drawn smaller or cut; one
// that fits is drawn as without it.
inline void addTitle(const char* title, bool large) {
    const float scale = large ? menuLayout.largeTitleScale : menuLayout.textScale;
    FittedText fitted{title, 0.0f};
    const TextRoom& room = fitting.frameTitleRooms[menuState.centreTitle];
    if (room.key != 0) {
        fitted = fitText(title, fitting.pageSlots.title, FONT_TITLE, scale, room);
        fitting.allAsIs &= fitted.scale == 0.0f;
    }
    applyBaseTextStyle();
    native::setTextFont(FONT_TITLE);
    setTextColour(menuStyle.titleTextColour);
    const HorizontalLayout& h = fitting.horizontal;
    float x = menuState.menuX + h.titleX;
    if (menuState.centreTitle) {
        native::setTextCentre(1);
        x = menuState.menuX + h.menuCentreX;
    }
    float y = menuLayout.titleY;
    if (fitted.scale != 0.0f) {
        setTextScale(fitted.scale, fitted.scale);
    } else if (large) {
        setTextScale(scale, scale);
    }
    if (large) y = menuLayout.largeTitleY;
    drawText(fitted.text, x, y);
}

inline void addTitle(const char* title) { addTitle(title, isLargeTitle(title)); }

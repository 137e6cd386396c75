// The frame around the rows (banner, row block, footer with item counter
// and arrows, separator line, highlight bar), the page title, the menu's
// colours and layout, and the drawing primitives the rows are built on.
//
// Positions are fractions of the screen; rectangles and sprites are given by
// centre and size; every x is an offset from menuState.menuX.
#pragma once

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

extern const MenuStyle menuStyle;

constexpr Rgba WHITE = {255, 255, 255, 255};

constexpr int MAX_VISIBLE_ROWS = 14;
constexpr float ROW_HEIGHT = 0.035f;
constexpr float MENU_WIDTH = 0.22f;
constexpr float MENU_CENTRE_X = 0.16f;

constexpr const char* MENU_TEXTURES = "CommonMenu";

constexpr int FONT_BODY = 0;
constexpr int FONT_TITLE = 1;

void prepareMenuFrame();
void drawMenuBackground();
void drawHighlightBar();
void addTitle(const char* title);

void ensureMenuTextures();
void applyBaseTextStyle();
void setTextScale(float a, float b);
void setTextColour(Rgba colour);
void drawText(const char* text, float x, float y);
void drawMenuRect(float x, float y, float height, Rgba colour);
void drawMenuSprite(const char* spriteName, float x, float y, float width, float height,
                    Rgba colour);

// Text on the stand-in screen: the two fonts, the inline colour and line
// codes, wrapping, and drawing at the game's text positions.
#pragma once

#include "sim/render/render.h"

#include <cairo.h>

#include <string>

namespace sim::render {

// Opens both fonts' files once per process; false, with the reason, when one of
// them is not installed.
bool loadFonts(std::string* error);

void setSourceColour(cairo_t* cr, Colour colour);

// Font pixel size (em) for a text scale on a screen of the given height.
double fontPixels(float scale, int screenHeight);

struct TextPlacement {
    double x = 0.0;         // pixels: left edge, the middle when centred, or the right end
    double top = 0.0;       // pixels: top of the first line
    double maxWidth = 0.0;  // pixels a line may take before it wraps
    bool centred = false;
    bool rightAligned = false;  // x is each line's right end
    bool outlined = false;      // a dark rim, for text straight over the world
};

// Pixel height of all lines that the text takes when wrapped at maxWidth.
double textHeight(cairo_t* cr, const std::string& text, int font, double pixels, double maxWidth);

// Pixel width of the text's widest line, unwrapped.
double textWidth(cairo_t* cr, const std::string& text, int font, double pixels);

void drawText(cairo_t* cr, const std::string& text, int font, double pixels, Colour colour,
              const TextPlacement& place);

// A traced text call on a screen of w by h pixels.
void drawTextCall(cairo_t* cr, const DrawCall& call, int w, int h);

}  // namespace sim::render

// The project's own pictures for the sprites of the texture dictionary
// "CommonMenu", drawn in code.
#pragma once

#include <cairo.h>

#include <string>

namespace sim::render {

// Draws the art of a sprite into the box of w by h pixels centred on the
// origin of cr, in white and greys that the sprite's colour then tints.
// False when the dictionary has no art of that name.
bool drawSpriteArt(cairo_t* cr, const std::string& dictionary, const std::string& sprite, double w,
                   double h);

}  // namespace sim::render

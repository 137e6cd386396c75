// The two fonts' glyph advances, measured from their files at build time
// (glyph_table_tool.cpp), and the width of a text from them: what the game
// model answers for a text's width and what the renderer draws, which lays
// text out by the same unhinted advances.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace sim::fonts {

// The font's em is scale x screen height x TEXT_EM_PER_SCALE.
inline constexpr double TEXT_EM_PER_SCALE = 0.09;

// The printable ASCII glyphs' advances, in font units; a byte outside them
// is drawn as '?'.
struct GlyphAdvances {
    std::uint32_t unitsPerEm;
    std::array<std::uint16_t, 128> advance;
};

// Made by the build from the font files; index = the game's font number.
extern const std::array<GlyphAdvances, 2> GLYPH_ADVANCES;

// The width of the text's widest line in ems of `font`, as the renderer
// lays it out unwrapped: the inline ~codes~ take no room, ~n~ and a line
// feed start a new line, and blanks at a line's end take none.
double textWidthInEms(std::string_view text, int font);

}  // namespace sim::fonts

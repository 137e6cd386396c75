// The stand-in's two fonts, by the game's font number: the files their Debian
// packages install. The renderer draws with them, and the build measures
// their glyphs' advances from them for the game model's text widths.
#pragma once

#include <array>

namespace sim::fonts {

struct FontFile {
    const char* family;
    const char* file;
    const char* package;
};

// Index = the game's font number; any other number draws as font 0.
inline constexpr std::array<FontFile, 2> FONT_FILES = {{
    {"DejaVu Sans", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "fonts-dejavu-core"},
    {"Dancing Script", "/usr/share/fonts/opentype/dancingscript/DancingScript-Bold.otf",
     "fonts-dancingscript"},
}};

}  // namespace sim::fonts

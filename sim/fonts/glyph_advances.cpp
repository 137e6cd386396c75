// A text's width from the fonts' advances.
#include "sim/fonts/glyph_advances.h"

#include <algorithm>

namespace sim::fonts {

double textWidthInEms(std::string_view text, int font) {
    const GlyphAdvances& glyphs = GLYPH_ADVANCES[font == 1 ? 1 : 0];
    std::uint64_t widest = 0;
    std::uint64_t line = 0;
    std::uint64_t blanks = 0;  // not counted until a word follows them
    // Taking an unsigned char keeps bytes from 0x80 up from turning negative; they get the advance
    // of '?', as control characters do.
    const auto advance = [&](unsigned char c) {
        return glyphs.advance[c >= 0x20 && c < 0x7F ? c : '?'];
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // A '~' with no partner leaves close at npos and is measured as an ordinary glyph.
        const std::size_t close = c == '~' ? text.find('~', i + 1) : std::string_view::npos;
        const bool lineBreak = c == '\n' || (close != std::string_view::npos &&
                                             text.substr(i + 1, close - i - 1) == "n");
        if (lineBreak) {
            widest = std::max(widest, line);
            line = blanks = 0;
        } else if (close == std::string_view::npos && c == ' ') {
            blanks += advance(' ');
        } else if (close == std::string_view::npos) {
            // Blanks held back join the line only now: "a b " counts a, one blank and b, while the
            // last blank is never added.
            line += blanks + advance(static_cast<unsigned char>(c));
            blanks = 0;
        }
        // Jumps to the closing '~', which the loop's own step then passes.
        if (close != std::string_view::npos) i = close;
    }
    widest = std::max(widest, line);
    return static_cast<double>(widest) / glyphs.unitsPerEm;
}

}  // namespace sim::fonts

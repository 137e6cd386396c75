// The two fonts, opened from their files, the inline codes of the game's
// texts, greedy word wrapping and the drawing of text lines with Cairo.
#include "sim/render/text.h"

#include "sim/fonts/font_files.h"
#include "sim/fonts/glyph_advances.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

namespace sim::render {
namespace {

// Each font's file as its Debian package installs it: opened directly, a
// font costs no scan of the system's fonts.
struct FontSlot {
    const fonts::FontFile& file;
    cairo_font_face_t* face;
};

// Index = the game's font number.
std::array<FontSlot, 2> fonts{{{fonts::FONT_FILES[0], nullptr}, {fonts::FONT_FILES[1], nullptr}}};

const Colour BLUE{93, 182, 229, 255};
const Colour RED{224, 50, 50, 255};
const Colour GREY{155, 155, 155, 255};
constexpr double OUTLINE_WIDTH = 0.14;  // of the font's pixel size

cairo_font_face_t* openFont(const FontSlot& slot, std::string* error) {
    // The faces live as long as the process, and so does their library.
    static FT_Library library = nullptr;
    FT_Face face = nullptr;
    if ((library != nullptr || FT_Init_FreeType(&library) == 0) &&
        FT_New_Face(library, slot.file.file, 0, &face) == 0) {
        return cairo_ft_font_face_create_for_ft_face(face, 0);
    }
    if (error != nullptr)
        *error = std::string("font \"") + slot.file.family + "\" is not installed (" +
                 slot.file.file + ", Debian package " + slot.file.package + ")";
    return nullptr;
}

// The outlines hinted lightly, as Debian's font configuration has them; the
// advances unhinted, so that a text is as wide as the game model measures it
// from the same fonts (fonts/glyph_advances.h) at any size.
const cairo_font_options_t* fontOptions() {
    static cairo_font_options_t* const options = [] {
        cairo_font_options_t* made = cairo_font_options_create();
        cairo_font_options_set_hint_style(made, CAIRO_HINT_STYLE_SLIGHT);
        cairo_font_options_set_hint_metrics(made, CAIRO_HINT_METRICS_OFF);
        return made;
    }();
    return options;
}

void useFont(cairo_t* cr, int font, double pixels) {
    const std::size_t slot = font == 1 ? 1 : 0;
    cairo_set_font_face(cr, fonts[slot].face);
    cairo_set_font_options(cr, fontOptions());
    cairo_set_font_size(cr, pixels);
}

// Bytes that are no UTF-8 become '?', since Cairo refuses such text whole.
std::string validUtf8(const std::string& in) {
    std::string out;
    out.reserve(in.size());
    for (std::size_t i = 0; i < in.size();) {
        const auto c = static_cast<unsigned char>(in[i]);
        const std::size_t len = c < 0x80           ? 1
                                : (c >> 5) == 0x6  ? 2
                                : (c >> 4) == 0xE  ? 3
                                : (c >> 3) == 0x1E ? 4
                                                   : 0;
        bool ok = len > 0 && i + len <= in.size() && !(len == 1 && c == 0);
        for (std::size_t k = 1; ok && k < len; ++k)
            ok = (static_cast<unsigned char>(in[i + k]) >> 6) == 0x2;
        if (ok) {
            out.append(in, i, len);
            i += len;
        } else {
            out.push_back('?');
            ++i;
        }
    }
    return out;
}

struct Piece {
    std::string text;
    Colour colour;
};

struct Token {
    enum class Kind { Word, Space, Break };
    Kind kind = Kind::Word;
    std::vector<Piece> pieces;
};

std::vector<Token> tokenize(const std::string& text, Colour base) {
    std::vector<Token> tokens;
    Colour colour = base;
    const auto keep = [&](Colour c) { return Colour{c.r, c.g, c.b, base.a}; };
    const auto wordPiece = [&]() -> Piece& {
        if (tokens.empty() || tokens.back().kind != Token::Kind::Word)
            tokens.push_back({Token::Kind::Word, {}});
        std::vector<Piece>& pieces = tokens.back().pieces;
        const bool sameColour = !pieces.empty() && pieces.back().colour.r == colour.r &&
                                pieces.back().colour.g == colour.g &&
                                pieces.back().colour.b == colour.b;
        if (!sameColour) pieces.push_back({std::string(), colour});
        return pieces.back();
    };

    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const std::size_t close = c == '~' ? text.find('~', i + 1) : std::string::npos;
        if (close != std::string::npos) {
            const std::string code = text.substr(i + 1, close - i - 1);
            if (code == "n") tokens.push_back({Token::Kind::Break, {}});
            if (code == "b") colour = keep(BLUE);
            if (code == "r") colour = keep(RED);
            if (code == "c") colour = keep(GREY);
            if (code == "s") colour = base;
            i = close;
        } else if (c == '\n') {
            tokens.push_back({Token::Kind::Break, {}});
        } else if (c == ' ') {
            tokens.push_back({Token::Kind::Space, {{" ", colour}}});
        } else {
            wordPiece().text.push_back(c);
        }
    }
    return tokens;
}

double advance(cairo_t* cr, const std::vector<Piece>& pieces) {
    double width = 0.0;
    for (const Piece& p : pieces) {
        cairo_text_extents_t ext;
        cairo_text_extents(cr, p.text.c_str(), &ext);
        width += ext.x_advance;
    }
    return width;
}

struct Line {
    std::vector<Piece> pieces;
    double width = 0.0;
};

// The font must already be set on cr.
std::vector<Line> layout(cairo_t* cr, const std::string& text, Colour base, double maxWidth) {
    std::vector<Line> lines(1);
    std::vector<Piece> spaces;
    for (const Token& token : tokenize(validUtf8(text), base)) {
        Line& line = lines.back();
        if (token.kind == Token::Kind::Break) {
            lines.emplace_back();
            spaces.clear();
        } else if (token.kind == Token::Kind::Space) {
            spaces.insert(spaces.end(), token.pieces.begin(), token.pieces.end());
        } else {
            const double spaceWidth = advance(cr, spaces);
            const double wordWidth = advance(cr, token.pieces);
            if (!line.pieces.empty() && line.width + spaceWidth + wordWidth > maxWidth) {
                lines.emplace_back();
            } else {
                line.pieces.insert(line.pieces.end(), spaces.begin(), spaces.end());
                line.width += spaceWidth;
            }
            Line& target = lines.back();
            target.pieces.insert(target.pieces.end(), token.pieces.begin(), token.pieces.end());
            target.width += wordWidth;
            spaces.clear();
        }
    }
    return lines;
}

}  // namespace

bool loadFonts(std::string* error) {
    for (FontSlot& slot : fonts) {
        if (slot.face == nullptr) slot.face = openFont(slot, error);
        if (slot.face == nullptr) return false;
    }
    return true;
}

void setSourceColour(cairo_t* cr, Colour c) {
    const auto channel = [](int v) { return std::clamp(v, 0, 255) / 255.0; };
    cairo_set_source_rgba(cr, channel(c.r), channel(c.g), channel(c.b), channel(c.a));
}

double fontPixels(float scale, int screenHeight) {
    return static_cast<double>(scale) * screenHeight * fonts::TEXT_EM_PER_SCALE;
}

double textHeight(cairo_t* cr, const std::string& text, int font, double pixels, double maxWidth) {
    useFont(cr, font, pixels);
    cairo_font_extents_t fe;
    cairo_font_extents(cr, &fe);
    return fe.height * static_cast<double>(layout(cr, text, Colour{}, maxWidth).size());
}

double textWidth(cairo_t* cr, const std::string& text, int font, double pixels) {
    useFont(cr, font, pixels);
    double widest = 0.0;
    for (const Line& line : layout(cr, text, Colour{}, HUGE_VAL))
        widest = std::max(widest, line.width);
    return widest;
}

void drawText(cairo_t* cr, const std::string& text, int font, double pixels, Colour colour,
              const TextPlacement& place) {
    if (pixels <= 0.0 || colour.a <= 0) return;
    cairo_save(cr);
    useFont(cr, font, pixels);
    cairo_font_extents_t fe;
    cairo_font_extents(cr, &fe);
    const std::vector<Line> lines = layout(cr, text, colour, place.maxWidth);

    // Rims first, so that no rim covers the letters beside it.
    for (const bool rims : {true, false}) {
        if (rims && !place.outlined) continue;
        double baseline = place.top + fe.ascent;
        for (const Line& line : lines) {
            double x = place.rightAligned ? place.x - line.width
                       : place.centred    ? place.x - line.width / 2
                                          : place.x;
            for (const Piece& p : line.pieces) {
                cairo_move_to(cr, x, baseline);
                if (rims) {
                    cairo_text_path(cr, p.text.c_str());
                    cairo_set_source_rgba(cr, 0, 0, 0, std::clamp(p.colour.a, 0, 255) / 255.0);
                    cairo_set_line_width(cr, pixels * OUTLINE_WIDTH);
                    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
                    cairo_stroke(cr);
                } else {
                    setSourceColour(cr, p.colour);
                    cairo_show_text(cr, p.text.c_str());
                }
                cairo_text_extents_t ext;
                cairo_text_extents(cr, p.text.c_str(), &ext);
                x += ext.x_advance;
            }
            baseline += fe.height;
        }
    }
    cairo_restore(cr);
}

void drawTextCall(cairo_t* cr, const DrawCall& call, int w, int h) {
    const TextStyle& s = call.style;
    TextPlacement place;
    place.x = call.x * w;
    place.top = call.y * h;
    place.centred = s.centred || s.justification == Justification::Centre;
    place.rightAligned = !place.centred && s.justification == Justification::Right;
    if (place.rightAligned) place.x = s.wrapEnd * w;
    place.maxWidth =
        (place.centred || place.rightAligned ? s.wrapEnd - s.wrapStart : s.wrapEnd - call.x) * w;
    drawText(cr, call.text, s.font, fontPixels(s.scale, h), s.colour, place);
}

}  // namespace sim::render

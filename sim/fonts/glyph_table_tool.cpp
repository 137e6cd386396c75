// A build tool: measures the printable ASCII glyphs' advances of the two
// fonts from their files with FreeType, unscaled and unhinted, and writes
// them as the table GLYPH_ADVANCES (glyph_advances.h) into the file given.
#include "sim/fonts/font_files.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <cstdio>
#include <fstream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.cpp\n", argv[0]);
        return 2;
    }
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) return 1;
    std::ofstream out(argv[1]);
    out << "// Made by the build from the font files: edit glyph_table_tool.cpp, not this.\n"
           "#include \"sim/fonts/glyph_advances.h\"\n\n"
           "namespace sim::fonts {\n\n"
           "const std::array<GlyphAdvances, 2> GLYPH_ADVANCES = {{\n";
    for (const sim::fonts::FontFile& font : sim::fonts::FONT_FILES) {
        FT_Face face = nullptr;
        if (FT_New_Face(library, font.file, 0, &face) != 0) {
            std::fprintf(stderr, "font \"%s\" is not installed (%s, Debian package %s)\n",
                         font.family, font.file, font.package);
            return 1;
        }
        out << "    // " << font.family << "\n    {" << face->units_per_EM << ", {";
        for (unsigned c = 0; c < 128; ++c) {
            FT_Fixed advance = 0;
            if (c >= 0x20 && c < 0x7F) {
                const FT_UInt glyph = FT_Get_Char_Index(face, c);
                if (FT_Get_Advance(face, glyph, FT_LOAD_NO_SCALE, &advance) != 0) return 1;
            }
            out << (c % 16 == 0 ? "\n        " : " ") << advance << ",";
        }
        out << "\n    }},\n";
        FT_Done_Face(face);
    }
    out << "}};\n\n}  // namespace sim::fonts\n";
    FT_Done_FreeType(library);
    return out.good() ? 0 : 1;
}

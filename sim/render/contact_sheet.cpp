// korvandel-contact-sheet: lays pictures out in one PNG, a grid of small
// copies in the order given, each under its file name.
//
//   korvandel-contact-sheet OUT.png PICTURE.png...
#include "sim/render/png.h"

#include <cairo.h>

#include <algorithm>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int COLUMNS = 3;
constexpr int TILE_WIDTH = 426;
constexpr int TILE_HEIGHT = 240;
constexpr int CAPTION_HEIGHT = 30;
// Large enough to read when the sheet is shown scaled down to a screen's
// width; hinted and greyscale-smoothed so that small letters stay crisp.
constexpr double LABEL_PIXELS = 19;
constexpr double LABEL_BASELINE = 7;  // above the tile
constexpr int GAP = 8;

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: korvandel-contact-sheet OUT.png PICTURE.png...\n");
        return 2;
    }
    const std::vector<std::string> pictures(argv + 2, argv + argc);
    const int count = static_cast<int>(pictures.size());
    const int rows = (count + COLUMNS - 1) / COLUMNS;
    const int cellHeight = CAPTION_HEIGHT + TILE_HEIGHT + GAP;
    cairo_surface_t* sheet = cairo_image_surface_create(
        CAIRO_FORMAT_RGB24, GAP + COLUMNS * (TILE_WIDTH + GAP), GAP + rows * cellHeight);
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 0.12, 0.12, 0.12);
    cairo_paint(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, LABEL_PIXELS);
    cairo_font_options_t* crisp = cairo_font_options_create();
    cairo_font_options_set_antialias(crisp, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(crisp, CAIRO_HINT_STYLE_FULL);
    cairo_font_options_set_hint_metrics(crisp, CAIRO_HINT_METRICS_ON);
    cairo_set_font_options(cr, crisp);
    cairo_font_options_destroy(crisp);

    int failures = 0;
    for (int i = 0; i < count; ++i) {
        const double x = GAP + (i % COLUMNS) * (TILE_WIDTH + GAP);
        const double y = GAP + (i / COLUMNS) * cellHeight;
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_move_to(cr, x + 2, y + CAPTION_HEIGHT - LABEL_BASELINE);
        cairo_show_text(cr, std::filesystem::path(pictures[i]).filename().c_str());

        cairo_surface_t* picture = cairo_image_surface_create_from_png(pictures[i].c_str());
        if (cairo_surface_status(picture) != CAIRO_STATUS_SUCCESS) {
            std::fprintf(stderr, "korvandel-contact-sheet: cannot read %s\n", pictures[i].c_str());
            ++failures;
        } else {
            // Kept to its own shape, centred in the tile, so that a picture of
            // another screen shape shows as it is.
            const double width = cairo_image_surface_get_width(picture);
            const double height = cairo_image_surface_get_height(picture);
            const double scale = std::min(TILE_WIDTH / width, TILE_HEIGHT / height);
            cairo_save(cr);
            cairo_translate(cr, x + (TILE_WIDTH - width * scale) / 2,
                            y + CAPTION_HEIGHT + (TILE_HEIGHT - height * scale) / 2);
            cairo_scale(cr, scale, scale);
            cairo_set_source_surface(cr, picture, 0, 0);
            cairo_paint(cr);
            cairo_restore(cr);
        }
        cairo_surface_destroy(picture);
    }
    cairo_destroy(cr);
    const std::string written = sim::render::writePng(sheet, argv[1]);
    cairo_surface_destroy(sheet);
    if (!written.empty()) {
        std::fprintf(stderr, "korvandel-contact-sheet: cannot write %s: %s\n", argv[1],
                     written.c_str());
        return 1;
    }
    return failures == 0 ? 0 : 1;
}

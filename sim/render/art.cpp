// Art for "CommonMenu": the banner, the row background, the four check boxes
// and the up/down arrows. Plain shapes in light tones, so that the tint of
// each sprite gives it its colour.
#include "sim/render/art.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace sim::render {
namespace {

// Share of the banner's width at each side that carries the stripes; the
// middle stays plain white, so the banner shows its tint there unchanged.
constexpr double BANNER_STRIPED_SIDE = 0.3;
constexpr double BANNER_STRIPE_PITCH = 0.09;  // of the banner's height
constexpr double BANNER_EDGE_BAND = 0.06;     // of the banner's height
constexpr double ROW_ALPHA_LEFT = 0.85;
constexpr double ROW_ALPHA_RIGHT = 0.72;
constexpr double BOX_SIDE = 0.5;     // of the sprite's shorter side
constexpr double BOX_STROKE = 0.13;  // of the box's side
constexpr double DARK_TONE = 0.08;   // the highlighted forms, drawn on the white bar

void banner(cairo_t* cr, double w, double h) {
    cairo_rectangle(cr, -w / 2, -h / 2, w, h);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);

    const double side = w * BANNER_STRIPED_SIDE;
    for (const double sign : {-1.0, 1.0}) {
        cairo_save(cr);
        const double outer = sign * w / 2;
        const double inner = sign * (w / 2 - side);
        cairo_rectangle(cr, std::min(outer, inner), -h / 2, side, h);
        cairo_clip(cr);
        cairo_pattern_t* fade = cairo_pattern_create_linear(outer, 0, inner, 0);
        cairo_pattern_add_color_stop_rgba(fade, 0, 0, 0, 0, 0.28);
        cairo_pattern_add_color_stop_rgba(fade, 1, 0, 0, 0, 0);
        const double pitch = h * BANNER_STRIPE_PITCH;
        cairo_set_line_width(cr, pitch * 0.45);
        for (double x = -w / 2 - h; x < w / 2 + h; x += pitch) {
            cairo_move_to(cr, x, h / 2);
            cairo_line_to(cr, x + h, -h / 2);
        }
        cairo_set_source(cr, fade);
        cairo_stroke(cr);
        cairo_pattern_destroy(fade);
        cairo_restore(cr);
    }

    cairo_rectangle(cr, -w / 2, h / 2 - h * BANNER_EDGE_BAND, w, h * BANNER_EDGE_BAND);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.25);
    cairo_fill(cr);
}

void rowBackground(cairo_t* cr, double w, double h) {
    cairo_pattern_t* fade = cairo_pattern_create_linear(-w / 2, 0, w / 2, 0);
    cairo_pattern_add_color_stop_rgba(fade, 0, 1, 1, 1, ROW_ALPHA_LEFT);
    cairo_pattern_add_color_stop_rgba(fade, 1, 1, 1, 1, ROW_ALPHA_RIGHT);
    cairo_rectangle(cr, -w / 2, -h / 2, w, h);
    cairo_set_source(cr, fade);
    cairo_fill(cr);
    cairo_pattern_destroy(fade);
}

void roundedSquare(cairo_t* cr, double side) {
    const double r = side * 0.18;
    const double e = side / 2;
    cairo_new_sub_path(cr);
    cairo_arc(cr, e - r, -e + r, r, -std::numbers::pi / 2, 0);
    cairo_arc(cr, e - r, e - r, r, 0, std::numbers::pi / 2);
    cairo_arc(cr, -e + r, e - r, r, std::numbers::pi / 2, std::numbers::pi);
    cairo_arc(cr, -e + r, -e + r, r, std::numbers::pi, 3 * std::numbers::pi / 2);
    cairo_close_path(cr);
}

void checkBox(cairo_t* cr, double w, double h, bool ticked, double tone) {
    const double side = std::min(w, h) * BOX_SIDE;
    cairo_set_source_rgb(cr, tone, tone, tone);
    cairo_set_line_width(cr, side * BOX_STROKE);
    roundedSquare(cr, side);
    cairo_stroke(cr);
    if (!ticked) return;
    cairo_set_line_width(cr, side * BOX_STROKE * 1.5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_move_to(cr, -side * 0.28, side * 0.02);
    cairo_line_to(cr, -side * 0.08, side * 0.22);
    cairo_line_to(cr, side * 0.3, -side * 0.24);
    cairo_stroke(cr);
}

void arrows(cairo_t* cr, double, double h) {
    const double half = h * 0.2;
    const double tall = h * 0.22;
    const double gap = h * 0.06;
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_move_to(cr, -half, -gap);
    cairo_line_to(cr, half, -gap);
    cairo_line_to(cr, 0, -gap - tall);
    cairo_close_path(cr);
    cairo_move_to(cr, -half, gap);
    cairo_line_to(cr, half, gap);
    cairo_line_to(cr, 0, gap + tall);
    cairo_close_path(cr);
    cairo_fill(cr);
}

// A five-pointed gold star, as the game's menus mark a row with.
void star(cairo_t* cr, double w, double h) {
    const double outer = std::min(w, h) * 0.42;
    const double inner = outer * 0.42;
    cairo_set_source_rgb(cr, 1.0, 0.8, 0.15);
    for (int point = 0; point < 10; ++point) {
        const double angle = -std::numbers::pi / 2 + point * std::numbers::pi / 5;
        const double r = point % 2 == 0 ? outer : inner;
        cairo_line_to(cr, r * std::cos(angle), r * std::sin(angle));
    }
    cairo_close_path(cr);
    cairo_fill(cr);
}

struct Art {
    const char* name;
    void (*draw)(cairo_t*, double, double);
};

const std::array COMMON_MENU{
    Art{"interaction_bgd", banner},
    Art{"gradient_bgd", rowBackground},
    Art{"shop_box_blank", [](cairo_t* cr, double w, double h) { checkBox(cr, w, h, false, 1.0); }},
    Art{"shop_box_tick", [](cairo_t* cr, double w, double h) { checkBox(cr, w, h, true, 1.0); }},
    Art{"shop_box_blankb",
        [](cairo_t* cr, double w, double h) { checkBox(cr, w, h, false, DARK_TONE); }},
    Art{"shop_box_tickb",
        [](cairo_t* cr, double w, double h) { checkBox(cr, w, h, true, DARK_TONE); }},
    Art{"shop_arrows_upANDdown", arrows},
    Art{"shop_new_star", star},
};

}  // namespace

bool drawSpriteArt(cairo_t* cr, const std::string& dictionary, const std::string& sprite, double w,
                   double h) {
    if (dictionary != "CommonMenu") return false;
    const auto art = std::find_if(COMMON_MENU.begin(), COMMON_MENU.end(),
                                  [&](const Art& a) { return sprite == a.name; });
    if (art == COMMON_MENU.end()) return false;
    cairo_save(cr);
    art->draw(cr, w, h);
    cairo_restore(cr);
    return true;
}

}  // namespace sim::render

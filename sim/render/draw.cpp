// Drawing one picture of the screen: the world's backdrop, the frame's
// rectangles, sprites and texts in their order, then the messages on top.
#include "sim/render/art.h"
#include "sim/render/png.h"
#include "sim/render/render.h"
#include "sim/render/text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <numbers>
#include <optional>
#include <string>

namespace sim::render {
namespace {

constexpr int MAX_SIDE = 16384;

const Colour SKY_TOP{58, 68, 88, 255};
const Colour SKY_BOTTOM{20, 24, 34, 255};

constexpr float SUBTITLE_SCALE = 0.42f;
constexpr double SUBTITLE_BOTTOM = 0.95;  // of the height: bottom of its last line
constexpr double SUBTITLE_WIDTH = 0.7;    // of the width
constexpr float NOTE_SCALE = 0.3f;
constexpr double NOTE_LEFT = 0.012;     // of the width
constexpr double NOTE_WIDTH = 0.22;     // of the width
constexpr double NOTE_BOTTOM = 0.8;     // of the height: bottom of the newest, above the subtitle
constexpr double NOTE_PADDING = 0.008;  // of the height
constexpr double NOTE_GAP = 0.008;      // of the height
const Colour NOTE_BACKGROUND{0, 0, 0, 190};
constexpr float CAPTION_SCALE = 0.26f;
constexpr double CAPTION_RIGHT = 0.988;    // of the width
constexpr double CAPTION_BOTTOM = 0.985;   // of the height
constexpr double CAPTION_PADDING = 0.006;  // of the height
const Colour CAPTION_BACKGROUND{0, 0, 0, 150};
const Colour CAPTION_TEXT{235, 235, 235, 255};
const Colour PAUSE_DIM{0, 0, 0, 140};
constexpr float PAUSE_SCALE = 0.7f;
constexpr double PAUSE_TOP = 0.44;  // of the height
const char* const PAUSE_TEXT = "Pause menu";
const Colour MESSAGE_TEXT{255, 255, 255, 255};
// The on-screen keyboard's box: its title above a field with the text.
constexpr double KEYBOARD_WIDTH = 0.46;     // of the width
constexpr double KEYBOARD_TOP = 0.36;       // of the height
constexpr double KEYBOARD_PADDING = 0.014;  // of the height
constexpr float KEYBOARD_TITLE_SCALE = 0.42f;
constexpr float KEYBOARD_TEXT_SCALE = 0.36f;
const Colour KEYBOARD_DIM{0, 0, 0, 110};
const Colour KEYBOARD_BACKGROUND{18, 18, 18, 235};
const Colour KEYBOARD_FIELD{235, 235, 235, 255};
const Colour KEYBOARD_TEXT{10, 10, 10, 255};

// Pictures that stay the same from frame to frame, drawn once for the
// screen's size and kept until it changes: the world's backdrop, and each
// sprite's tinted art as it lies on the screen's pixels.
struct SurfaceRelease {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using Kept = std::unique_ptr<cairo_surface_t, SurfaceRelease>;

// All that the pixels of a sprite's art depend on.
struct SpriteKey {
    std::string dictionary;
    std::string sprite;
    double width = 0.0;  // pixels
    double height = 0.0;
    double centreX = 0.0;  // the sprite's centre within the art's pixels
    double centreY = 0.0;
    double turn = 0.0;  // radians
    bool flipX = false;
    bool flipY = false;
    int pixelsWide = 0;
    int pixelsHigh = 0;
    int tint[4] = {};

    auto operator<=>(const SpriteKey&) const = default;
};

// Beyond this much, the kept art starts afresh rather than grow without end
// (a menu moved across the screen lies on new pixels at every step): the
// All page at 3840x2160 keeps about 5 MiB.
constexpr std::size_t MAX_KEPT_SPRITE_BYTES = 64u << 20;

int keptWidth = 0;
int keptHeight = 0;
Kept keptBackdrop;
std::map<SpriteKey, Kept> keptSprites;
std::size_t keptSpriteBytes = 0;

void keepForSize(int w, int h) {
    if (w == keptWidth && h == keptHeight) return;
    keptBackdrop.reset();
    keptSprites.clear();
    keptSpriteBytes = 0;
    keptWidth = w;
    keptHeight = h;
}

void drawBackdrop(cairo_t* cr, int w, int h) {
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, h);
    const auto stop = [&](double at, Colour c) {
        cairo_pattern_add_color_stop_rgb(sky, at, c.r / 255.0, c.g / 255.0, c.b / 255.0);
    };
    stop(0, SKY_TOP);
    stop(1, SKY_BOTTOM);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_set_source(cr, sky);
    cairo_fill(cr);
    cairo_pattern_destroy(sky);
}

// The sky covers every pixel opaquely, so the kept copy replaces them as
// drawing it would.
void backdrop(cairo_t* cr, int w, int h) {
    if (!keptBackdrop) {
        keptBackdrop.reset(cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h));
        cairo_t* kc = cairo_create(keptBackdrop.get());
        drawBackdrop(kc, w, h);
        cairo_destroy(kc);
    }
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, keptBackdrop.get(), 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
}

void rect(cairo_t* cr, const DrawCall& call, int w, int h) {
    cairo_rectangle(cr, (call.x - call.width / 2) * w, (call.y - call.height / 2) * h,
                    call.width * w, call.height * h);
    setSourceColour(cr, call.colour);
    cairo_fill(cr);
}

void missingArt(cairo_t* cr, double sw, double sh) {
    cairo_rectangle(cr, -sw / 2, -sh / 2, sw, sh);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
    cairo_move_to(cr, -sw / 2, -sh / 2);
    cairo_line_to(cr, sw / 2, sh / 2);
    cairo_move_to(cr, sw / 2, -sh / 2);
    cairo_line_to(cr, -sw / 2, sh / 2);
    cairo_set_line_width(cr, std::max(1.0, std::min(sw, sh) * 0.08));
    cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
    cairo_stroke(cr);
}

// Where a sprite's art lies on the screen: the whole pixels it covers, at
// least partly, from (x0, y0); none when it covers none.
struct SpritePlace {
    SpriteKey key;
    int x0 = 0;
    int y0 = 0;
};

std::optional<SpritePlace> placeSprite(const DrawCall& call, int w, int h) {
    const double sw = std::fabs(call.width * w);
    const double sh = std::fabs(call.height * h);
    if (sw <= 0.0 || sh <= 0.0 || call.colour.a <= 0) return std::nullopt;
    const double cx = call.x * w;
    const double cy = call.y * h;
    const double turn = call.heading * std::numbers::pi / 180.0;
    const double reachX = (std::fabs(std::cos(turn)) * sw + std::fabs(std::sin(turn)) * sh) / 2;
    const double reachY = (std::fabs(std::sin(turn)) * sw + std::fabs(std::cos(turn)) * sh) / 2;
    const int x0 = static_cast<int>(std::max(0.0, std::floor(cx - reachX)));
    const int y0 = static_cast<int>(std::max(0.0, std::floor(cy - reachY)));
    const int x1 = static_cast<int>(std::min<double>(w, std::ceil(cx + reachX)));
    const int y1 = static_cast<int>(std::min<double>(h, std::ceil(cy + reachY)));
    if (x1 <= x0 || y1 <= y0) return std::nullopt;
    SpritePlace place{{call.dictionary,
                       call.sprite,
                       sw,
                       sh,
                       cx - x0,
                       cy - y0,
                       turn,
                       call.width < 0,
                       call.height < 0,
                       x1 - x0,
                       y1 - y0,
                       {call.colour.r, call.colour.g, call.colour.b, call.colour.a}},
                      x0,
                      y0};
    return place;
}
// The art is drawn at its final place into a picture of its own, covering
// the sprite's whole pixels, then multiplied by the tint and laid on the
// screen pixel for pixel.
cairo_surface_t* tintedArt(const DrawCall& call, const SpritePlace& place) {
    cairo_surface_t* art =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, place.key.pixelsWide, place.key.pixelsHigh);
    cairo_t* ac = cairo_create(art);
    cairo_translate(ac, place.key.centreX, place.key.centreY);
    cairo_rotate(ac, place.key.turn);
    cairo_scale(ac, place.key.flipX ? -1 : 1, place.key.flipY ? -1 : 1);
    if (!drawSpriteArt(ac, call.dictionary, call.sprite, place.key.width, place.key.height))
        missingArt(ac, place.key.width, place.key.height);
    cairo_destroy(ac);

    cairo_surface_flush(art);
    const auto tint = [](int v) { return static_cast<std::uint32_t>(std::clamp(v, 0, 255)); };
    const std::uint32_t tr = tint(call.colour.r), tg = tint(call.colour.g),
                        tb = tint(call.colour.b), ta = tint(call.colour.a);
    const auto scaled = [](std::uint32_t v, std::uint32_t by) { return (v * by + 127) / 255; };
    unsigned char* data = cairo_image_surface_get_data(art);
    const int stride = cairo_image_surface_get_stride(art);
    for (int y = 0; y < place.key.pixelsHigh; ++y) {
        auto* row =
            reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < place.key.pixelsWide; ++x) {
            const std::uint32_t p = row[x];
            // Premultiplied: every channel takes the tint's alpha as well.
            const std::uint32_t a = scaled(p >> 24, ta);
            const std::uint32_t r = scaled(scaled((p >> 16) & 0xFF, tr), ta);
            const std::uint32_t g = scaled(scaled((p >> 8) & 0xFF, tg), ta);
            const std::uint32_t b = scaled(scaled(p & 0xFF, tb), ta);
            row[x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    cairo_surface_mark_dirty(art);
    return art;
}

void sprite(cairo_t* cr, const DrawCall& call, int w, int h) {
    const std::optional<SpritePlace> place = placeSprite(call, w, h);
    if (!place) return;
    const auto found = keptSprites.find(place->key);
    cairo_surface_t* art = found == keptSprites.end() ? nullptr : found->second.get();
    if (art == nullptr) {
        art = tintedArt(call, *place);
        const auto bytes = static_cast<std::size_t>(cairo_image_surface_get_stride(art)) *
                           static_cast<std::size_t>(place->key.pixelsHigh);
        if (keptSpriteBytes + bytes > MAX_KEPT_SPRITE_BYTES) {
            keptSprites.clear();
            keptSpriteBytes = 0;
        }
        keptSpriteBytes += bytes;
        keptSprites.emplace(place->key, art);
    }
    cairo_set_source_surface(cr, art, place->x0, place->y0);
    cairo_paint(cr);
}

void subtitle(cairo_t* cr, const Message& message, int w, int h) {
    const double pixels = fontPixels(SUBTITLE_SCALE, h);
    const double maxWidth = SUBTITLE_WIDTH * w;
    TextPlacement place;
    place.x = 0.5 * w;
    place.top = SUBTITLE_BOTTOM * h - textHeight(cr, message.text, 0, pixels, maxWidth);
    place.maxWidth = maxWidth;
    place.centred = true;
    place.outlined = true;
    drawText(cr, message.text, 0, pixels, MESSAGE_TEXT, place);
}

void notifications(cairo_t* cr, const std::vector<const Message*>& newestFirst, int w, int h) {
    const double pixels = fontPixels(NOTE_SCALE, h);
    const double padding = NOTE_PADDING * h;
    const double boxWidth = NOTE_WIDTH * w;
    const double textWidth = boxWidth - 2 * padding;
    double bottom = NOTE_BOTTOM * h;
    for (const Message* note : newestFirst) {
        const double boxHeight = textHeight(cr, note->text, 0, pixels, textWidth) + 2 * padding;
        const double top = bottom - boxHeight;
        cairo_rectangle(cr, NOTE_LEFT * w, top, boxWidth, boxHeight);
        setSourceColour(cr, NOTE_BACKGROUND);
        cairo_fill(cr);
        TextPlacement place;
        place.x = NOTE_LEFT * w + padding;
        place.top = top + padding;
        place.maxWidth = textWidth;
        drawText(cr, note->text, 0, pixels, MESSAGE_TEXT, place);
        bottom = top - NOTE_GAP * h;
    }
}

void caption(cairo_t* cr, const std::string& text, int w, int h) {
    const double pixels = fontPixels(CAPTION_SCALE, h);
    const double padding = CAPTION_PADDING * h;
    const double textW = textWidth(cr, text, 0, pixels);
    const double textH = textHeight(cr, text, 0, pixels, HUGE_VAL);
    const double right = CAPTION_RIGHT * w;
    const double bottom = CAPTION_BOTTOM * h;
    cairo_rectangle(cr, right - textW - 2 * padding, bottom - textH - 2 * padding,
                    textW + 2 * padding, textH + 2 * padding);
    setSourceColour(cr, CAPTION_BACKGROUND);
    cairo_fill(cr);
    TextPlacement place;
    place.x = right - padding - textW;
    place.top = bottom - padding - textH;
    place.maxWidth = HUGE_VAL;
    drawText(cr, text, 0, pixels, CAPTION_TEXT, place);
}

void pauseMenu(cairo_t* cr, int w, int h) {
    cairo_rectangle(cr, 0, 0, w, h);
    setSourceColour(cr, PAUSE_DIM);
    cairo_fill(cr);
    TextPlacement place;
    place.x = 0.5 * w;
    place.top = PAUSE_TOP * h;
    place.maxWidth = w;
    place.centred = true;
    place.outlined = true;
    drawText(cr, PAUSE_TEXT, 0, fontPixels(PAUSE_SCALE, h), MESSAGE_TEXT, place);
}

void keyboardBox(cairo_t* cr, const KeyboardBox& keyboard, int w, int h) {
    cairo_rectangle(cr, 0, 0, w, h);
    setSourceColour(cr, KEYBOARD_DIM);
    cairo_fill(cr);
    const double padding = KEYBOARD_PADDING * h;
    const double titlePixels = fontPixels(KEYBOARD_TITLE_SCALE, h);
    const double textPixels = fontPixels(KEYBOARD_TEXT_SCALE, h);
    const double width = KEYBOARD_WIDTH * w;
    const double left = 0.5 * (w - width);
    const double top = KEYBOARD_TOP * h;
    const double titleHeight = textHeight(cr, "Ag", 0, titlePixels, HUGE_VAL);
    const double fieldHeight = textHeight(cr, "Ag", 0, textPixels, HUGE_VAL) + padding;
    cairo_rectangle(cr, left, top, width, titleHeight + fieldHeight + 3 * padding);
    setSourceColour(cr, KEYBOARD_BACKGROUND);
    cairo_fill(cr);

    TextPlacement place;
    place.x = left + padding;
    place.top = top + padding;
    place.maxWidth = HUGE_VAL;
    drawText(cr, keyboard.title, 0, titlePixels, MESSAGE_TEXT, place);

    const double fieldTop = top + titleHeight + 2 * padding;
    cairo_rectangle(cr, left + padding, fieldTop, width - 2 * padding, fieldHeight);
    setSourceColour(cr, KEYBOARD_FIELD);
    cairo_fill(cr);
    place.x = left + 1.5 * padding;
    place.top = fieldTop + 0.5 * padding;
    drawText(cr, keyboard.text, 0, textPixels, KEYBOARD_TEXT, place);
    // The caret after the text.
    const double caretX = place.x + textWidth(cr, keyboard.text, 0, textPixels) + 0.1 * padding;
    cairo_rectangle(cr, caretX, fieldTop + 0.3 * padding, std::max(1.0, 0.002 * h),
                    fieldHeight - 0.6 * padding);
    setSourceColour(cr, KEYBOARD_TEXT);
    cairo_fill(cr);
}

bool fail(std::string* error, const std::string& why) {
    if (error != nullptr) *error = why;
    return false;
}

bool checkSize(int width, int height, std::string* error) {
    if (width < 1 || height < 1 || width > MAX_SIDE || height > MAX_SIDE)
        return fail(error, "picture size " + std::to_string(width) + "x" + std::to_string(height) +
                               " is out of range");
    return true;
}

// Draws the whole screen into the surface; Cairo's status afterwards.
cairo_status_t paint(cairo_surface_t* surface, const Screen& screen, std::uint32_t tickNow,
                     int width, int height) {
    cairo_t* cr = cairo_create(surface);
    keepForSize(width, height);
    backdrop(cr, width, height);
    for (const DrawCall& call : screen.calls) {
        switch (call.kind) {
            case DrawKind::Rect: rect(cr, call, width, height); break;
            case DrawKind::Sprite: sprite(cr, call, width, height); break;
            case DrawKind::Text: drawTextCall(cr, call, width, height); break;
        }
    }
    if (screen.subtitle && isShowing(*screen.subtitle, tickNow))
        subtitle(cr, *screen.subtitle, width, height);
    std::vector<const Message*> newestFirst;
    for (auto it = screen.notifications.rbegin(); it != screen.notifications.rend(); ++it)
        if (isShowing(*it, tickNow)) newestFirst.push_back(&*it);
    notifications(cr, newestFirst, width, height);
    if (screen.game.pauseMenu) pauseMenu(cr, width, height);
    if (screen.game.caption) caption(cr, *screen.game.caption, width, height);
    if (screen.game.keyboard) keyboardBox(cr, *screen.game.keyboard, width, height);

    const cairo_status_t drawn = cairo_status(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    return drawn;
}

}  // namespace

bool drawPng(const Screen& screen, std::uint32_t tickNow, const std::string& path, int width,
             int height, std::string* error) {
    if (!checkSize(width, height, error) || !loadFonts(error)) return false;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    const cairo_status_t drawn = paint(surface, screen, tickNow, width, height);
    const std::string written = drawn == CAIRO_STATUS_SUCCESS ? writePng(surface, path) : "";
    cairo_surface_destroy(surface);
    if (drawn != CAIRO_STATUS_SUCCESS)
        return fail(error, std::string("drawing failed: ") + cairo_status_to_string(drawn));
    if (!written.empty()) return fail(error, written);
    return true;
}

bool drawPixels(const Screen& screen, std::uint32_t tickNow, unsigned char* pixels, int width,
                int height, int stride, std::string* error) {
    if (!checkSize(width, height, error) || !loadFonts(error)) return false;
    if (stride < cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, width))
        return fail(error, "a row of " + std::to_string(stride) + " bytes is too short");
    cairo_surface_t* surface =
        cairo_image_surface_create_for_data(pixels, CAIRO_FORMAT_RGB24, width, height, stride);
    const cairo_status_t drawn = paint(surface, screen, tickNow, width, height);
    cairo_surface_destroy(surface);
    if (drawn != CAIRO_STATUS_SUCCESS)
        return fail(error, std::string("drawing failed: ") + cairo_status_to_string(drawn));
    return true;
}

}  // namespace sim::render

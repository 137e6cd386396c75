// PNG pictures read back for the picture tests, and the colour tests they
// sample pixels with.
#pragma once

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

struct Rgb {
    int r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
    int brightest() const { return std::max({r, g, b}); }
    int darkest() const { return std::min({r, g, b}); }
};

inline std::ostream& operator<<(std::ostream& os, const Rgb& c) {
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

inline bool near(Rgb a, Rgb b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

inline bool bright(Rgb c) { return c.darkest() >= 200; }
inline bool dark(Rgb c) { return c.brightest() <= 90; }
inline bool lit(Rgb c) { return c.darkest() >= 120; }
inline bool blue(Rgb c) { return c.b >= 180 && c.r <= 140 && c.b - c.r >= 80; }

struct Area {
    double x0, y0, x1, y1;  // fractions of the screen
};

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    Rgb px(int x, int y) const {
        const std::uint32_t p = pixels.at(static_cast<std::size_t>(y) * width + x);
        return Rgb{static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
                   static_cast<int>(p & 0xFF)};
    }
    Rgb at(double fx, double fy) const {
        return px(static_cast<int>(fx * width), static_cast<int>(fy * height));
    }

    void each(Area a, const std::function<void(int, int, Rgb)>& visit) const {
        const int x0 = std::max(0, static_cast<int>(std::ceil(a.x0 * width)));
        const int x1 = std::min(width, static_cast<int>(std::floor(a.x1 * width)));
        const int y0 = std::max(0, static_cast<int>(std::ceil(a.y0 * height)));
        const int y1 = std::min(height, static_cast<int>(std::floor(a.y1 * height)));
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) visit(x, y, px(x, y));
    }
    int count(Area a, bool (*test)(Rgb)) const {
        int n = 0;
        each(a, [&](int, int, Rgb c) { n += test(c) ? 1 : 0; });
        return n;
    }
    // The fewest pixels that a line of text covers in an area around it.
    int enough(Area a) const {
        return static_cast<int>((a.x1 - a.x0) * width * (a.y1 - a.y0) * height * 0.03);
    }
    bool sameAs(const Picture& other, Area a) const {
        bool same = true;
        each(a, [&](int x, int y, Rgb c) { same = same && c == other.px(x, y); });
        return same;
    }
};

inline Picture readPicture(const std::string& path) {
    cairo_surface_t* surface = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        throw std::runtime_error("cannot read back " + path);
    }
    Picture picture;
    picture.width = cairo_image_surface_get_width(surface);
    picture.height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    for (int y = 0; y < picture.height; ++y) {
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        picture.pixels.insert(picture.pixels.end(), row, row + picture.width);
    }
    cairo_surface_destroy(surface);
    return picture;
}

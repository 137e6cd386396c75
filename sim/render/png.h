// Writing pictures as PNG files, fast: the renderer's snapshots and the
// contact sheet. Pictures are drawn in large flat areas and soft gradients,
// which deflate well without the per-row filter search that takes most of
// an encoder's time at its default settings.
#pragma once

#include <cairo.h>

#include <string>

namespace sim::render {

// Writes an image surface of Cairo's RGB24 format as an 8-bit RGB PNG at
// `path`, never through a symbolic link; the decoded pixels are the
// surface's. Returns what went wrong (without the path), or an empty text.
std::string writePng(cairo_surface_t* surface, const std::string& path);

}  // namespace sim::render

// PNG files through libpng: no row filter and deflate's fastest level, which
// writes a picture of the screen in about a quarter of the default's time for
// files about a sixth larger.
#include "sim/render/png.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace sim::render {
namespace {

constexpr int DEFLATE_LEVEL = 1;
constexpr int RGB_BYTES = 3;

struct Writer {
    std::FILE* file = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::string error;

    ~Writer() {
        png_destroy_write_struct(&png, &info);
        if (file != nullptr) std::fclose(file);
    }
};

void onError(png_structp png, png_const_charp message) {
    static_cast<Writer*>(png_get_error_ptr(png))->error = message;
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

// A symbolic link at `path` is not followed, so that a picture overwrites
// no file but its own.
std::FILE* openWithoutLinks(const std::string& path) {
    const int descriptor =
        open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (descriptor < 0) return nullptr;
    std::FILE* file = fdopen(descriptor, "wb");
    if (file == nullptr) close(descriptor);
    return file;
}

// Kept apart from writePng, so that no object with a destructor lives in the
// frame that libpng's errors jump back into.
bool writeRows(Writer& writer, cairo_surface_t* surface, std::vector<png_byte>& row) {
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    if (setjmp(png_jmpbuf(writer.png)) != 0) return false;
    png_init_io(writer.png, writer.file);
    png_set_IHDR(writer.png, writer.info, static_cast<png_uint_32>(width),
                 static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(writer.png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(writer.png, DEFLATE_LEVEL);
    png_write_info(writer.png, writer.info);
    for (int y = 0; y < height; ++y) {
        // Cairo's RGB24: one native-endian 32-bit word per pixel, the top byte unused.
        const auto* pixels =
            reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        png_byte* out = row.data();
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = pixels[x];
            out[0] = static_cast<png_byte>(p >> 16);
            out[1] = static_cast<png_byte>(p >> 8);
            out[2] = static_cast<png_byte>(p);
            out += RGB_BYTES;
        }
        png_write_row(writer.png, row.data());
    }
    png_write_end(writer.png, writer.info);
    return true;
}

}  // namespace

std::string writePng(cairo_surface_t* surface, const std::string& path) {
    cairo_surface_flush(surface);
    if (cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE ||
        cairo_image_surface_get_format(surface) != CAIRO_FORMAT_RGB24) {
        return "only an RGB24 image is written as PNG";
    }
    Writer writer;
    writer.file = openWithoutLinks(path);
    if (writer.file == nullptr) {
        return errno == ELOOP ? "it is a symbolic link, which is not followed"
                              : std::strerror(errno);
    }
    writer.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &writer, onError, onWarning);
    if (writer.png != nullptr) writer.info = png_create_info_struct(writer.png);
    if (writer.info == nullptr) return "out of memory";
    std::vector<png_byte> row(static_cast<std::size_t>(cairo_image_surface_get_width(surface)) *
                              RGB_BYTES);
    if (!writeRows(writer, surface, row)) return writer.error;
    std::FILE* file = writer.file;
    writer.file = nullptr;
    errno = 0;
    if (std::fclose(file) != 0) return std::strerror(errno);
    return {};
}

}  // namespace sim::render

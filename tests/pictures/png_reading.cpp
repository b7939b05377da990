/*
 * Decodes a PNG file into RGBA pixels through libpng; if the file cannot be opened as a PNG, the
 * default result with read false comes back.
 */
#include "tests/pictures/png_reading.h"

#include <png.h>

PngFile readPng(const std::string& path) {
    PngFile file;
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&png, path.c_str()) == 0) {
        return file;
    }
    // Taken before the format becomes RGBA below, which carries the alpha flag itself.
    file.alpha = (png.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    png.format = PNG_FORMAT_RGBA;
    file.image = RgbaImage(png.width, png.height, ColorRGBA{});
    file.read = png_image_finish_read(&png, nullptr, file.image.pixels.data(), 0, nullptr) != 0;
    png_image_free(&png);
    return file;
}

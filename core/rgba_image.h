// RgbaImage: a picture in memory, 4 bytes per pixel (red, green, blue, alpha, not
// premultiplied), rows from the top down, each row left to right. The layout PNG files
// store, and the one the pictures are composed in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/element_types.h"

struct RgbaImage {
    RgbaImage() = default;
    RgbaImage(uint32_t w, uint32_t h, ColorRGBA fill) : width(w), height(h) {
        pixels.resize(size_t{w} * h * 4);
        for (size_t i = 0; i < pixels.size(); i += 4) {
            pixels[i] = fill.red;
            pixels[i + 1] = fill.green;
            pixels[i + 2] = fill.blue;
            pixels[i + 3] = fill.alpha;
        }
    }

    uint8_t* row(uint32_t y) { return pixels.data() + size_t{y} * width * 4; }
    const uint8_t* row(uint32_t y) const { return pixels.data() + size_t{y} * width * 4; }
    ColorRGBA at(uint32_t x, uint32_t y) const {
        const uint8_t* p = row(y) + size_t{x} * 4;
        return {p[0], p[1], p[2], p[3]};
    }

    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> pixels;
};

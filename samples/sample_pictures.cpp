#include "samples/sample_pictures.h"

#include <algorithm>
#include <cstdint>

#include "fixtures/texture_pictures.h"

namespace {

// Each colour of the picture scaled by `tint` / 255, kept light enough for the material's
// colour to show through.
void tint(RgbaImage& picture, ColorRGBA colour) {
    for (size_t i = 0; i < picture.pixels.size(); i += 4) {
        const uint8_t channels[3] = {colour.red, colour.green, colour.blue};
        for (size_t c = 0; c < 3; ++c) {
            const uint32_t value = 96 + picture.pixels[i + c] * 159u / 255u;
            picture.pixels[i + c] = static_cast<uint8_t>(value * channels[c] / 255u);
        }
    }
}

// Threads that cross: every fourth row and column darker, as a weave shows.
RgbaImage cloth() {
    RgbaImage picture = fixture::photographLike(128, 128, 41);
    tint(picture, {235, 225, 255, 255});
    for (uint32_t y = 0; y < picture.height; ++y) {
        for (uint32_t x = 0; x < picture.width; ++x) {
            if (x % 8 < 2 || y % 8 < 2) {
                uint8_t* p = picture.row(y) + 4 * x;
                for (size_t c = 0; c < 3; ++c) {
                    p[c] = static_cast<uint8_t>(p[c] * 3 / 4);
                }
            }
        }
    }
    return picture;
}

RgbaImage skin() {
    RgbaImage picture = fixture::photographLike(64, 64, 42);
    tint(picture, {255, 214, 180, 255});
    return picture;
}

// The rim is the bottom of the picture (v = 1): its last eighth a fringe, clear between
// the threads.
RgbaImage hat() {
    RgbaImage picture = fixture::photographLike(64, 64, 43);
    tint(picture, {200, 170, 120, 255});
    for (uint32_t y = 56; y < picture.height; ++y) {
        for (uint32_t x = 0; x < picture.width; ++x) {
            if (x % 4 >= 2) {
                picture.row(y)[4 * x + 3] = 0;
            }
        }
    }
    return picture;
}

}  // namespace

std::vector<SamplePicture> samplePictures() {
    return {{"figure_cloth", cloth()}, {"figure_skin", skin()}, {"hat", hat()}};
}

bool writeSamplePictures(const std::string& folder) {
    for (const SamplePicture& sample : samplePictures()) {
        if (!fixture::writePicture(folder + "/" + sample.texture + ".png", sample.picture,
                                   fixture::PictureFormat::kPng)) {
            return false;
        }
    }
    return true;
}

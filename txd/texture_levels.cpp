#include "txd/texture_levels.h"

#include <stb/stb_image_resize.h>

#include <algorithm>

#include "core/messages.h"

namespace {

constexpr int kAlphaChannel = 3;

RgbaImage resampledWith(const RgbaImage& picture, uint32_t width, uint32_t height,
                        stbir_filter filter) {
    RgbaImage result;
    result.width = width;
    result.height = height;
    result.pixels.resize(size_t{width} * height * 4);
    const int done = stbir_resize_uint8_generic(
        picture.pixels.data(), static_cast<int>(picture.width), static_cast<int>(picture.height),
        0, result.pixels.data(), static_cast<int>(width), static_cast<int>(height), 0, 4,
        kAlphaChannel, 0, STBIR_EDGE_WRAP, filter, STBIR_COLORSPACE_SRGB, nullptr);
    if (done == 0) {
        // Only its working memory can fail it.
        throwMessage(msg::kArrayAllocationFailed, static_cast<unsigned>(width * height));
    }
    return result;
}

}  // namespace

uint32_t nearestPowerOfTwo(uint32_t side) {
    uint32_t lower = 1;
    while (lower * 2 <= side && lower < (1u << 30)) {
        lower *= 2;
    }
    if (lower == side) {
        return side;
    }
    const uint32_t upper = lower * 2;
    return side - lower < upper - side ? lower : upper;
}

RgbaImage resampled(const RgbaImage& picture, uint32_t width, uint32_t height) {
    return resampledWith(picture, width, height, STBIR_FILTER_DEFAULT);
}

RgbaImage nextMipmap(const RgbaImage& level) {
    // For a ratio of exactly 2, the box filter is the average of the pixels covered.
    return resampledWith(level, std::max(1u, level.width / 2), std::max(1u, level.height / 2),
                         STBIR_FILTER_BOX);
}

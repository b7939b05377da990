#include "txd/texture_encoding.h"

#include <stb/stb_dxt.h>

#include <algorithm>
#include <cstring>  // stb_dxt.h uses memcpy and memset without including it

bool hasTransparency(const RgbaImage& picture) {
    for (size_t i = 3; i < picture.pixels.size(); i += 4) {
        if (picture.pixels[i] != 255) {
            return true;
        }
    }
    return false;
}

std::vector<uint8_t> encodeLevel(const RgbaImage& level, TexelFormat format) {
    const uint32_t width = level.width;
    const uint32_t height = level.height;
    std::vector<uint8_t> bytes(levelSize(format, width, height, 32));
    if (format == TexelFormat::k8888) {
        const uint8_t* source = level.pixels.data();
        for (size_t i = 0; i < bytes.size(); i += 4) {
            bytes[i] = source[i + 2];
            bytes[i + 1] = source[i + 1];
            bytes[i + 2] = source[i];
            bytes[i + 3] = source[i + 3];
        }
        return bytes;
    }
    const bool alpha = format == TexelFormat::kDxt5;
    const size_t blockBytes = alpha ? 16 : 8;
    uint8_t* out = bytes.data();
    uint8_t block[16 * 4];
    for (uint32_t top = 0; top < std::max(height, 1u); top += 4) {
        for (uint32_t left = 0; left < std::max(width, 1u); left += 4) {
            for (uint32_t y = 0; y < 4; ++y) {
                const uint32_t row = std::min(top + y, height - 1);
                for (uint32_t x = 0; x < 4; ++x) {
                    const uint32_t column = std::min(left + x, width - 1);
                    std::memcpy(block + 4 * (4 * y + x),
                                level.pixels.data() + 4 * (size_t{row} * width + column), 4);
                }
            }
            stb_compress_dxt_block(out, block, alpha ? 1 : 0, STB_DXT_HIGHQUAL);
            out += blockBytes;
        }
    }
    return bytes;
}

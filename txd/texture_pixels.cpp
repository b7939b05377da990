#include "txd/texture_pixels.h"

#include <squish.h>

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "txd/txd_messages.h"

namespace {

// A field of `bits` bits scaled to 8, its bits repeated below themselves as Direct3D widens
// them, so that 0 stays 0 and the largest value becomes 255.
uint8_t widened(uint32_t value, uint32_t bits) {
    uint32_t result = 0;
    for (uint32_t filled = 0; filled < 8; filled += bits) {
        result |= (value << (8 - bits)) >> filled;
    }
    return static_cast<uint8_t>(result);
}

// The 16-bit formats: each field's shift and width, alpha width 0 for none.
struct PackedLayout {
    uint32_t redShift, greenShift, blueShift, alphaShift;
    uint32_t redBits, greenBits, blueBits, alphaBits;
};

constexpr PackedLayout k565Layout{11, 5, 0, 0, 5, 6, 5, 0};
constexpr PackedLayout k1555Layout{10, 5, 0, 15, 5, 5, 5, 1};
constexpr PackedLayout k555Layout{10, 5, 0, 0, 5, 5, 5, 0};
constexpr PackedLayout k4444Layout{8, 4, 0, 12, 4, 4, 4, 4};

void unpack16(const uint8_t* source, uint8_t* pixels, size_t count, const PackedLayout& layout) {
    const auto field = [](uint32_t word, uint32_t shift, uint32_t bits) {
        return widened((word >> shift) & ((1u << bits) - 1), bits);
    };
    for (size_t i = 0; i < count; ++i) {
        const uint32_t word = source[2 * i] | uint32_t{source[2 * i + 1]} << 8;
        uint8_t* p = pixels + 4 * i;
        p[0] = field(word, layout.redShift, layout.redBits);
        p[1] = field(word, layout.greenShift, layout.greenBits);
        p[2] = field(word, layout.blueShift, layout.blueBits);
        p[3] = layout.alphaBits == 0 ? 255 : field(word, layout.alphaShift, layout.alphaBits);
    }
}

// DXT2 and DXT4 store colours multiplied by their alpha.
void unpremultiply(std::vector<uint8_t>& pixels) {
    for (size_t i = 0; i < pixels.size(); i += 4) {
        const uint32_t alpha = pixels[i + 3];
        for (size_t c = 0; c < 3 && alpha != 0 && alpha != 255; ++c) {
            const uint32_t straight = (pixels[i + c] * 255u + alpha / 2) / alpha;
            pixels[i + c] = static_cast<uint8_t>(straight > 255 ? 255 : straight);
        }
    }
}

int squishFlags(TexelFormat format) {
    switch (format) {
        case TexelFormat::kDxt1:
            return squish::kDxt1;
        case TexelFormat::kDxt2:
        case TexelFormat::kDxt3:
            return squish::kDxt3;
        default:
            return squish::kDxt5;
    }
}

// The blocks one at a time: libsquish's whole-image call spreads the rows over a team of
// threads where it is built with OpenMP, as Debian builds it, which costs more than a
// texture's few blocks take to decode.
void decodeDxt(const uint8_t* blocks, uint32_t width, uint32_t height, int flags, uint8_t* pixels) {
    const size_t blockBytes = (flags & squish::kDxt1) != 0 ? 8 : 16;
    uint8_t block[16 * 4];
    for (uint32_t top = 0; top < height; top += 4) {
        for (uint32_t left = 0; left < width; left += 4) {
            squish::Decompress(block, blocks, flags);
            blocks += blockBytes;
            for (uint32_t y = 0; y < 4 && top + y < height; ++y) {
                const uint32_t columns = std::min(4u, width - left);
                std::memcpy(pixels + 4 * (size_t{top + y} * width + left), block + 16 * y,
                            4 * columns);
            }
        }
    }
}

}  // namespace

RgbaImage decodeTextureLevel(const RwTextureNativeSection& texture, uint32_t level) {
    const TextureNativeRecord& record = texture.record;
    if (level >= record.levelCount || level >= texture.levels.size()) {
        throwMessage(txdmsg::kNoLevel, static_cast<unsigned>(level));
    }
    const TexelFormat format = texture.texelFormat();
    if (format == TexelFormat::kUnknown) {
        throwMessage(txdmsg::kCannotDecode, texelFormatName(format));
    }
    const uint32_t width = levelSide(record.width, level);
    const uint32_t height = levelSide(record.height, level);
    const TextureLevel& stored = texture.levels[level];
    const uint64_t needed = levelSize(format, width, height, record.depth);
    if (stored.bytes.size() < needed) {
        throwMessage(txdmsg::kLevelTooShort, static_cast<unsigned>(level),
                     static_cast<unsigned>(stored.bytes.size()), static_cast<unsigned>(needed),
                     static_cast<unsigned>(width), static_cast<unsigned>(height));
    }

    RgbaImage image;
    image.width = width;
    image.height = height;
    const size_t count = size_t{width} * height;
    image.pixels.resize(count * 4);
    uint8_t* pixels = image.pixels.data();
    const uint8_t* source = stored.bytes.data();
    switch (format) {
        case TexelFormat::k8888:
        case TexelFormat::k888: {
            const size_t step = format == TexelFormat::k888 && record.depth == 24 ? 3 : 4;
            for (size_t i = 0; i < count; ++i) {
                const uint8_t* s = source + step * i;
                uint8_t* p = pixels + 4 * i;
                p[0] = s[2];
                p[1] = s[1];
                p[2] = s[0];
                p[3] = format == TexelFormat::k8888 ? s[3] : 255;
            }
            break;
        }
        case TexelFormat::k565:
            unpack16(source, pixels, count, k565Layout);
            break;
        case TexelFormat::k1555:
            unpack16(source, pixels, count, k1555Layout);
            break;
        case TexelFormat::k555:
            unpack16(source, pixels, count, k555Layout);
            break;
        case TexelFormat::k4444:
            unpack16(source, pixels, count, k4444Layout);
            break;
        case TexelFormat::kLum8:
            for (size_t i = 0; i < count; ++i) {
                pixels[4 * i] = pixels[4 * i + 1] = pixels[4 * i + 2] = source[i];
                pixels[4 * i + 3] = 255;
            }
            break;
        case TexelFormat::kPal8:
        case TexelFormat::kPal4: {
            const bool nibbles = format == TexelFormat::kPal4 && record.depth == 4;
            const size_t entries = texture.palette.size() / 4;
            for (size_t i = 0; i < count; ++i) {
                size_t index = nibbles ? (source[i / 2] >> (4 * (i % 2))) & 0x0F : source[i];
                if (index >= entries) {
                    index = 0;  // a PAL4 stored a byte a pixel names only the first 16
                }
                for (size_t c = 0; c < 4; ++c) {
                    pixels[4 * i + c] = entries == 0 ? 0 : texture.palette[4 * index + c];
                }
            }
            break;
        }
        default:  // the DXT formats
            decodeDxt(source, width, height, squishFlags(format), pixels);
            if (format == TexelFormat::kDxt2 || format == TexelFormat::kDxt4) {
                unpremultiply(image.pixels);
            }
            break;
    }
    // Engines blend only a texture that says it has alpha; what it stores besides is unused.
    if (!texture.hasAlpha()) {
        for (size_t i = 0; i < count; ++i) {
            pixels[4 * i + 3] = 255;
        }
    }
    return image;
}

// The level bytes of the formats that textures are written in: DXT1 for opaque pictures,
// DXT5 for pictures with alpha (both by stb_dxt), or uncompressed 8888.
#pragma once

#include <cstdint>
#include <vector>

#include "core/rgba_image.h"
#include "txd/raster_format.h"

enum class TextureEncoding {
    kDxt,   // DXT1, or DXT5 for a picture with alpha: a sixth or a quarter of 8888
    k8888,  // exact, four bytes a pixel
};

// Whether some pixel is not fully opaque.
bool hasTransparency(const RgbaImage& picture);

// The bytes of `level` in `format`, which is kDxt1, kDxt5 or k8888: 8888 as B, G, R, A;
// DXT in 4 x 4 blocks, row by row, a level smaller than a block filling its block with its
// edge pixels.
std::vector<uint8_t> encodeLevel(const RgbaImage& level, TexelFormat format);

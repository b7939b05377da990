// The levels of a texture made from a picture: its sides made powers of two, and each
// mipmap half of the one before, down to 1 x 1.
//
// Both are filtered in linear light, as the eye adds light: the picture's bytes are sRGB,
// so averaging the bytes themselves would darken every edge between light and dark, and
// each smaller level would look darker than the one above it. Alpha is filtered as it is,
// each colour weighted by its alpha, so that transparent pixels lend no colour to their
// neighbours. Edges wrap around, as the textures do on the models.
#pragma once

#include <cstdint>

#include "core/rgba_image.h"

// The power of two nearest `side` (of 1 to 8192), a tie going to the larger: detail is kept
// rather than lost.
uint32_t nearestPowerOfTwo(uint32_t side);

// `picture` at `width` x `height`, resampled (Catmull-Rom where it grows, Mitchell where it
// shrinks).
RgbaImage resampled(const RgbaImage& picture, uint32_t width, uint32_t height);

// The next smaller mipmap of `level`: each side halved (a side of 1 stays 1, an odd side
// loses its last row or column), each pixel the average of the two or four it covers. The
// same bytes on every platform.
RgbaImage nextMipmap(const RgbaImage& level);

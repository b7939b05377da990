// The pixels of a texture native as RGBA: every format of the Direct3D platforms that
// RenderWare writes, the DXT ones decoded by libsquish.
#pragma once

#include <cstdint>

#include "core/rgba_image.h"
#include "txd/texture_native_section.h"

// Level `level` of the texture (of its first face, for a cube texture), its sides halved
// `level` times. Colours are made straight where the format stores them premultiplied
// (DXT2, DXT4); a format without alpha, or a texture that says it has none, gives alpha
// 255. Fails with "it holds no level %u", "its pixels are of a format that cannot be
// decoded (%s)", or "level %u holds %u bytes, fewer than the %u of its %u x %u pixels".
RgbaImage decodeTextureLevel(const RwTextureNativeSection& texture, uint32_t level);

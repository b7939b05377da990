// The pictures that textures are made of: PNG, TGA, BMP and JPEG files, decoded by
// stb_image into RGBA.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/rgba_image.h"

// Engines of these libraries take no larger texture, and a larger picture in memory is
// more than a texture is worth (8192 x 8192 is 256 MB).
inline constexpr uint32_t kPictureMostSide = 8192;

// Deflate makes at most 1032 bytes of one, and a PNG pixel takes at least a bit: no PNG
// holds more pixels per byte of its file, nor does a picture of the other formats that a
// texture comes from. A file that claims more is lying, and is refused before its pixels
// are allocated.
inline constexpr uint64_t kPictureMostPixelsPerByte = 1032 * 8;

// Decodes a whole picture file held in `bytes`; `path` names it in messages. Fails with
// "the picture %s does not decode" (caused by the decoder's reason), "the picture %s has no
// pixels (%u x %u)", "the picture %s is %u x %u, larger than 8192 on a side", or "the
// picture %s claims %u x %u pixels, more than its %u bytes can hold".
RgbaImage decodePicture(const std::vector<uint8_t>& bytes, const std::string& path);

// The bytes of the picture file at `path`, whole. Fails as opening and reading a file fail.
std::vector<uint8_t> readPictureBytes(const std::string& path);

// Reads the file at `path` and decodes it. Fails as readPictureBytes(), or as
// decodePicture().
RgbaImage readPictureFile(const std::string& path);

// The picture as a PNG file's bytes, with alpha (written by stb_image_write).
std::vector<uint8_t> encodedPng(const RgbaImage& picture);

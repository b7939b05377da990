// RwTextureNativeSection: one texture of a texture dictionary, its pixels in the layout of
// one platform (section id 0x15). Direct3D 8 and Direct3D 9 share it:
//
//   {0x15, 12 + s + 12}
//     {1, s}  Struct:
//               0   4  platform id: 8 Direct3D 8, 9 Direct3D 9
//               4   4  filter mode in bits 0-7 (6: linear between linear mipmaps),
//                      U addressing in bits 8-11, V addressing in bits 12-15 (1: wrap)
//               8  32  name, zero-padded
//              40  32  mask name, zero-padded
//              72   4  raster format (raster_format.h)
//              76   4  Direct3D 8: has alpha (0 or 1); Direct3D 9: D3DFORMAT
//              80   2  width
//              82   2  height
//              84   1  depth: bits per pixel (32; 16 for DXT)
//              85   1  level count
//              86   1  raster type (4: texture)
//              87   1  Direct3D 8: DXT number (0 uncompressed, 1 to 5);
//                      Direct3D 9: flags (bit 0 alpha, 1 cube, 2 automatic mipmaps,
//                      3 compressed)
//              88      PAL8 / PAL4 only: the palette, 4 bytes an entry
//                      then each level: uint32 size, that many bytes
//     {3, 0}  extension: no plug-ins
//
// A cube texture (Direct3D 9, flag bit 1) stores six faces of `level count` levels each.
// RenderWare keeps 31 characters of a name and its terminator: a name of 32 bytes has no
// room for the terminator, and readers that copy the field whole read past it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/rs_stream.h"
#include "rw/rw_version.h"
#include "rw/section_ids.h"
#include "rw/section_in_stream.h"
#include "txd/raster_format.h"

// The Struct's fixed part, as stored.
struct TextureNativeRecord {
    uint32_t platform;
    uint32_t filterAndAddressing;
    char name[32];
    char maskName[32];
    uint32_t rasterFormat;
    uint32_t alphaOrFormat;  // Direct3D 8: has alpha; Direct3D 9: D3DFORMAT
    uint16_t width;
    uint16_t height;
    uint8_t depth;
    uint8_t levelCount;
    uint8_t rasterType;
    uint8_t compressionOrFlags;  // Direct3D 8: DXT number; Direct3D 9: flags
};
static_assert(sizeof(TextureNativeRecord) == 88);
static_assert(offsetof(TextureNativeRecord, name) == 8);
static_assert(offsetof(TextureNativeRecord, maskName) == 40);
static_assert(offsetof(TextureNativeRecord, rasterFormat) == 72);
static_assert(offsetof(TextureNativeRecord, width) == 80);
static_assert(offsetof(TextureNativeRecord, depth) == 84);
static_assert(offsetof(TextureNativeRecord, compressionOrFlags) == 87);

// The longest name the 32-byte fields hold with their terminator.
inline constexpr size_t kTextureNameMost = sizeof(TextureNativeRecord::name) - 1;

// Filter mode 6 (linear filtering between linear mipmaps), wrap in U and V: what a texture
// with mipmaps that tiles asks for.
inline constexpr uint32_t kTextureFilterMipmapped = 0x1106;

struct TextureLevel {
    uint32_t size = 0;           // as stored
    std::vector<uint8_t> bytes;  // the `size` bytes, unless read for their sizes only
};

class RwTextureNativeSection {
  public:
    static constexpr uint32_t kSectionId = kRwTextureNativeId;
    static constexpr uint32_t kRecordSize = sizeof(TextureNativeRecord);

    // Sets the name or mask name field: the bytes of `text` and zeros behind them. A text of
    // more than kTextureNameMost bytes is the caller's to refuse; it is cut here.
    static void setName(char (&field)[32], const std::string& text);
    // The bytes of a name field up to its first zero, at most all 32.
    static std::string nameOf(const char (&field)[32]);

    std::string name() const { return nameOf(record.name); }
    std::string maskName() const { return nameOf(record.maskName); }

    // What the level bytes hold, by the platform's fields first and the raster format's
    // pixel format second, as the platform's readers decide it. kUnknown for a platform
    // other than Direct3D 8 and 9, or a format neither names.
    TexelFormat texelFormat() const;
    bool hasAlpha() const;
    bool isCube() const;

    // The Struct's content size and the whole section's size, 64-bit: checked against the
    // bounds of a stream where the section is written.
    uint64_t structSize() const;
    uint64_t totalSize() const;

    // Writes the section for `version`, whose stamp every header carries. Levels read for
    // their sizes only cannot be written: "null pointer exception".
    void write(RsOutStream& out, RwVersion version) const;

    // Reads a texture native at the stream's position, which stands at its header. Levels
    // are kept with their bytes, or with `in.countsOnly` by their sizes alone. The Struct
    // holds what it says or the read fails: a level or palette past the Struct's end fails
    // with "failed reading %u Byte from file" before anything is allocated for it, and a
    // Struct shorter than the record the same way. Whatever the Struct holds after the
    // levels, and the extension, are skipped.
    void read(RwSectionInStream& in);

    TextureNativeRecord record{};
    std::vector<uint8_t> palette;
    std::vector<TextureLevel> levels;  // a cube texture's faces one after another
    // As read: the library stamp of the section's header, and the content size of its
    // Struct.
    uint32_t stamp = 0;
    uint32_t storedStructSize = 0;
};

// What the pixels of a Direct3D texture native are: the platform ids, RenderWare's raster
// format words, Direct3D's own format numbers, and the encodings that the level bytes hold,
// with the size a level of each takes.
//
// A texture native names its pixels twice over. The raster format word is RenderWare's:
//
//   bits  0-7   0
//   bits  8-11  pixel format: 1 1555, 2 565, 3 4444, 4 LUM8, 5 8888, 6 888, 0xA 555
//   bit  12     automatic mipmaps
//   bit  13     8-bit palette (PAL8)
//   bit  14     4-bit palette (PAL4)
//   bit  15     the texture holds its mipmaps
//
// The platform's word beside it is Direct3D 8's "has alpha" flag with a DXT number in the
// compression byte, or Direct3D 9's D3DFORMAT (21 A8R8G8B8, 22 X8R8G8B8, or a FourCC such
// as 'DXT1') with a flags byte. A DXT texture's raster format is the closest uncompressed one
// (565 for opaque DXT1, 1555 for DXT1 with alpha, 4444 for DXT3 and DXT5): engines size
// their fall-backs by it.
#pragma once

#include <cstdint>

// The platform ids of texture natives that these files hold.
inline constexpr uint32_t kTxdPlatformDirect3D8 = 8;
inline constexpr uint32_t kTxdPlatformDirect3D9 = 9;

// The device ids of a dictionary's Struct, for the same platforms.
inline constexpr uint16_t kTxdDeviceDirect3D8 = 1;
inline constexpr uint16_t kTxdDeviceDirect3D9 = 2;

enum class TexturePlatform { kDirect3D8, kDirect3D9 };

uint32_t platformId(TexturePlatform platform);
uint16_t deviceId(TexturePlatform platform);
// "d3d8" or "d3d9", as the programs' options name them.
const char* platformName(TexturePlatform platform);
// "Direct3D 8", "Direct3D 9", "PlayStation 2", ... or null for an id nobody uses.
const char* platformIdName(uint32_t id);

namespace raster {
inline constexpr uint32_t k1555 = 0x0100;
inline constexpr uint32_t k565 = 0x0200;
inline constexpr uint32_t k4444 = 0x0300;
inline constexpr uint32_t kLum8 = 0x0400;
inline constexpr uint32_t k8888 = 0x0500;
inline constexpr uint32_t k888 = 0x0600;
inline constexpr uint32_t k555 = 0x0A00;
inline constexpr uint32_t kPixelMask = 0x0F00;
inline constexpr uint32_t kAutoMipmaps = 0x1000;
inline constexpr uint32_t kPal8 = 0x2000;
inline constexpr uint32_t kPal4 = 0x4000;
inline constexpr uint32_t kMipmaps = 0x8000;
// Raster type 4: a texture, as opposed to a camera's or a Z buffer's raster.
inline constexpr uint8_t kTypeTexture = 4;
}  // namespace raster

// Direct3D 9's D3DFORMAT values that RenderWare's texture natives use.
namespace d3dformat {
inline constexpr uint32_t kA8R8G8B8 = 21;
inline constexpr uint32_t kX8R8G8B8 = 22;
inline constexpr uint32_t kR5G6B5 = 23;
inline constexpr uint32_t kX1R5G5B5 = 24;
inline constexpr uint32_t kA1R5G5B5 = 25;
inline constexpr uint32_t kA4R4G4B4 = 26;
inline constexpr uint32_t kP8 = 41;
inline constexpr uint32_t kL8 = 50;
constexpr uint32_t fourCC(char a, char b, char c, char d) {
    return static_cast<uint32_t>(static_cast<uint8_t>(a)) |
           static_cast<uint32_t>(static_cast<uint8_t>(b)) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(c)) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(d)) << 24;
}
inline constexpr uint32_t kDxt1 = fourCC('D', 'X', 'T', '1');
inline constexpr uint32_t kDxt2 = fourCC('D', 'X', 'T', '2');
inline constexpr uint32_t kDxt3 = fourCC('D', 'X', 'T', '3');
inline constexpr uint32_t kDxt4 = fourCC('D', 'X', 'T', '4');
inline constexpr uint32_t kDxt5 = fourCC('D', 'X', 'T', '5');
}  // namespace d3dformat

// Direct3D 9's flags byte.
namespace d3d9flag {
inline constexpr uint8_t kAlpha = 0x01;
inline constexpr uint8_t kCube = 0x02;
inline constexpr uint8_t kAutoMipmaps = 0x04;
inline constexpr uint8_t kCompressed = 0x08;
}  // namespace d3d9flag

// What the bytes of a level hold. The 8888 family is stored B, G, R, A per pixel, as
// Direct3D's A8R8G8B8 lies in memory; 888 is the same with the fourth byte unused. DXT2 and
// DXT4 are DXT3 and DXT5 with the colours premultiplied by alpha.
enum class TexelFormat {
    k8888,
    k888,
    k565,
    k1555,
    k555,
    k4444,
    kLum8,
    kDxt1,
    kDxt2,
    kDxt3,
    kDxt4,
    kDxt5,
    kPal8,
    kPal4,
    kUnknown,
};

// "8888", "DXT1", "PAL8", ... as modders' tools name them; "unknown" for kUnknown.
const char* texelFormatName(TexelFormat format);
bool isDxt(TexelFormat format);
bool isPalettized(TexelFormat format);

// The bytes of one level of `width` x `height` pixels, for a texture of `depth` bits per
// pixel as its record says (888 of 24 bits is 3 bytes a pixel, a PAL4 of depth 4 two
// pixels a byte); DXT levels take whole 4 x 4 blocks, however small the level. 0 for
// kUnknown. 64-bit: a record may claim 65535 x 65535 pixels.
uint64_t levelSize(TexelFormat format, uint32_t width, uint32_t height, uint8_t depth);

// The side of level `level` of a side `side`: halved each level, never below 1.
uint32_t levelSide(uint32_t side, uint32_t level);

// The number of levels of a complete mipmap chain: down to 1 x 1.
uint32_t fullLevelCount(uint32_t width, uint32_t height);

// The entries of the palette that a PAL8 or PAL4 texture of `depth` bits stores before its
// levels, 4 bytes each (red, green, blue, alpha): 256 for PAL8, 16 for a PAL4 of depth 4 and
// 32 for a PAL4 stored 8 bits a pixel, as the Direct3D writers lay them out. 0 otherwise.
uint32_t paletteEntries(TexelFormat format, uint8_t depth);

bool isPowerOfTwo(uint32_t value);

// The pixels of every format a Direct3D texture native holds, decoded from bytes built by
// hand: one row of pixels each, whose values show the bit layout.
#include "txd/texture_pixels.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tests/support/test_support.h"

namespace {

struct PixelCase {
    std::string name;
    uint32_t platform;
    uint32_t rasterFormat;
    uint32_t alphaOrFormat;
    uint8_t depth;
    uint8_t compressionOrFlags;
    uint16_t width;
    Bytes palette;
    Bytes level;
    Bytes expected;  // RGBA
};

void PrintTo(const PixelCase& row, std::ostream* out) {
    *out << row.name;
}

RwTextureNativeSection textureOf(const PixelCase& row) {
    RwTextureNativeSection texture;
    texture.record.platform = row.platform;
    texture.record.rasterFormat = row.rasterFormat;
    texture.record.alphaOrFormat = row.alphaOrFormat;
    texture.record.depth = row.depth;
    texture.record.compressionOrFlags = row.compressionOrFlags;
    texture.record.width = row.width;
    texture.record.height = 1;
    texture.record.levelCount = 1;
    texture.palette = row.palette;
    texture.levels.push_back({static_cast<uint32_t>(row.level.size()), row.level});
    return texture;
}

class TexturePixels : public ::testing::TestWithParam<PixelCase> {};

TEST_P(TexturePixels, DecodeToRgba) {
    const RgbaImage image = decodeTextureLevel(textureOf(GetParam()), 0);
    EXPECT_EQ(image.width, GetParam().width);
    EXPECT_EQ(image.height, 1u);
    EXPECT_EQ(toHex(image.pixels), toHex(GetParam().expected));
}

// A palette of four entries (red, green, blue, alpha) and zeros for the rest.
Bytes palette(uint32_t entries) {
    Bytes bytes = fromHex("ff000080 00ff00ff 0000ffff 10203040");
    bytes.resize(entries * 4, 0);
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Formats, TexturePixels,
    ::testing::Values(
        // B, G, R, A in memory.
        PixelCase{"D3D9_8888",
                  9,
                  0x0500,
                  21,
                  32,
                  1,
                  2,
                  {},
                  fromHex("10203040 a0b0c0d0"),
                  fromHex("30201040 c0b0a0d0")},
        // A texture that says it has no alpha is opaque, whatever the bytes say.
        PixelCase{"D3D9_8888WithoutAlpha",
                  9,
                  0x0500,
                  21,
                  32,
                  0,
                  1,
                  {},
                  fromHex("10203040"),
                  fromHex("302010ff")},
        PixelCase{
            "D3D9_888", 9, 0x0600, 22, 32, 0, 1, {}, fromHex("10203000"), fromHex("302010ff")},
        PixelCase{"D3D8_888Of24Bits",
                  8,
                  0x0600,
                  0,
                  24,
                  0,
                  2,
                  {},
                  fromHex("102030 405060"),
                  fromHex("302010ff 605040ff")},
        // 565: red 31, green 0, blue 0; then red 0, green 63, blue 16.
        PixelCase{"D3D8_565",
                  8,
                  0x0200,
                  0,
                  16,
                  0,
                  2,
                  {},
                  fromHex("00f8 f007"),
                  fromHex("ff0000ff 00ff84ff")},
        // 1555: alpha 1 red 31; alpha 0 blue 31.
        PixelCase{"D3D8_1555",
                  8,
                  0x0100,
                  1,
                  16,
                  0,
                  2,
                  {},
                  fromHex("00fc 1f00"),
                  fromHex("ff0000ff 0000ff00")},
        PixelCase{"D3D9_555", 9, 0x0A00, 24, 16, 0, 1, {}, fromHex("e003"), fromHex("00ff00ff")},
        // 4444: alpha 8, red 15, green 0, blue 4.
        PixelCase{"D3D9_4444", 9, 0x0300, 26, 16, 1, 1, {}, fromHex("04 8f"), fromHex("ff004488")},
        PixelCase{
            "D3D8_Lum8", 8, 0x0400, 0, 8, 0, 2, {}, fromHex("00 7f"), fromHex("000000ff 7f7f7fff")},
        PixelCase{"D3D8_Pal8", 8, 0x2500, 1, 8, 0, 3, palette(256), fromHex("00 03 01"),
                  fromHex("ff000080 10203040 00ff00ff")},
        // Two pixels a byte, the first in the low nibble.
        PixelCase{"D3D8_Pal4OfDepth4", 8, 0x4500, 1, 4, 0, 3, palette(16), fromHex("21 03"),
                  fromHex("00ff00ff 0000ffff 10203040")},
        PixelCase{"D3D9_Pal8", 9, 0x2500, 21, 8, 1, 1, palette(256), fromHex("02"),
                  fromHex("0000ffff")},
        // One DXT1 block of the colours red (f800) and blue (001f): index 0 red, 1 blue,
        // 2 two thirds red, 3 one third red.
        PixelCase{"D3D8_Dxt1",
                  8,
                  0x0200,
                  0,
                  16,
                  1,
                  4,
                  {},
                  fromHex("00f8 1f00 e4 e4 e4 e4"),
                  fromHex("ff0000ff 0000ffff aa0055ff 5500aaff")},
        PixelCase{"D3D9_Dxt1",
                  9,
                  0x0200,
                  0x31545844,
                  16,
                  8,
                  4,
                  {},
                  fromHex("00f8 1f00 e4 e4 e4 e4"),
                  fromHex("ff0000ff 0000ffff aa0055ff 5500aaff")},
        // DXT3: four bits of alpha a pixel (f, 0, 8, 4 on the first row), then the colours.
        PixelCase{"D3D9_Dxt3",
                  9,
                  0x0300,
                  0x33545844,
                  16,
                  9,
                  4,
                  {},
                  fromHex("0f48 0000 0000 0000  00f8 1f00 e4 e4 e4 e4"),
                  fromHex("ff0000ff 0000ff00 aa005588 5500aa44")},
        // DXT5: alpha endpoints 255 and 0, indices 0, 1, 0, 1 on the first row.
        PixelCase{"D3D8_Dxt5",
                  8,
                  0x0300,
                  1,
                  16,
                  5,
                  4,
                  {},
                  fromHex("ff00 080200000000  00f8 1f00 e4 e4 e4 e4"),
                  fromHex("ff0000ff 0000ff00 aa0055ff 5500aa00")}),
    CaseName());

struct FailureCase {
    std::string name;
    PixelCase texture;
    uint32_t level;
    std::string message;
};

void PrintTo(const FailureCase& row, std::ostream* out) {
    *out << row.name;
}

class TexturePixelFailures : public ::testing::TestWithParam<FailureCase> {};

TEST_P(TexturePixelFailures, SayWhatIsMissing) {
    EXPECT_THROWS_MESSAGE(decodeTextureLevel(textureOf(GetParam().texture), GetParam().level),
                          GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, TexturePixelFailures,
    ::testing::Values(FailureCase{"LevelShorterThanItsPixels",
                                  {"", 9, 0x0500, 21, 32, 1, 2, {}, fromHex("10203040"), {}},
                                  0,
                                  "level 0 holds 4 bytes, fewer than the 8 of its 2 x 1 pixels"},
                      FailureCase{"DxtShorterThanItsBlock",
                                  {"", 8, 0x0200, 0, 16, 1, 2, {}, fromHex("00f8 1f00"), {}},
                                  0,
                                  "level 0 holds 4 bytes, fewer than the 8 of its 2 x 1 pixels"},
                      FailureCase{"LevelThatIsNotThere",
                                  {"", 9, 0x0500, 21, 32, 1, 1, {}, fromHex("10203040"), {}},
                                  1,
                                  "it holds no level 1"},
                      FailureCase{"OtherPlatform",
                                  {"", 6, 0x0500, 21, 32, 1, 1, {}, fromHex("10203040"), {}},
                                  0,
                                  "its pixels are of a format that cannot be decoded (unknown)"},
                      FailureCase{
                          "CompressedOfAnotherFourCC",
                          {"", 9, 0x0500, 0x31495441, 32, 8, 1, {}, fromHex("10203040"), {}},
                          0,
                          "its pixels are of a format that cannot be decoded (unknown)"}),
    CaseName());

}  // namespace

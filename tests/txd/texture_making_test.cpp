// Textures made of pictures: the picture files read, their sides made powers of two, the
// mipmaps filtered in linear light, the levels encoded and decoded again within what their
// format loses, and the dictionary of a list of names with one warning for each texture that
// could not be made as asked.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "fixtures/texture_pictures.h"
#include "tests/support/test_support.h"
#include "txd/dictionary_builder.h"
#include "txd/picture_file.h"
#include "txd/texture_levels.h"
#include "txd/texture_pixels.h"

namespace {

using fixture::PictureFormat;

RgbaImage solid(uint32_t width, uint32_t height, ColorRGBA colour) {
    return RgbaImage(width, height, colour);
}

// ---- Picture files

struct PictureFileCase {
    std::string name;
    PictureFormat format;
    const char* extension;
    bool exact;  // else JPEG's loss
};

void PrintTo(const PictureFileCase& row, std::ostream* out) {
    *out << row.name;
}

class PictureFiles : public ::testing::TestWithParam<PictureFileCase> {};

TEST_P(PictureFiles, DecodeToThePixelsWritten) {
    TempDir folder;
    const RgbaImage picture = fixture::photographLike(48, 32, 5, GetParam().exact);
    const std::string path = folder.file(std::string("p") + GetParam().extension);
    ASSERT_TRUE(fixture::writePicture(path, picture, GetParam().format));
    const RgbaImage read = readPictureFile(path);
    ASSERT_EQ(read.width, 48u);
    ASSERT_EQ(read.height, 32u);
    if (GetParam().exact) {
        EXPECT_EQ(read.pixels, picture.pixels);
    } else {
        EXPECT_GT(fixture::psnr(picture, read), 35.0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Formats, PictureFiles,
    ::testing::Values(PictureFileCase{"Png", PictureFormat::kPng, ".png", true},
                      PictureFileCase{"Tga", PictureFormat::kTga, ".tga", true},
                      PictureFileCase{"Bmp", PictureFormat::kBmp, ".bmp", true},
                      PictureFileCase{"Jpeg", PictureFormat::kJpeg, ".jpg", false}),
    CaseName());

// The bytes of a PNG file of `width` x `height` pixels whose header says `claimedWidth` x
// `claimedHeight` (its checksum left as it was: the decoder does not look at it).
Bytes pngClaiming(uint32_t width, uint32_t height, uint32_t claimedWidth, uint32_t claimedHeight) {
    TempDir folder;
    const std::string path = folder.file("p.png");
    EXPECT_TRUE(
        fixture::writePicture(path, solid(width, height, {1, 2, 3, 255}), PictureFormat::kPng));
    Bytes bytes = readFile(path);
    for (int i = 0; i < 4; ++i) {
        bytes[16 + i] = static_cast<uint8_t>(claimedWidth >> (24 - 8 * i));  // big-endian
        bytes[20 + i] = static_cast<uint8_t>(claimedHeight >> (24 - 8 * i));
    }
    return bytes;
}

struct BadPictureCase {
    std::string name;
    std::function<Bytes()> bytes;
    std::string message;
};

void PrintTo(const BadPictureCase& row, std::ostream* out) {
    *out << row.name;
}

class BadPictures : public ::testing::TestWithParam<BadPictureCase> {};

TEST_P(BadPictures, FailWithAMessageNamingTheFile) {
    EXPECT_THROWS_FAILURE(decodePicture(GetParam().bytes(), "tex/a.png"), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, BadPictures,
    ::testing::Values(
        BadPictureCase{"NoPictureAtAll", [] { return textBytes("not a picture at all"); },
                       "the picture tex/a.png does not decode (unknown image type)"},
        BadPictureCase{"Empty", [] { return Bytes(); },
                       "the picture tex/a.png does not decode (unknown image type)"},
        BadPictureCase{"CutShort",
                       [] {
                           Bytes bytes = pngClaiming(64, 64, 64, 64);
                           bytes.resize(60);
                           return bytes;
                       },
                       "the picture tex/a.png does not decode (outofdata)"},
        BadPictureCase{"NoPixels", [] { return pngClaiming(4, 4, 0, 4); },
                       "the picture tex/a.png has no pixels (0 x 4)"},
        BadPictureCase{"WiderThanEngines", [] { return pngClaiming(4, 4, 8193, 4); },
                       "the picture tex/a.png is 8193 x 4, larger than 8192 on a side"},
        BadPictureCase{"MorePixelsThanItsBytes", [] { return pngClaiming(4, 4, 8192, 8192); },
                       "the picture tex/a.png claims 8192 x 8192 pixels, more than its 78 bytes "
                       "can hold"}),
    CaseName());

// ---- Levels

TEST(TextureLevels, AreScaledToTheNearestPowerOfTwo) {
    const std::vector<std::pair<uint32_t, uint32_t>> rows = {
        {1, 1},     {2, 2},     {3, 4},     {5, 4},     {6, 8},
        {300, 256}, {383, 256}, {384, 512}, {700, 512}, {8191, 8192}};
    for (const auto& [side, expected] : rows) {
        EXPECT_EQ(nearestPowerOfTwo(side), expected) << side;
    }
}

TEST(TextureLevels, AreAveragedInLinearLight) {
    // Black and white side by side average to half the light, which sRGB writes as 188,
    // not as the 128 between the two bytes.
    RgbaImage picture = solid(2, 2, {0, 0, 0, 255});
    for (uint32_t y = 0; y < 2; ++y) {
        std::memset(picture.row(y) + 4, 255, 4);
    }
    const RgbaImage mip = nextMipmap(picture);
    ASSERT_EQ(mip.width, 1u);
    ASSERT_EQ(mip.height, 1u);
    EXPECT_NEAR(mip.pixels[0], 188, 1);
    EXPECT_EQ(mip.pixels[3], 255);
}

TEST(TextureLevels, LendNoColourOfTransparentPixels) {
    RgbaImage picture = solid(2, 1, {255, 0, 0, 255});
    std::memcpy(picture.row(0) + 4, "\x00\xff\x00\x00", 4);  // clear green
    const RgbaImage mip = nextMipmap(picture);
    ASSERT_EQ(mip.width, 1u);
    EXPECT_EQ(mip.pixels[0], 255);
    EXPECT_EQ(mip.pixels[1], 0);
    EXPECT_NEAR(mip.pixels[3], 128, 1);
}

TEST(TextureLevels, HalveEachSideDownToOne) {
    RgbaImage level = solid(8, 2, {9, 9, 9, 255});
    std::vector<std::pair<uint32_t, uint32_t>> sides;
    while (level.width > 1 || level.height > 1) {
        level = nextMipmap(level);
        sides.emplace_back(level.width, level.height);
    }
    EXPECT_EQ(sides, (std::vector<std::pair<uint32_t, uint32_t>>{{4, 1}, {2, 1}, {1, 1}}));
    EXPECT_EQ(level.pixels, Bytes({9, 9, 9, 255}));
}

// ---- Textures

struct TextureCase {
    std::string name;
    TextureEncoding encoding;
    TexturePlatform platform;
    bool alpha;
    // The record as made.
    uint32_t rasterFormat;
    uint32_t alphaOrFormat;
    uint8_t depth;
    uint8_t compressionOrFlags;
    TexelFormat format;
};

void PrintTo(const TextureCase& row, std::ostream* out) {
    *out << row.name;
}

class Textures : public ::testing::TestWithParam<TextureCase> {};

// Every level decodes to the level made of the picture: exactly in 8888, and within what
// DXT loses of a photograph, with alpha where the picture has it: at least 32 dB on levels
// of 16 x 16 pixels or more, 24 dB on the few blocks of the smaller ones, whose every
// pixel is an edge.
TEST_P(Textures, HoldEveryLevelOfTheirPicture) {
    const TextureCase& row = GetParam();
    const RgbaImage picture = fixture::photographLike(128, 64, 11, row.alpha);
    const RwTextureNativeSection texture =
        makeTexture("rock", picture, {row.platform, row.encoding});
    const TextureNativeRecord& record = texture.record;
    EXPECT_EQ(record.platform, platformId(row.platform));
    EXPECT_EQ(record.filterAndAddressing, 0x1106u);
    EXPECT_EQ(texture.name(), "rock");
    EXPECT_EQ(texture.maskName(), "");
    EXPECT_EQ(record.rasterFormat, row.rasterFormat);
    EXPECT_EQ(record.alphaOrFormat, row.alphaOrFormat);
    EXPECT_EQ(record.depth, row.depth);
    EXPECT_EQ(record.compressionOrFlags, row.compressionOrFlags);
    EXPECT_EQ(record.rasterType, 4);
    EXPECT_EQ(texture.texelFormat(), row.format);
    EXPECT_EQ(texture.hasAlpha(), row.alpha);
    ASSERT_EQ(record.levelCount, 8);  // 128 x 64 down to 1 x 1
    ASSERT_EQ(texture.levels.size(), 8u);

    RgbaImage expected = picture;
    for (uint32_t level = 0; level < 8; ++level) {
        const uint64_t size = levelSize(row.format, expected.width, expected.height, record.depth);
        EXPECT_EQ(texture.levels[level].size, size) << "level " << level;
        const RgbaImage decoded = decodeTextureLevel(texture, level);
        ASSERT_EQ(decoded.width, expected.width);
        ASSERT_EQ(decoded.height, expected.height);
        if (row.encoding == TextureEncoding::k8888) {
            EXPECT_EQ(decoded.pixels, expected.pixels) << "level " << level;
        } else {
            const double least = expected.height >= 16 ? 32.0 : 24.0;
            EXPECT_GE(fixture::psnr(expected, decoded, row.alpha), least) << "level " << level;
        }
        expected = nextMipmap(expected);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, Textures,
    ::testing::Values(
        TextureCase{"Dxt1OnDirect3D9", TextureEncoding::kDxt, TexturePlatform::kDirect3D9, false,
                    0x8200, 0x31545844, 16, 0x08, TexelFormat::kDxt1},
        TextureCase{"Dxt5OnDirect3D9", TextureEncoding::kDxt, TexturePlatform::kDirect3D9, true,
                    0x8300, 0x35545844, 16, 0x09, TexelFormat::kDxt5},
        TextureCase{"Dxt1OnDirect3D8", TextureEncoding::kDxt, TexturePlatform::kDirect3D8, false,
                    0x8200, 0, 16, 1, TexelFormat::kDxt1},
        TextureCase{"Dxt5OnDirect3D8", TextureEncoding::kDxt, TexturePlatform::kDirect3D8, true,
                    0x8300, 1, 16, 5, TexelFormat::kDxt5},
        TextureCase{"OpaqueIn8888OnDirect3D9", TextureEncoding::k8888, TexturePlatform::kDirect3D9,
                    false, 0x8500, 21, 32, 0, TexelFormat::k8888},
        TextureCase{"AlphaIn8888OnDirect3D9", TextureEncoding::k8888, TexturePlatform::kDirect3D9,
                    true, 0x8500, 21, 32, 1, TexelFormat::k8888},
        TextureCase{"AlphaIn8888OnDirect3D8", TextureEncoding::k8888, TexturePlatform::kDirect3D8,
                    true, 0x8500, 1, 32, 0, TexelFormat::k8888}),
    CaseName());

TEST(Textures, SmallerThanABlockFillTheirBlocks) {
    const RwTextureNativeSection texture = makeTexture("dot", solid(2, 1, {200, 100, 50, 255}), {});
    ASSERT_EQ(texture.levels.size(), 2u);
    EXPECT_EQ(texture.levels[0].size, 8u);  // one DXT1 block for 2 x 1 pixels
    EXPECT_EQ(texture.levels[1].size, 8u);
    const RgbaImage decoded = decodeTextureLevel(texture, 1);
    EXPECT_EQ(decoded.width, 1u);
    EXPECT_NEAR(decoded.pixels[0], 200, 4);
    EXPECT_NEAR(decoded.pixels[1], 100, 2);
}

// ---- Dictionaries of names

class DictionaryFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        write("Body.PNG", fixture::photographLike(32, 32, 1), PictureFormat::kPng);
        write("leaf.tga", fixture::photographLike(16, 8, 2, true), PictureFormat::kTga);
        write("odd.bmp", fixture::photographLike(24, 20, 3), PictureFormat::kBmp);
        write("odd.jpg", fixture::photographLike(8, 8, 3), PictureFormat::kJpeg);
        writeFile(folder.file("broken.png"), textBytes("not a picture"));
        writeFile(folder.file("empty.png"), Bytes());
    }

    void write(const std::string& name, const RgbaImage& picture, PictureFormat format) {
        ASSERT_TRUE(fixture::writePicture(folder.file(name), picture, format));
    }

    RwTextureDictionarySection build(const std::vector<std::string>& names,
                                     std::vector<std::string>& warnings) {
        return buildDictionary(names, PictureFolder(folder.path()), {}, warnings);
    }

    TempDir folder;
};

TEST_F(DictionaryFolder, HoldsTheTexturesFoundAndSaysWhatIsLeftOut) {
    std::vector<std::string> warnings;
    const std::string longName(32, 'x');
    const RwTextureDictionarySection dictionary =
        build({"body", "leaf", "odd", "missing", longName, "broken", "empty"}, warnings);
    std::vector<std::string> names;
    for (const RwTextureNativeSection& texture : dictionary.textures) {
        names.push_back(texture.name());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"body", "leaf", "odd"}));
    EXPECT_EQ(dictionary.textures[1].texelFormat(), TexelFormat::kDxt5);
    // The BMP comes before the JPEG of the same name, and is made 32 x 16.
    EXPECT_EQ(dictionary.textures[2].record.width, 32);
    EXPECT_EQ(dictionary.textures[2].record.height, 16);
    const std::string at = folder.path();
    EXPECT_EQ(warnings,
              (std::vector<std::string>{
                  "warning: texture \"odd\": " + at +
                      "/odd.bmp is 24 x 20; scaled to 32 x 16, as engines need sides that are "
                      "powers of two",
                  "warning: texture \"missing\": no picture missing.png, .tga, .bmp, .jpg or "
                  ".jpeg in " +
                      at,
                  "warning: texture \"" + longName +
                      "\": its name is 32 bytes, more than the 31 a texture name holds; left out",
                  "warning: texture \"broken\": the picture " + at +
                      "/broken.png does not decode (unknown image type); left out",
                  "warning: texture \"empty\": the picture " + at +
                      "/empty.png does not decode (unknown image type); left out"}));
}

TEST_F(DictionaryFolder, NamesTexturesByTheMaterialsExactBytes) {
    std::vector<std::string> warnings;
    const RwTextureDictionarySection dictionary = build({"BODY"}, warnings);
    EXPECT_TRUE(warnings.empty());
    ASSERT_EQ(dictionary.textures.size(), 1u);
    EXPECT_EQ(dictionary.textures[0].name(), "BODY");
    EXPECT_EQ(dictionary.deviceId, kTxdDeviceDirect3D9);
}

}  // namespace

// The sections of texture dictionaries: their bytes as written, pinned in hex rows; round
// trips; and dictionaries that lie, read as far as they can be.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "fixtures/texture_natives.h"
#include "stream/memory_in_stream.h"
#include "tests/rw/section_bytes.h"
#include "txd/dictionary_version.h"
#include "txd/texture_dictionary_section.h"

namespace {

using fixture::dxt1Texture;

Bytes nameField(const std::string& name) {
    Bytes field(32, 0);
    std::memcpy(field.data(), name.data(), name.size());
    return field;
}

Bytes counting(uint8_t first, uint8_t count) {
    Bytes bytes;
    for (uint8_t i = 0; i < count; ++i) {
        bytes.push_back(static_cast<uint8_t>(first + i));
    }
    return bytes;
}

// The bytes of dxt1Texture(name, first).
Bytes dxt1TextureBytes(const std::string& name, uint8_t first = 0) {
    return sized(0x15, cat({
                           sized(1, cat({
                                        u32s({9}),               // platform: Direct3D 9
                                        u32s({0x1106}),          // linear mipmaps, wrap U and V
                                        nameField(name),         // name
                                        nameField(""),           // mask name
                                        u32s({0x8200}),          // 565 with mipmaps
                                        textBytes("DXT1"),       // D3DFORMAT
                                        u16s({4, 4}),            // width, height
                                        fromHex("10 03 04 08"),  // depth 16, 3 levels,
                                                                 // texture, compressed
                                        u32s({8}),
                                        counting(first, 8),
                                        u32s({8}),
                                        counting(first + 8, 8),
                                        u32s({8}),
                                        counting(first + 16, 8),
                                    })),
                           sized(3, {}),  // no plug-ins
                       }));
}

Bytes writtenDictionary(const RwTextureDictionarySection& dictionary,
                        RwVersion version = RwVersion()) {
    MemoryOutStream out;
    dictionary.write(out, version);
    return out.bytes();
}

RwTextureDictionarySection readDictionary(const Bytes& bytes, bool countsOnly = false) {
    RsMemoryInStream source(bytes);
    RwSectionInStream in(source);
    in.countsOnly = countsOnly;
    RwTextureDictionarySection dictionary;
    dictionary.read(in);
    return dictionary;
}

TEST(TextureDictionaryBytes, AreTheDirect3DLayout) {
    RwTextureDictionarySection dictionary;
    dictionary.textures.push_back(dxt1Texture("body"));
    const Bytes expected = sized(0x16, cat({
                                           sized(1, u16s({1, 2})),  // 1 texture, Direct3D 9
                                           dxt1TextureBytes("body"), sized(3, {}),  // no plug-ins
                                       }));
    const Bytes written = writtenDictionary(dictionary);
    EXPECT_BYTES(written, expected);
    EXPECT_EQ(dictionary.totalSize(), written.size());
}

TEST(TextureDictionaryBytes, CarryTheStampOfTheirReleaseInEveryHeader) {
    RwTextureDictionarySection dictionary;
    dictionary.deviceId = kTxdDeviceDirect3D8;
    dictionary.textures.push_back(dxt1Texture("a"));
    const Bytes written = writtenDictionary(dictionary, RwVersion::of(0x33002));
    // The dictionary, its Struct, the texture, its Struct and extension, the extension.
    for (size_t offset : {size_t{0}, size_t{12}, size_t{28}, size_t{40}, size_t{40 + 12 + 124},
                          written.size() - 12}) {
        uint32_t stamp = 0;
        std::memcpy(&stamp, written.data() + offset + 8, 4);
        EXPECT_EQ(stamp, 0x0C02FFFFu) << "header at " << offset;
    }
    EXPECT_EQ(written[26], kTxdDeviceDirect3D8);
}

TEST(TextureDictionaryBytes, FollowTheReleasesPlatform) {
    EXPECT_EQ(defaultPlatform(RwVersion()), TexturePlatform::kDirect3D9);  // 3.6.0.3
    EXPECT_EQ(defaultPlatform(RwVersion::of(0x35000)), TexturePlatform::kDirect3D9);
    EXPECT_EQ(defaultPlatform(RwVersion::of(0x34003)), TexturePlatform::kDirect3D8);
    EXPECT_EQ(defaultPlatform(RwVersion::of(0x33002)), TexturePlatform::kDirect3D8);
}

TEST(TextureDictionaryBytes, OfNoTexturesAreTheHeadersAlone) {
    RwTextureDictionarySection dictionary;
    EXPECT_BYTES(writtenDictionary(dictionary),
                 sized(0x16, cat({sized(1, u16s({0, 2})), sized(3, {})})));
}

TEST(TextureDictionaryRoundTrip, ReadsWhatWasWrittenAndWritesItAgain) {
    RwTextureDictionarySection dictionary;
    dictionary.textures.push_back(dxt1Texture("body", 0));
    dictionary.textures.push_back(dxt1Texture(std::string(31, 'n'), 100));
    RwTextureNativeSection palettized = dxt1Texture("pal", 50);
    palettized.record.platform = kTxdPlatformDirect3D8;
    palettized.record.rasterFormat = raster::k8888 | raster::kPal8;
    palettized.record.alphaOrFormat = 1;
    palettized.record.compressionOrFlags = 0;
    palettized.record.depth = 8;
    palettized.palette.assign(1024, 0x7F);
    dictionary.textures.push_back(palettized);
    const Bytes written = writtenDictionary(dictionary);

    RwTextureDictionarySection read = readDictionary(written);
    EXPECT_TRUE(read.problems.empty());
    ASSERT_EQ(read.textures.size(), 3u);
    EXPECT_EQ(read.storedCount, 3);
    EXPECT_EQ(read.stamp, RwVersion().stamp());
    EXPECT_EQ(read.textures[1].name(), std::string(31, 'n'));
    EXPECT_EQ(read.textures[0].texelFormat(), TexelFormat::kDxt1);
    EXPECT_EQ(read.textures[2].texelFormat(), TexelFormat::kPal8);
    EXPECT_EQ(read.textures[2].palette.size(), 1024u);
    EXPECT_BYTES(writtenDictionary(read), written);
}

TEST(TextureDictionaryRoundTrip, ForTheSizesAloneKeepsThemWithoutTheBytes) {
    RwTextureDictionarySection dictionary;
    dictionary.textures.push_back(dxt1Texture("body"));
    const RwTextureDictionarySection read = readDictionary(writtenDictionary(dictionary), true);
    ASSERT_EQ(read.textures.size(), 1u);
    ASSERT_EQ(read.textures[0].levels.size(), 3u);
    EXPECT_EQ(read.textures[0].levels[2].size, 8u);
    EXPECT_TRUE(read.textures[0].levels[2].bytes.empty());
    EXPECT_EQ(read.textures[0].totalSize(), dxt1TextureBytes("body").size());
    MemoryOutStream out;
    EXPECT_THROWS_MESSAGE(read.write(out), "null pointer exception");
}

// ---- Dictionaries that lie

// A dictionary of the textures a, b and c whose bytes `damage` changes; the offsets it
// is given are those of texture b's section and its Struct's content.
struct LyingCase {
    std::string name;
    std::function<void(Bytes& bytes, size_t texture, size_t record)> damage;
    std::vector<std::string> texturesRead;
    std::string problem;  // of texture b, or of the section that stopped the reading
};

void PrintTo(const LyingCase& row, std::ostream* out) {
    *out << row.name;
}

void putU32(Bytes& bytes, size_t offset, uint32_t value) {
    std::memcpy(bytes.data() + offset, &value, 4);
}

class LyingDictionaries : public ::testing::TestWithParam<LyingCase> {};

TEST_P(LyingDictionaries, ReadTheTexturesAroundWhatLies) {
    Bytes bytes = writtenDictionary(fixture::threeTextures());
    const size_t texture = 12 + 16 + dxt1TextureBytes("a").size();
    GetParam().damage(bytes, texture, texture + 24);

    const RwTextureDictionarySection read = readDictionary(bytes);
    std::vector<std::string> names;
    for (const RwTextureNativeSection& each : read.textures) {
        names.push_back(each.name());
    }
    EXPECT_EQ(names, GetParam().texturesRead);
    ASSERT_EQ(read.problems.size(), 1u);
    EXPECT_EQ(read.problems[0].message, GetParam().problem);
    EXPECT_EQ(read.problems[0].offset, texture);
}

const size_t kLevels = 88;  // the first level's size word, in the Struct's content

INSTANTIATE_TEST_SUITE_P(
    Rows, LyingDictionaries,
    ::testing::Values(
        LyingCase{"LevelPastTheStruct",
                  [](Bytes& b, size_t, size_t record) { putU32(b, record + kLevels, 1000); },
                  {"a", "c"},
                  "failed reading 1000 Byte from file"},
        LyingCase{"LevelOfFourGigabytes",
                  [](Bytes& b, size_t, size_t record) { putU32(b, record + kLevels, 0xFFFFFFFF); },
                  {"a", "c"},
                  "failed reading 4294967295 Byte from file"},
        LyingCase{"MoreLevelsThanTheStructHolds",
                  [](Bytes& b, size_t, size_t record) { b[record + 85] = 255; },
                  {"a", "c"},
                  "failed reading 1020 Byte from file"},
        LyingCase{"StructShorterThanTheRecord",
                  [](Bytes& b, size_t texture, size_t) { putU32(b, texture + 16, 40); },
                  {"a", "c"},
                  "failed reading 88 Byte from file"},
        LyingCase{"PaletteThatDoesNotFit",
                  [](Bytes& b, size_t, size_t record) {
                      putU32(b, record + 72, 0x2500);  // 8888 of an 8-bit palette
                      putU32(b, record + 76, 21);      // A8R8G8B8
                      b[record + 87] = 0;              // not compressed
                  },
                  {"a", "c"},
                  "failed reading 1024 Byte from file"},
        LyingCase{"StructPastTheTexture",
                  [](Bytes& b, size_t texture, size_t) { putU32(b, texture + 16, 5000); },
                  {"a", "c"},
                  "offset out of stream: can`t skip 5000 byte from position 212"},
        LyingCase{"TexturePastTheDictionary",
                  [](Bytes& b, size_t texture, size_t) { putU32(b, texture + 4, 100000); },
                  {"a"},
                  "offset out of stream: can`t skip 100000 byte from position 200"},
        LyingCase{"DictionaryEndingInAHeader",
                  [](Bytes& b, size_t texture, size_t) {
                      putU32(b, 4, static_cast<uint32_t>(texture + 4 - 12));
                  },
                  {"a"},
                  "offset out of stream: can`t skip 148 byte from position 200"},
        LyingCase{"OtherSectionAmongTheTextures",
                  [](Bytes& b, size_t texture, size_t) { putU32(b, texture, 7); },
                  {"a", "c"},
                  ""}),
    CaseName());

TEST(LyingDictionaries, OfAnotherSectionFailAsSuch) {
    const Bytes clump = sized(0x10, sized(1, u32s({0, 0, 0})));
    EXPECT_THROWS_MESSAGE(readDictionary(clump),
                          "expected header of type 22 at position 0, but got 16 instead");
}

}  // namespace

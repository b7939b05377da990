// dffinfo of texture dictionaries: the reports of a hand-built one, what --check finds in one
// broken field by field, what --textures lists, and a dictionary that does not read.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "fixtures/texture_natives.h"
#include "tests/support/test_support.h"
#include "tests/tools/dffinfo/dffinfo_support.h"

namespace {

using fixture::dxt1Texture;

Bytes bytesOf(const RwTextureDictionarySection& dictionary) {
    MemoryOutStream out;
    dictionary.write(out);
    return out.bytes();
}

// A Direct3D 9 dictionary of a DXT1 texture and, after it, a Direct3D 8 8888 one.
RwTextureDictionarySection twoTextures() {
    RwTextureDictionarySection dictionary;
    dictionary.textures.push_back(dxt1Texture("wood"));
    dictionary.textures.push_back(fixture::small8888Texture("glass"));
    RwTextureNativeSection::setName(dictionary.textures[1].record.maskName, "glassa");
    return dictionary;
}

TEST(DffinfoDictionary, ReportsEachTextureAfterTheTree) {
    const std::string report = textReport(bytesOf(twoTextures()), "t.txd");
    EXPECT_EQ(report,
              "t.txd: 344 bytes, version 3.6.0.3 build 0xffff\n"
              "sections (content sizes at the offsets of their headers, library versions):\n"
              "  texture dictionary 0x16: 332 bytes at 0x0, 3.6.0.3\n"
              "    Struct 0x1: 4 bytes at 0xc, 3.6.0.3\n"
              "    texture native 0x15: 148 bytes at 0x1c \"wood\", 3.6.0.3\n"
              "      Struct 0x1: 124 bytes at 0x28, 3.6.0.3\n"
              "      extension 0x3: 0 bytes at 0xb0, 3.6.0.3\n"
              "    texture native 0x15: 132 bytes at 0xbc \"glass\", 3.6.0.3\n"
              "      Struct 0x1: 108 bytes at 0xc8, 3.6.0.3\n"
              "      extension 0x3: 0 bytes at 0x140, 3.6.0.3\n"
              "    extension 0x3: 0 bytes at 0x14c, 3.6.0.3\n"
              "texture dictionary: device 2 (Direct3D 9)\n"
              "textures: 2\n"
              "  0 \"wood\": Direct3D 9, DXT1, 4 x 4, 3 levels, no alpha, mask \"\"\n"
              "    raster format 0x8200, D3DFORMAT 0x31545844, flags 0x08, depth 16, filter 6, "
              "addressing U 1 V 1\n"
              "    level sizes: 8 8 8\n"
              "  1 \"glass\": Direct3D 8, 8888, 2 x 2, 1 level, alpha, mask \"glassa\"\n"
              "    raster format 0x0500, has alpha 1, compression 0, depth 32, filter 2, "
              "addressing U 1 V 1\n"
              "    level sizes: 16\n");
}

TEST(DffinfoDictionary, GivesEveryFieldInJson) {
    const nlohmann::json report =
        nlohmann::json::parse(jsonReport(bytesOf(twoTextures()), "t.txd", true));
    ASSERT_EQ(report.size(), 1u);
    const nlohmann::json& file = report[0];
    EXPECT_EQ(file["device"], 2);
    ASSERT_EQ(file["textures"].size(), 2u);
    const nlohmann::json& glass = file["textures"][1];
    EXPECT_EQ(glass["name"], "glass");
    EXPECT_EQ(glass["mask"], "glassa");
    EXPECT_EQ(glass["platform"], 8);
    EXPECT_EQ(glass["format"], "8888");
    EXPECT_EQ(glass["levelSizes"], nlohmann::json::array({16}));
    // Direct3D 9 engines read Direct3D 8 textures too.
    EXPECT_EQ(file["findings"], nlohmann::json::array());
}

// ---- --check

struct CheckCase {
    std::string name;
    std::function<void(RwTextureDictionarySection&)> damage;
    std::vector<std::string> findings;
};

void PrintTo(const CheckCase& row, std::ostream* out) {
    *out << row.name;
}

std::vector<std::string> findingLines(const Bytes& bytes) {
    std::vector<std::string> lines;
    for (const RwFinding& finding : inspectBytes(bytes).findings) {
        lines.push_back((finding.error ? "error: " : "warning: ") + finding.text);
    }
    return lines;
}

class DffinfoDictionaryCheck : public testing::TestWithParam<CheckCase> {};

TEST_P(DffinfoDictionaryCheck, FindsWhatReadersTripOn) {
    RwTextureDictionarySection dictionary = fixture::threeTextures();
    GetParam().damage(dictionary);
    EXPECT_EQ(findingLines(bytesOf(dictionary)), GetParam().findings);
}

RwTextureNativeSection& second(RwTextureDictionarySection& dictionary) {
    return dictionary.textures[1];
}

INSTANTIATE_TEST_SUITE_P(
    Rows, DffinfoDictionaryCheck,
    testing::Values(
        CheckCase{"NothingWrong", [](RwTextureDictionarySection&) {}, {}},
        CheckCase{"NameWithoutTerminator",
                  [](RwTextureDictionarySection& d) {
                      std::memset(second(d).record.name, 'n', 32);
                  },
                  {"error: texture 1 \"nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn\": its name fills its 32 "
                   "bytes without a terminator: readers read past it"}},
        CheckCase{"LevelOfAnotherSize",
                  [](RwTextureDictionarySection& d) {
                      second(d).levels[1].size = 16;
                      second(d).levels[1].bytes.resize(16);
                  },
                  {"error: texture 1 \"b\": level 1 holds 16 bytes, not the 8 that 2 x 2 pixels "
                   "of DXT1 take"}},
        CheckCase{"ChainThatStopsEarly",
                  [](RwTextureDictionarySection& d) {
                      second(d).record.levelCount = 2;
                      second(d).levels.pop_back();
                  },
                  {"warning: texture 1 \"b\": its mipmaps stop at 2 x 2, before 1 x 1 (2 of 3 "
                   "levels): engines sample what is missing as black"}},
        CheckCase{"MoreLevelsThanAChain",
                  [](RwTextureDictionarySection& d) {
                      second(d).record.levelCount = 4;
                      second(d).levels.push_back(second(d).levels.back());
                  },
                  {"error: texture 1 \"b\": it holds 4 levels, more than the 3 from 4 x 4 down to "
                   "1 x 1"}},
        CheckCase{"LevelsWithoutTheMipmapFlag",
                  [](RwTextureDictionarySection& d) { second(d).record.rasterFormat = 0x0200; },
                  {"warning: texture 1 \"b\": its raster format says it has no mipmaps, but it "
                   "holds 3 levels"}},
        CheckCase{"SidesNotPowersOfTwo",
                  [](RwTextureDictionarySection& d) {
                      second(d).record.width = 3;
                      second(d).record.levelCount = 1;
                      second(d).record.rasterFormat = 0x0200;
                      second(d).levels.resize(1);
                  },
                  {"warning: texture 1 \"b\": its sides, 3 x 4, are not powers of two, which "
                   "older engines and cards need"}},
        CheckCase{"DeviceOfAnotherPlatform",
                  [](RwTextureDictionarySection& d) { d.deviceId = 1; },
                  {"warning: the dictionary's device id 1 is not that of its textures' "
                   "platform, Direct3D 9 (device 2)"}},
        CheckCase{"UnknownFormat",
                  [](RwTextureDictionarySection& d) {
                      second(d).record.alphaOrFormat = d3dformat::fourCC('A', 'T', 'I', '2');
                  },
                  {"error: texture 1 \"b\": its pixels are of no format Direct3D engines draw "
                   "(raster format 0x8200, D3DFORMAT 0x32495441)"}},
        CheckCase{"OtherPlatform",
                  [](RwTextureDictionarySection& d) {
                      second(d).record.platform = d3dformat::fourCC('P', 'S', '2', '\0');
                  },
                  {"warning: texture 1 \"b\": it is for PlayStation 2 (platform id 0x325350), "
                   "which no Direct3D engine reads"}},
        CheckCase{"NamesThatEnginesTakeForOne",
                  [](RwTextureDictionarySection& d) {
                      RwTextureNativeSection::setName(d.textures[2].record.name, "B");
                  },
                  {"warning: texture 2 \"B\": its name is that of texture 1 in another case or "
                   "the same; engines find only the first"}},
        CheckCase{"EmptyName",
                  [](RwTextureDictionarySection& d) {
                      RwTextureNativeSection::setName(second(d).record.name, "");
                  },
                  {"warning: texture 1 \"\": its name is empty: no material finds it"}}),
    CaseName());

TEST(DffinfoDictionaryCheck, SaysWhatDoesNotReadAndTheCountsThatDisagree) {
    Bytes bytes = bytesOf(fixture::threeTextures());
    const uint32_t tooLarge = 1000;
    std::memcpy(bytes.data() + 188 + 24 + 88, &tooLarge, 4);  // b's first level
    bytes[24] = 4;  // the dictionary's count
    EXPECT_EQ(findingLines(bytes),
              (std::vector<std::string>{"error: texture native 1 at 0xbc does not read: failed "
                                        "reading 1000 Byte from file"}));

    RwTextureDictionarySection fewer = fixture::threeTextures();
    Bytes counted = bytesOf(fewer);
    counted[24] = 4;
    EXPECT_EQ(findingLines(counted),
              (std::vector<std::string>{
                  "error: the dictionary's Struct counts 4 textures, but it holds 3"}));
}

// ---- The program

TEST(DffinfoDictionaryProgram, ListsTheTexturesOfDictionariesAfterTheNamesOfModels) {
    TempDir dir;
    writeFile(dir.file("t.txd"), bytesOf(twoTextures()));
    const CommandOutcome result = runTool({"--textures", dir.file("t.txd")});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out,
              dir.file("t.txd") + ": \"wood\": Direct3D 9, DXT1, 4 x 4, 3 levels, no alpha, "
                                  "mask \"\"\n" +
                  dir.file("t.txd") + ": \"glass\": Direct3D 8, 8888, 2 x 2, 1 level, alpha, "
                                      "mask \"glassa\"\n");
}

TEST(DffinfoDictionaryProgram, SaysWhatDoesNotReadAndGoesOn) {
    TempDir dir;
    Bytes bytes = bytesOf(fixture::threeTextures());
    const uint32_t tooLarge = 1000;
    std::memcpy(bytes.data() + 188 + 24 + 88, &tooLarge, 4);
    writeFile(dir.file("broken.txd"), bytes);
    writeFile(dir.file("good.txd"), bytesOf(fixture::threeTextures()));
    const CommandOutcome result =
        runTool({"--check", dir.file("broken.txd"), dir.file("good.txd")});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "dffinfo: " + dir.file("broken.txd") +
                              ": error: texture native 1 at 0xbc does not read: failed reading "
                              "1000 Byte from file\n");
    const CommandOutcome plain = runTool({dir.file("broken.txd")});
    EXPECT_EQ(plain.status, 1);
    EXPECT_EQ(plain.err, "dffinfo: " + dir.file("broken.txd") +
                             ": texture native 1 at 0xbc does not read: failed reading 1000 Byte "
                             "from file\n");
}

}  // namespace

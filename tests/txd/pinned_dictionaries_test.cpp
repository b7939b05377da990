// Whole dictionaries of fixture pictures pinned by their SHA-256: pictures of every format
// that textures are made of, opaque and with alpha, one whose sides are not powers of two,
// in each platform and format. A row's hash is changed on purpose only, when the layout, the
// encoder, the filtering or the fixture pictures change: the failing test prints the new one.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "fixtures/texture_pictures.h"
#include "tests/support/sha256.h"
#include "tests/support/test_support.h"
#include "txd/dictionary_builder.h"

namespace {

using fixture::PictureFormat;

struct PinnedCase {
    std::string name;
    DictionarySettings settings;
    const char* sha256;
};

void PrintTo(const PinnedCase& row, std::ostream* out) {
    *out << row.name;
}

class PinnedDictionaries : public testing::TestWithParam<PinnedCase> {};

TEST_P(PinnedDictionaries, HaveTheBytesPinned) {
    TempDir folder;
    const auto write = [&](const char* name, const RgbaImage& picture, PictureFormat format) {
        ASSERT_TRUE(fixture::writePicture(folder.file(name), picture, format));
    };
    write("stone.png", fixture::photographLike(64, 64, 21), PictureFormat::kPng);
    write("leaves.tga", fixture::photographLike(32, 64, 22, true), PictureFormat::kTga);
    write("bark.bmp", fixture::photographLike(48, 40, 23), PictureFormat::kBmp);  // to 64 x 32
    write("sky.jpg", fixture::photographLike(16, 16, 24), PictureFormat::kJpeg);
    std::vector<std::string> warnings;
    const RwTextureDictionarySection dictionary =
        buildDictionary({"stone", "leaves", "bark", "sky"}, PictureFolder(folder.path()),
                        GetParam().settings, warnings);
    EXPECT_EQ(warnings.size(), 1u) << "bark is scaled";
    MemoryOutStream out;
    dictionary.write(out);
    EXPECT_EQ(sha256(out.bytes()), GetParam().sha256)
        << "The dictionary of " << GetParam().name << " (" << out.bytes().size()
        << " bytes) changed";
}

INSTANTIATE_TEST_SUITE_P(
    Rows, PinnedDictionaries,
    testing::Values(PinnedCase{"Direct3D9Dxt",
                               {TexturePlatform::kDirect3D9, TextureEncoding::kDxt},
                               "48e30975ad624d2313cb06c658f1d00614a256868d2a95404cd5aadf877f4b8d"},
                    PinnedCase{"Direct3D8Dxt",
                               {TexturePlatform::kDirect3D8, TextureEncoding::kDxt},
                               "7d206d1237a21b32fb674714a0cfea823d0e4d2421e52ba7bf9578ef97dd6bc1"},
                    PinnedCase{"Direct3D9In8888",
                               {TexturePlatform::kDirect3D9, TextureEncoding::k8888},
                               "cb09e7349c45d175f5f7582dd627143ee7f257e5644d6121ec6b2aacb92aeede"},
                    PinnedCase{"Direct3D8In8888",
                               {TexturePlatform::kDirect3D8, TextureEncoding::k8888},
                               "b40702969b6685f0864019a7fb796d75b72abee354505be8b275a9c757c041b9"}),
    CaseName());

}  // namespace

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
    const RwTextureDictionarySection dictionary = buildDictionary(
        {"stone", "leaves", "bark", "sky"}, PictureFolder(folder.path()), GetParam().settings,
        warnings);
    EXPECT_EQ(warnings.size(), 1u) << "bark is scaled";
    MemoryOutStream out;
    dictionary.write(out);
    EXPECT_EQ(sha256(out.bytes()), GetParam().sha256)
        << "The dictionary of " << GetParam().name << " (" << out.bytes().size()
        << " bytes) changed";
}

INSTANTIATE_TEST_SUITE_P(
    Rows, PinnedDictionaries,
    testing::Values(
        PinnedCase{"Direct3D9Dxt", {TexturePlatform::kDirect3D9, TextureEncoding::kDxt}, 
                   "4824595effe57aae140e24dd891a0f42f9b06b1b1f45a6d47ca92ebf4c81611f"},
        PinnedCase{"Direct3D8Dxt", {TexturePlatform::kDirect3D8, TextureEncoding::kDxt}, 
                   "9675a5879606f61e89c8562683b16564376d1d8f662ef44f4fe8e335cc6eee37"},
        PinnedCase{"Direct3D9In8888", {TexturePlatform::kDirect3D9, TextureEncoding::k8888}, 
                   "9998697f668e234910a1b6122016da8a372d41c5c817836b7c9093e1df6cdd04"},
        PinnedCase{"Direct3D8In8888", {TexturePlatform::kDirect3D8, TextureEncoding::k8888}, 
                   "7da81c3065091beb9951287cc21f3b6429cce43ab3ca20f4137678a33f96504c"}),
    CaseName());

}  // namespace

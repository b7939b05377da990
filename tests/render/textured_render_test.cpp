// Pictures drawn with textures: a square facing the front view, its texture coordinates
// RenderWare's ((0, 0) the top left of the picture), textured from a folder of pictures and
// from a dictionary alike; the material's colour over the texture, clear parts cut out, and
// what is missing told once.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>

#include "fixtures/picture_clumps.h"
#include "fixtures/texture_pictures.h"
#include "render/render_textures.h"
#include "stream/file_stream.h"
#include "tests/render/picture_checks.h"
#include "tests/support/test_support.h"
#include "txd/dictionary_builder.h"

namespace {

using fixture::singleGeometryClump;
using fixture::squareFacingZ;
using fixture::triangleGeometry;

constexpr ColorRGBA kTopLeft{220, 30, 30, 255};
constexpr ColorRGBA kTopRight{30, 200, 40, 255};
constexpr ColorRGBA kBottomLeft{40, 60, 220, 255};
constexpr ColorRGBA kBottomRight{250, 250, 250, 255};

// 8 x 8 pixels, a colour in each quarter.
RgbaImage quarters() {
    RgbaImage picture(8, 8, kTopLeft);
    for (uint32_t y = 0; y < 8; ++y) {
        for (uint32_t x = 0; x < 8; ++x) {
            const ColorRGBA c =
                y < 4 ? (x < 4 ? kTopLeft : kTopRight) : (x < 4 ? kBottomLeft : kBottomRight);
            std::memcpy(picture.row(y) + 4 * x, &c, 4);
        }
    }
    return picture;
}

// A square of side 2 around the origin, facing the front view, in a material of `colour`
// textured `texture`, mapped whole: (0, 0) at its top left, (1, 1) at its bottom right.
RwClumpSection texturedSquare(const std::string& texture, ColorRGBA colour = kWhite) {
    RwGeometrySection geometry = triangleGeometry(squareFacingZ(0, 0, 0, 2), colour, texture);
    const uint32_t count = geometry.positions.getCount();
    geometry.uvMap1.allocate(count, nullptr);
    for (uint32_t v = 0; v < count; ++v) {
        const Vertex& p = geometry.positions.at(v);
        geometry.uvMap1.at(v) = {(p.x + 1) / 2, (1 - p.y) / 2};
    }
    return singleGeometryClump(geometry);
}

RgbaImage drawn(const RwClumpSection& clump, const RenderTextures& textures) {
    RenderOptions options = optionsFor();
    options.textures = &textures;
    return renderer().render(clump, options);
}

// The colours at the middles of the four quarters of the square.
std::vector<ColorRGBA> quarterColours(const RwClumpSection& clump, const RgbaImage& image) {
    const Projection projection(clump, RenderView::kFront, kSize);
    return {projection.at(image, {-0.5, 0.5, 0}), projection.at(image, {0.5, 0.5, 0}),
            projection.at(image, {-0.5, -0.5, 0}), projection.at(image, {0.5, -0.5, 0})};
}

void expectQuarters(const std::vector<ColorRGBA>& actual, const std::vector<ColorRGBA>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t q = 0; q < actual.size(); ++q) {
        EXPECT_TRUE(near(actual[q], expected[q], 6))
            << "quarter " << q << ": " << describe(actual[q]) << ", not " << describe(expected[q]);
    }
}

struct SourceCase {
    std::string name;
    bool dictionary;
};

void PrintTo(const SourceCase& row, std::ostream* out) {
    *out << row.name;
}

class TexturedPictures : public testing::TestWithParam<SourceCase> {
  protected:
    // The textures of one picture, "Wall", from where the row says.
    RenderTextures wallTextures(const RgbaImage& picture) {
        if (!GetParam().dictionary) {
            EXPECT_TRUE(
                fixture::writePicture(dir.file("Wall.png"), picture, fixture::PictureFormat::kPng));
            return RenderTextures::ofFolder(dir.path());
        }
        RwTextureDictionarySection dictionary;
        dictionary.textures.push_back(
            makeTexture("Wall", picture, {TexturePlatform::kDirect3D9, TextureEncoding::k8888}));
        RsFileOutStream file(dir.file("walls.txd").c_str());
        dictionary.write(file);
        file.close();
        return RenderTextures::ofDictionary(dir.file("walls.txd"));
    }

    TempDir dir;
};

TEST_P(TexturedPictures, ShowTheTextureWhereItsCoordinatesPutIt) {
    const RenderTextures textures = wallTextures(quarters());
    // Engines find a texture whatever the case of its name.
    const RwClumpSection clump = texturedSquare("wall");
    expectQuarters(quarterColours(clump, drawn(clump, textures)),
                   {kTopLeft, kTopRight, kBottomLeft, kBottomRight});
    EXPECT_TRUE(textures.takeProblems().empty());
}

TEST_P(TexturedPictures, TakeTheMaterialsColourOverTheTexture) {
    const RenderTextures textures = wallTextures(RgbaImage(4, 4, kBottomRight));
    const RwClumpSection clump = texturedSquare("Wall", {128, 64, 255, 255});
    expectQuarters(quarterColours(clump, drawn(clump, textures)),
                   std::vector<ColorRGBA>(4, {125, 63, 250, 255}));
}

TEST_P(TexturedPictures, LeaveTheClearPartsOfTheTextureOut) {
    RgbaImage picture = quarters();
    for (uint32_t y = 0; y < 8; ++y) {
        for (uint32_t x = 0; x < 4; ++x) {
            picture.row(y)[4 * x + 3] = 0;
        }
    }
    const RenderTextures textures = wallTextures(picture);
    const RwClumpSection clump = texturedSquare("Wall");
    const ColorRGBA background = RenderOptions{}.background;
    expectQuarters(quarterColours(clump, drawn(clump, textures)),
                   {background, kTopRight, background, kBottomRight});
}

INSTANTIATE_TEST_SUITE_P(Sources, TexturedPictures,
                         testing::Values(SourceCase{"Folder", false},
                                         SourceCase{"Dictionary", true}),
                         CaseName());

TEST(TexturedPictures, WithoutTheTextureKeepTheColourOfItsNameAndSaySoOnce) {
    TempDir dir;
    const RenderTextures textures = RenderTextures::ofFolder(dir.path());
    const RwClumpSection clump = texturedSquare("door");
    const RgbaImage image = drawn(clump, textures);
    const RgbaImage untextured = picture(clump);
    EXPECT_EQ(image.pixels, untextured.pixels);
    EXPECT_EQ(textures.takeProblems(),
              std::vector<std::string>{"warning: texture \"door\": no picture door.png, .tga, "
                                       ".bmp, .jpg or .jpeg in " +
                                       dir.path()});
    drawn(texturedSquare("DOOR"), textures);
    EXPECT_TRUE(textures.takeProblems().empty()) << "told once for every case of its name";
}

TEST(TexturedPictures, OfADictionaryThatLacksTheTextureSaySo) {
    TempDir dir;
    RwTextureDictionarySection dictionary;
    RsFileOutStream file(dir.file("empty.txd").c_str());
    dictionary.write(file);
    file.close();
    const RenderTextures textures = RenderTextures::ofDictionary(dir.file("empty.txd"));
    drawn(texturedSquare("door"), textures);
    EXPECT_EQ(
        textures.takeProblems(),
        std::vector<std::string>{"warning: texture \"door\": not in " + dir.file("empty.txd")});
}

}  // namespace

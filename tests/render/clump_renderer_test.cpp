// Pictures of clumps built in code, checked for what they must show rather than for their
// bytes (Mesa versions differ in the last bit): where a triangle lands and in what colour,
// which way the views look, where atomics lie, what --wire and --bones add, and that damaged
// clumps still give a picture.
#include "render/clump_renderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "fixtures/picture_clumps.h"
#include "render/clump_scene.h"
#include "render/material_colour.h"
#include "render/view_camera.h"
#include "tests/support/test_support.h"

namespace {

using fixture::clumpOf;
using fixture::singleGeometryClump;
using fixture::squareFacingZ;
using fixture::translatedFrame;
using fixture::triangleGeometry;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr ColorRGBA kRed{200, 60, 40, 255};
constexpr ColorRGBA kWhite{255, 255, 255, 255};
constexpr uint32_t kSize = 96;

// One renderer for the whole run, as a sheet uses it.
ClumpRenderer& renderer() {
    static ClumpRenderer shared;
    return shared;
}

RenderOptions optionsFor(RenderView view = RenderView::kFront, uint32_t size = kSize) {
    RenderOptions options;
    options.size = size;
    options.view = view;
    return options;
}

RgbaImage picture(const RwClumpSection& clump, RenderView view = RenderView::kFront,
                  uint32_t size = kSize) {
    return renderer().render(clump, optionsFor(view, size));
}

bool near(ColorRGBA a, ColorRGBA b, int tolerance = 2) {
    return std::abs(a.red - b.red) <= tolerance && std::abs(a.green - b.green) <= tolerance &&
           std::abs(a.blue - b.blue) <= tolerance && std::abs(a.alpha - b.alpha) <= tolerance;
}

std::string describe(ColorRGBA c) {
    return std::to_string(c.red) + "," + std::to_string(c.green) + "," + std::to_string(c.blue) +
           "," + std::to_string(c.alpha);
}

// Pixels that are not the background.
std::vector<bool> coverage(const RgbaImage& image,
                           ColorRGBA background = RenderOptions{}.background) {
    std::vector<bool> covered(size_t{image.width} * image.height);
    for (uint32_t y = 0; y < image.height; ++y) {
        for (uint32_t x = 0; x < image.width; ++x) {
            covered[size_t{y} * image.width + x] = !near(image.at(x, y), background, 8);
        }
    }
    return covered;
}

size_t count(const std::vector<bool>& mask) {
    size_t n = 0;
    for (bool b : mask) {
        n += b;
    }
    return n;
}

// The pixel that a world point falls in, by the camera the picture was drawn with.
struct Projection {
    Projection(const RwClumpSection& clump, RenderView view, uint32_t pictureSize,
               bool bones = false)
        : camera(ClumpScene(clump, bones).bounds, view), size(pictureSize) {}

    Vector3 operator()(const Vector3& world) const { return camera.pixel(world, size); }
    ColorRGBA at(const RgbaImage& image, const Vector3& world) const {
        const Vector3 p = (*this)(world);
        return image.at(static_cast<uint32_t>(p.x), static_cast<uint32_t>(p.y));
    }

    ViewCamera camera;
    uint32_t size;
};

double segmentDistance(double px, double py, const Vector3& a, const Vector3& b) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    double t = ((px - a.x) * dx + (py - a.y) * dy) / (dx * dx + dy * dy);
    t = std::fmax(0.0, std::fmin(1.0, t));
    return std::hypot(px - (a.x + t * dx), py - (a.y + t * dy));
}

bool insideTriangle(double px, double py, const Vector3 (&c)[3]) {
    bool negative = false;
    bool positive = false;
    for (int i = 0; i < 3; ++i) {
        const Vector3& a = c[i];
        const Vector3& b = c[(i + 1) % 3];
        const double side = (b.x - a.x) * (py - a.y) - (b.y - a.y) * (px - a.x);
        negative = negative || side < 0;
        positive = positive || side > 0;
    }
    return !(negative && positive);
}

// ---- A triangle where the camera puts it, in its colour -----------------------------------

struct ViewCase {
    std::string name;
    RenderView view;
    std::vector<Vertex> corners;  // a triangle in a plane that faces the view
};

class TrianglePicture : public testing::TestWithParam<ViewCase> {};

TEST_P(TrianglePicture, CoversItsProjectionInItsColourAndNothingElse) {
    const RwClumpSection clump = singleGeometryClump(triangleGeometry(GetParam().corners, kRed));
    const RgbaImage image = picture(clump, GetParam().view);
    ASSERT_EQ(image.width, kSize);
    ASSERT_EQ(image.height, kSize);
    const Projection project(clump, GetParam().view, kSize);
    Vector3 corners[3];
    for (int i = 0; i < 3; ++i) {
        corners[i] = project(Vector3::of(GetParam().corners[i]));
    }
    size_t inside = 0;
    for (uint32_t y = 0; y < kSize; ++y) {
        for (uint32_t x = 0; x < kSize; ++x) {
            const double px = x + 0.5;
            const double py = y + 0.5;
            double edge = HUGE_VAL;
            for (int i = 0; i < 3; ++i) {
                edge = std::fmin(edge, segmentDistance(px, py, corners[i], corners[(i + 1) % 3]));
            }
            if (edge <= 1.0) {
                continue;  // an edge pixel: partly covered
            }
            const bool in = insideTriangle(px, py, corners);
            inside += in;
            const ColorRGBA expected = in ? kRed : RenderOptions{}.background;
            ASSERT_TRUE(near(image.at(x, y), expected))
                << "pixel " << x << "," << y << " is " << describe(image.at(x, y)) << ", not "
                << describe(expected);
        }
    }
    EXPECT_GT(inside, size_t{kSize} * kSize / 8) << "the camera frames the triangle closely";
}

// Three corners spanned by two directions of the plane facing the camera.
std::vector<Vertex> inPlane(const Vector3& u, const Vector3& v) {
    const auto corner = [&](double a, double b) {
        const Vector3 p = u * a + v * b;
        return Vertex{static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)};
    };
    return {corner(-1, -1), corner(1, -0.5), corner(-0.2, 1)};
}

INSTANTIATE_TEST_SUITE_P(
    Views, TrianglePicture,
    testing::Values(ViewCase{"Front", RenderView::kFront, inPlane({1, 0, 0}, {0, 1, 0})},
                    ViewCase{"Back", RenderView::kBack, inPlane({1, 0, 0}, {0, 1, 0})},
                    ViewCase{"Left", RenderView::kLeft, inPlane({0, 0, 1}, {0, 1, 0})},
                    ViewCase{"Right", RenderView::kRight, inPlane({0, 0, 1}, {0, 1, 0})},
                    ViewCase{"Top", RenderView::kTop, inPlane({1, 0, 0}, {0, 0, 1})},
                    ViewCase{"Iso", RenderView::kIso,
                             inPlane(Vector3{1, -1, 0} * (1 / std::sqrt(2.0)),
                                     Vector3{1, 1, -2} * (1 / std::sqrt(6.0)))}),
    CaseName());

TEST(Views, LookFromTheSidesTheirNamesSay) {
    // A point above, right of and in front of the centre of a unit box of points.
    RwClumpSection clump = singleGeometryClump(triangleGeometry(
        {{-1, -1, -1}, {1, 1, 1}, {-1, 1, -1}, {1, -1, 1}, {0.9f, 0.9f, 0.9f}, {1, 1, 0.9f}},
        kWhite));
    const Vector3 point{1, 1, 1};
    const auto where = [&](RenderView view) { return Projection(clump, view, kSize)(point); };
    const double middle = kSize / 2.0;
    EXPECT_GT(where(RenderView::kFront).x, middle) << "front: +x to the right";
    EXPECT_LT(where(RenderView::kFront).y, middle) << "front: +y up";
    EXPECT_LT(where(RenderView::kBack).x, middle) << "back: +x to the left";
    EXPECT_LT(where(RenderView::kRight).x, middle) << "right: the front (+z) to the left";
    EXPECT_GT(where(RenderView::kLeft).x, middle) << "left: the front (+z) to the right";
    EXPECT_GT(where(RenderView::kTop).y, middle) << "top: the front (+z) at the bottom";
    EXPECT_LT(where(RenderView::kIso).z, 0.5) << "iso: the front-right-top corner nearest";
    EXPECT_LT(Projection(clump, RenderView::kIso, kSize)({0, 1, 0}).y, middle) << "iso: +y up";
}

// ---- Colours and light --------------------------------------------------------------------

const std::vector<Vertex> kFacingTriangle = {{-1, -1, 0}, {1, -1, 0}, {0, 1, 0}};

// The colour in the middle of the triangle seen from the front.
ColorRGBA middleColour(const RwGeometrySection& geometry) {
    const RwClumpSection clump = singleGeometryClump(geometry);
    return Projection(clump, RenderView::kFront, kSize).at(picture(clump), {0, -0.3, 0});
}

TEST(Colours, AreTheMaterialsTimesThePrelitColours) {
    struct Case {
        const char* name;
        ColorRGBA material;
        ColorRGBA prelit;  // opaque white: none
        ColorRGBA expected;
    };
    for (const Case& c :
         {Case{"material", kRed, kWhite, kRed},
          Case{"prelit", kWhite, {40, 220, 90, 255}, {40, 220, 90, 255}},
          Case{"both", {255, 128, 0, 255}, {128, 255, 255, 255}, {128, 128, 0, 255}}}) {
        SCOPED_TRACE(c.name);
        RwGeometrySection geometry = triangleGeometry(kFacingTriangle, c.material);
        if (!c.prelit.isOpaqueWhite()) {
            geometry.prelitColours.allocate(3, nullptr);
            for (uint32_t i = 0; i < 3; ++i) {
                geometry.prelitColours.at(i) = c.prelit;
            }
        }
        const ColorRGBA actual = middleColour(geometry);
        EXPECT_TRUE(near(actual, c.expected)) << describe(actual);
    }
}

TEST(Colours, TexturedMaterialsGetTheColourOfTheirTexturesName) {
    const ColorRGBA actual = middleColour(triangleGeometry(kFacingTriangle, kWhite, "door"));
    RwMaterialSection material;
    material.texture.emplace("door");
    const RenderColour expected = materialColour(&material);
    const auto channel = [](float c) { return static_cast<uint8_t>(std::lround(c * 255)); };
    EXPECT_TRUE(
        near(actual, {channel(expected.red), channel(expected.green), channel(expected.blue), 255}))
        << describe(actual);
}

TEST(Light, ComesFromTheVertexNormalsWhenThereAreAny) {
    const auto withNormals = [](Vertex normal) {
        RwGeometrySection geometry = triangleGeometry(kFacingTriangle, kWhite);
        geometry.normals.allocate(3, nullptr);
        for (uint32_t i = 0; i < 3; ++i) {
            geometry.normals.at(i) = normal;
        }
        return middleColour(geometry);
    };
    const ColorRGBA flat = middleColour(triangleGeometry(kFacingTriangle, kWhite));
    EXPECT_TRUE(near(flat, kWhite)) << "a face towards the light is lit fully: " << describe(flat);
    EXPECT_TRUE(near(withNormals({0, 0, -1}), kWhite)) << "from either side";
    // Normals at 60 degrees to the light catch half of it.
    const ColorRGBA slanted = withNormals({0, 0.8660254f, 0.5f});
    EXPECT_LT(slanted.red, 235);
    EXPECT_GT(slanted.red, 100);
    EXPECT_EQ(slanted.red, slanted.blue) << "light changes brightness, not colour";
    EXPECT_TRUE(near(withNormals({0, 0, 0}), kWhite)) << "normals of length 0: the face's own";
}

TEST(Background, IsTheColourAskedForOrTransparent) {
    const RwClumpSection clump = singleGeometryClump(triangleGeometry(kFacingTriangle, kRed));
    RenderOptions options = optionsFor();
    options.background = {0x12, 0x34, 0x56, 0xFF};
    EXPECT_TRUE(near(renderer().render(clump, options).at(0, 0), options.background));

    options.background = {0, 0, 0, 0};
    const RgbaImage image = renderer().render(clump, options);
    EXPECT_EQ(image.at(0, 0).alpha, 0);
    EXPECT_TRUE(near(Projection(clump, RenderView::kFront, kSize).at(image, {0, -0.3, 0}), kRed));
    // Pixels at the edges are partly transparent, and of the triangle's colour, not darker.
    size_t edges = 0;
    for (uint32_t y = 0; y < kSize; ++y) {
        for (uint32_t x = 0; x < kSize; ++x) {
            const ColorRGBA c = image.at(x, y);
            if (c.alpha > 64 && c.alpha < 192) {
                ++edges;
                EXPECT_TRUE(near({c.red, c.green, c.blue, 255}, kRed, 12)) << describe(c);
            }
        }
    }
    EXPECT_GT(edges, 0u);
}

// ---- Views, atomics and frames ------------------------------------------------------------

// The twelve triangles of a box.
std::vector<Vertex> box(float x, float y, float z, float sx, float sy, float sz) {
    const auto corner = [&](int i) {
        return Vertex{x + ((i & 1) ? sx : -sx) / 2, y + ((i & 2) ? sy : -sy) / 2,
                      z + ((i & 4) ? sz : -sz) / 2};
    };
    const int faces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1},
                             {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
    std::vector<Vertex> corners;
    for (const auto& f : faces) {
        for (int i : {f[0], f[1], f[2], f[0], f[2], f[3]}) {
            corners.push_back(corner(i));
        }
    }
    return corners;
}

std::vector<bool> mirrored(const std::vector<bool>& mask, uint32_t size) {
    std::vector<bool> flipped(mask.size());
    for (uint32_t y = 0; y < size; ++y) {
        for (uint32_t x = 0; x < size; ++x) {
            flipped[size_t{y} * size + x] = mask[size_t{y} * size + (size - 1 - x)];
        }
    }
    return flipped;
}

// Pixels where the masks differ, leaving out those on the edge of `a`'s shapes, where
// samples may fall either way.
size_t differencesInside(const std::vector<bool>& a, const std::vector<bool>& b, uint32_t size) {
    size_t differences = 0;
    for (uint32_t y = 1; y + 1 < size; ++y) {
        for (uint32_t x = 1; x + 1 < size; ++x) {
            const size_t i = size_t{y} * size + x;
            const bool edge =
                a[i] != a[i - 1] || a[i] != a[i + 1] || a[i] != a[i - size] || a[i] != a[i + size];
            differences += !edge && a[i] != b[i];
        }
    }
    return differences;
}

TEST(Views, OppositeSidesShowMirroredOutlines) {
    std::vector<Vertex> corners = box(0, 0, 0, 2, 0.5f, 0.5f);
    for (const auto& part :
         {box(-0.75f, 1, 0.5f, 0.5f, 1.5f, 0.5f), box(0.6f, -0.6f, -0.8f, 0.3f, 0.7f, 1.2f)}) {
        corners.insert(corners.end(), part.begin(), part.end());
    }
    const RwClumpSection clump = singleGeometryClump(triangleGeometry(corners, kWhite));
    for (const auto& [one, other] : {std::pair{RenderView::kFront, RenderView::kBack},
                                     std::pair{RenderView::kLeft, RenderView::kRight}}) {
        const std::vector<bool> seen = coverage(picture(clump, one));
        const std::vector<bool> opposite = coverage(picture(clump, other));
        ASSERT_GT(count(seen), size_t{kSize} * kSize / 10);
        EXPECT_GT(differencesInside(seen, mirrored(seen, kSize), kSize), size_t{kSize})
            << "the model is not symmetric";
        EXPECT_EQ(differencesInside(seen, mirrored(opposite, kSize), kSize), 0u);
    }
}

TEST(Atomics, LieWhereTheirFramesPlaceThem) {
    // Frame 2 lies 6 along x from frame 1, which lies 6 along x from the origin.
    const RwClumpSection clump =
        clumpOf({translatedFrame(0, 0, 0), translatedFrame(6, 0, 0), translatedFrame(6, 0, 0, 1)},
                {triangleGeometry(squareFacingZ(0, 0, 0, 1), kRed)}, {{0, 0}, {2, 0}});
    const RgbaImage image = picture(clump);
    const Projection project(clump, RenderView::kFront, kSize);
    EXPECT_TRUE(near(project.at(image, {0, 0, 0}), kRed));
    EXPECT_TRUE(near(project.at(image, {12, 0, 0}), kRed));
    EXPECT_TRUE(near(project.at(image, {6, 0, 0}), RenderOptions{}.background))
        << "nothing lies at the second frame's parent";
}

TEST(Bones, AreDrawnOverTheModel) {
    // A bone from (0, -1.5) to (0, 1.5) behind a square that hides it.
    const RwClumpSection clump = clumpOf(
        {translatedFrame(0, -1.5f, 0), translatedFrame(0, 3, 0, 0), translatedFrame(0, 0, 0)},
        {triangleGeometry(squareFacingZ(0, 0, 0.5f, 4), kWhite)}, {{2, 0}});
    RenderOptions options = optionsFor();
    const RgbaImage plain = renderer().render(clump, options);
    options.bones = true;
    const RgbaImage boned = renderer().render(clump, options);
    const Projection project(clump, RenderView::kFront, kSize, true);
    for (const Vector3& onBone : {Vector3{0, 0, 0}, Vector3{0, 1.5, 0}, Vector3{0, -1.5, 0}}) {
        const ColorRGBA c = project.at(boned, onBone);
        EXPECT_TRUE(c.red > c.green && c.green > c.blue) << "orange: " << describe(c);
        EXPECT_TRUE(near(project.at(plain, onBone), kWhite));
    }
    EXPECT_EQ(project.at(boned, {1.2, 0.8, 0.5}).red, project.at(plain, {1.2, 0.8, 0.5}).red)
        << "away from the bones the model is as it was";
}

TEST(Wire, DrawsTheEdgesOverTheSurfaces) {
    const std::vector<Vertex> square = squareFacingZ(0, 0, 0, 2);
    const RwClumpSection clump = singleGeometryClump(triangleGeometry(square, kWhite));
    RenderOptions options = optionsFor();
    const RgbaImage plain = renderer().render(clump, options);
    options.wire = true;
    const RgbaImage wired = renderer().render(clump, options);
    const Projection project(clump, RenderView::kFront, kSize);
    // The square's sides and the diagonal its two triangles share.
    const Vector3 a = project({-1, -1, 0});
    const Vector3 b = project({1, -1, 0});
    const Vector3 c = project({1, 1, 0});
    const Vector3 d = project({-1, 1, 0});
    const std::pair<Vector3, Vector3> edges[] = {{a, b}, {b, c}, {c, d}, {d, a}, {a, c}};
    size_t dark = 0;
    for (uint32_t y = 0; y < kSize; ++y) {
        for (uint32_t x = 0; x < kSize; ++x) {
            EXPECT_GE(plain.at(x, y).red, 128);
            if (wired.at(x, y).red >= 128) {
                continue;
            }
            ++dark;
            double nearest = HUGE_VAL;
            for (const auto& [from, to] : edges) {
                nearest = std::fmin(nearest, segmentDistance(x + 0.5, y + 0.5, from, to));
            }
            EXPECT_LT(nearest, 1.5) << "pixel " << x << "," << y << " is on no edge";
        }
    }
    EXPECT_GT(dark, static_cast<size_t>(std::hypot(c.x - a.x, c.y - a.y)))
        << "at least the diagonal";
}

TEST(DenseMeshes, LoseNoSampleToTheTrianglesLeftOut) {
    // A square of 150 x 150 cells, each far smaller than a pixel: most of its triangles cover
    // no sample and are not drawn, but every sample lies in one of those that are.
    constexpr uint32_t cells = 150;
    std::vector<Vertex> corners;
    const float step = 2.0f / cells;
    for (uint32_t row = 0; row < cells; ++row) {
        for (uint32_t column = 0; column < cells; ++column) {
            const std::vector<Vertex> cell =
                squareFacingZ(-1 + (column + 0.5f) * step, -1 + (row + 0.5f) * step, 0, step);
            corners.insert(corners.end(), cell.begin(), cell.end());
        }
    }
    const RwClumpSection clump = singleGeometryClump(triangleGeometry(corners, kRed));
    const RgbaImage image = picture(clump, RenderView::kFront, 48);
    const Projection project(clump, RenderView::kFront, 48);
    const Vector3 low = project({-1, 1, 0});
    const Vector3 high = project({1, -1, 0});
    size_t checked = 0;
    for (uint32_t y = static_cast<uint32_t>(low.y) + 2; y + 2 < high.y; ++y) {
        for (uint32_t x = static_cast<uint32_t>(low.x) + 2; x + 2 < high.x; ++x) {
            ASSERT_TRUE(near(image.at(x, y), kRed))
                << x << "," << y << ": " << describe(image.at(x, y));
            ++checked;
        }
    }
    EXPECT_GE(checked, 800u);
}

// ---- Damaged clumps -----------------------------------------------------------------------

TEST(DamagedClumps, GiveAPictureOfWhatIsSound) {
    const std::vector<Vertex> sound = squareFacingZ(0, 0, 0, 2);
    std::vector<Vertex> damaged = sound;
    damaged.insert(damaged.end(), {{5, 5, 5}, {kNaN, 0, 0}, {-5, 5, 5}});
    const RgbaImage expected = picture(singleGeometryClump(triangleGeometry(sound, kRed)));
    EXPECT_EQ(picture(singleGeometryClump(triangleGeometry(damaged, kRed))).pixels, expected.pixels)
        << "a NaN corner neither draws its triangle nor moves the camera";

    RwClumpSection noFrames = singleGeometryClump(triangleGeometry(sound, kRed));
    noFrames.frameList.frames.allocate(0, nullptr);
    EXPECT_EQ(picture(noFrames).pixels, expected.pixels) << "without frames, at the origin";

    RwClumpSection noGeometry = noFrames;
    noGeometry.geometryList.allocate(0, nullptr);
    EXPECT_EQ(count(coverage(picture(noGeometry))), 0u);
    RenderOptions options = optionsFor(RenderView::kIso);
    options.bones = true;
    EXPECT_EQ(count(coverage(renderer().render(RwClumpSection{}, options))), 0u)
        << "an empty clump, bones and all";
}

// ---- The renderer -------------------------------------------------------------------------

TEST(ClumpRenderer, DrawsEachPictureAfreshWhateverCameBefore) {
    const RwClumpSection clump = singleGeometryClump(triangleGeometry(kFacingTriangle, kRed));
    const RgbaImage first = picture(clump, RenderView::kIso, 48);
    RenderOptions busy = optionsFor(RenderView::kTop, 160);
    busy.wire = true;
    busy.bones = true;
    busy.background = {0, 0, 0, 0};
    renderer().render(singleGeometryClump(triangleGeometry(box(1, 2, 3, 1, 1, 1), kWhite)), busy);
    EXPECT_EQ(picture(clump, RenderView::kIso, 48).pixels, first.pixels);
    ClumpRenderer fresh;
    EXPECT_EQ(fresh.render(clump, optionsFor(RenderView::kIso, 48)).pixels, first.pixels);
}

TEST(ClumpRenderer, RefusesSizesOutsideItsBounds) {
    for (const uint32_t size : {ClumpRenderer::kMinSize - 1, ClumpRenderer::kMaxSize + 1}) {
        RenderOptions options;
        options.size = size;
        EXPECT_THROWS_MESSAGE(
            renderer().render(RwClumpSection{}, options),
            "a picture of " + std::to_string(size) + " pixels is not between 16 and 4096");
    }
}

}  // namespace

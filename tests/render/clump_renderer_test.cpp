// Pictures of clumps built in code, checked for what they must show rather than for their
// bytes (Mesa versions differ in the last bit): where a triangle lands and in what colour,
// which way the views look, how surfaces are coloured and lit, the background, and the
// renderer itself.
#include "render/clump_renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "fixtures/picture_clumps.h"
#include "render/material_colour.h"
#include "tests/render/picture_checks.h"
#include "tests/support/test_support.h"

namespace {

using fixture::singleGeometryClump;
using fixture::triangleGeometry;

// ---- A triangle where the camera puts it, in its colour -----------------------------------

struct ViewCase {
    // The name becomes part of the test's name through CaseName().
    std::string name;
    RenderView view;
    std::vector<Vertex> corners;  // a triangle in a plane that faces the view
};

class TrianglePicture : public testing::TestWithParam<ViewCase> {};

// Pixels are compared one by one with the triangle as Projection places it: the material's colour
// inside, the background outside. Only pixels within one pixel of the outline are left out.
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
            // Pixel 0 reaches from 0 to 1, so its centre is at 0.5.
            const double px = x + 0.5;
            const double py = y + 0.5;
            double edge = HUGE_VAL;
            for (int i = 0; i < 3; ++i) {
                // The remainder closes the outline: the sides run 0 to 1, 1 to 2 and 2 to 0.
                edge = std::fmin(edge, segmentDistance(px, py, corners[i], corners[(i + 1) % 3]));
            }
            if (edge <= 1.0) {
                continue;  // an edge pixel: partly covered
            }
            const bool in = insideTriangle(px, py, corners);
            // Counts the pixels that were really compared with the triangle's colour, for the
            // check after the loops.
            inside += in;
            const ColorRGBA expected = in ? kRed : RenderOptions{}.background;
            ASSERT_TRUE(near(image.at(x, y), expected))
                << "pixel " << x << "," << y << " is " << describe(image.at(x, y)) << ", not "
                << describe(expected);
        }
    }
    // A triangle projected to almost nothing would pass the loop on background alone; more than an
    // eighth of the picture must be inside it.
    EXPECT_GT(inside, size_t{kSize} * kSize / 8) << "the camera frames the triangle closely";
}

// Three corners spanned by two directions of the plane facing the camera.
std::vector<Vertex> inPlane(const Vector3& u, const Vector3& v) {
    // Coordinates a and b count along u and v. For the shape to stay undistorted, u and v must
    // have length 1 and stand at right angles.
    const auto corner = [&](double a, double b) {
        const Vector3 p = u * a + v * b;
        return Vertex{static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)};
    };
    // The three corners form a lopsided triangle, so a picture that is mirrored or upside down
    // does not match. In the front view they are (-1, -1, 0), (1, -0.5, 0) and (-0.2, 1, 0).
    return {corner(-1, -1), corner(1, -0.5), corner(-0.2, 1)};
}

// For the iso view both directions are perpendicular to (1, 1, 1): 1 - 1 = 0 and 1 + 1 - 2 = 0.
// Dividing by the roots of 2 and 6 brings them to length 1. Opposite views share a plane, as a
// triangle must show from both sides.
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
    // No picture is rendered here; only the projected position of the point is looked at.
    const auto where = [&](RenderView view) { return Projection(clump, view, kSize)(point); };
    // Pixel rows count downwards, so above the middle means a smaller y.
    const double middle = kSize / 2.0;
    EXPECT_GT(where(RenderView::kFront).x, middle) << "front: +x to the right";
    EXPECT_LT(where(RenderView::kFront).y, middle) << "front: +y up";
    EXPECT_LT(where(RenderView::kBack).x, middle) << "back: +x to the left";
    EXPECT_LT(where(RenderView::kRight).x, middle) << "right: the front (+z) to the left";
    EXPECT_GT(where(RenderView::kLeft).x, middle) << "left: the front (+z) to the right";
    EXPECT_GT(where(RenderView::kTop).y, middle) << "top: the front (+z) at the bottom";
    EXPECT_LT(where(RenderView::kIso).z, 0.5) << "iso: the front-right-top corner nearest";
    // The corner (1, 1, 1) alone does not settle which way is up, so a second point on the y axis
    // does.
    EXPECT_LT(Projection(clump, RenderView::kIso, kSize)({0, 1, 0}).y, middle) << "iso: +y up";
}

// The triangles of a unit sphere around the origin, in `rings` bands of 2 x `rings` quads:
// fine enough that its outline is a circle to a tenth of a pixel from any side.
std::vector<Vertex> unitSphere(int rings) {
    const double pi = std::acos(-1.0);
    // Ring 0 is the pole at y = 1 and the last ring the pole at y = -1. Segments are pi / rings
    // apart, so 2 x rings of them go once round: with 48 rings, 96 segments of 3.75 degrees.
    const auto point = [&](int ring, int segment) {
        const double polar = pi * ring / rings;
        const double around = pi * segment / rings;
        return Vertex{static_cast<float>(std::sin(polar) * std::cos(around)),
                      static_cast<float>(std::cos(polar)),
                      static_cast<float>(std::sin(polar) * std::sin(around))};
    };
    std::vector<Vertex> corners;
    for (int ring = 0; ring < rings; ++ring) {
        for (int segment = 0; segment < 2 * rings; ++segment) {
            // The four corners of one quad. At the last segment, segment + 1 is a full turn and
            // meets segment 0 again, which closes the sphere.
            const Vertex a = point(ring, segment);
            const Vertex b = point(ring + 1, segment);
            const Vertex c = point(ring + 1, segment + 1);
            const Vertex d = point(ring, segment + 1);
            // At each pole two corners of the quad fall together, so one of its two triangles
            // there has practically no area. This leaves no hole.
            corners.insert(corners.end(), {a, b, c, a, c, d});
        }
    }
    return corners;
}

// The covered pixels' extent: the columns and the rows from the first covered to the last.
std::pair<uint32_t, uint32_t> coveredExtent(const RgbaImage& image) {
    const std::vector<bool> covered = coverage(image);
    // Each bound starts at the opposite end, so the first covered pixel sets all four.
    uint32_t left = image.width, right = 0, top = image.height, bottom = 0;
    for (uint32_t y = 0; y < image.height; ++y) {
        for (uint32_t x = 0; x < image.width; ++x) {
            if (covered[size_t{y} * image.width + x]) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    // Both ends count: columns 10 to 12 are 3 wide. At least one pixel must be covered, since the
    // bounds are otherwise still at their starting values and the subtraction wraps round.
    return {right + 1 - left, bottom + 1 - top};
}

// A sphere looks the same from every side: its disc must be as wide in every view.
const RwClumpSection& unitSphereClump() {
    // Built on the first call and shared by the tests after it: 48 x 96 quads make 27648 corners,
    // which need not be computed for each view.
    static const RwClumpSection clump =
        singleGeometryClump(triangleGeometry(unitSphere(48), kWhite));
    return clump;
}

TEST(Views, ShowTheClumpFillingThePictureButForTheMargin) {
    // The margin is 4% on each side; the pixels the outline crosses at both ends count too.
    const std::pair<uint32_t, uint32_t> front =
        coveredExtent(picture(unitSphereClump(), RenderView::kFront));
    // In a picture of 104 pixels this expects a disc of 104 / 1.04 = 100, which leaves 2 at each
    // side.
    EXPECT_NEAR(front.first, kSize / 1.04, 2);
    EXPECT_NEAR(front.second, kSize / 1.04, 2);
}

struct ScaleCase {
    const char* name;
    RenderView view;
};

class ViewScale : public testing::TestWithParam<ScaleCase> {};

// The size is compared with the measured front view, not with a number, so this test holds
// whatever the margin is. One pixel of difference is allowed for the outline's rounding.
TEST_P(ViewScale, IsTheFrontViewsScale) {
    const std::pair<uint32_t, uint32_t> front =
        coveredExtent(picture(unitSphereClump(), RenderView::kFront));
    const std::pair<uint32_t, uint32_t> extent =
        coveredExtent(picture(unitSphereClump(), GetParam().view));
    EXPECT_NEAR(extent.first, front.first, 1) << "width";
    EXPECT_NEAR(extent.second, front.second, 1) << "height";
}

// The front view is not listed, being the one the others are measured against.
INSTANTIATE_TEST_SUITE_P(Views, ViewScale,
                         testing::Values(ScaleCase{"Back", RenderView::kBack},
                                         ScaleCase{"Left", RenderView::kLeft},
                                         ScaleCase{"Right", RenderView::kRight},
                                         ScaleCase{"Top", RenderView::kTop},
                                         ScaleCase{"Iso", RenderView::kIso}),
                         CaseName());

// ---- Colours and light --------------------------------------------------------------------

// The colour in the middle of the triangle seen from the front.
ColorRGBA middleColour(const RwGeometrySection& geometry) {
    const RwClumpSection clump = singleGeometryClump(geometry);
    // The geometry must cover this point with some room around it; otherwise the background or a
    // blended edge is read.
    return Projection(clump, RenderView::kFront, kSize).at(picture(clump), {0, -0.3, 0});
}

struct ColourCase {
    const char* name;
    ColorRGBA material;
    ColorRGBA prelit;  // opaque white: none
    ColorRGBA expected;
};

class SurfaceColour : public testing::TestWithParam<ColourCase> {};

// Colours multiply channel by channel with 255 as one: in the last case red is 255 x 128 / 255 =
// 128, green 128 x 255 / 255 = 128 and blue 0.
TEST_P(SurfaceColour, IsTheMaterialsTimesThePrelitColours) {
    const ColourCase& row = GetParam();
    RwGeometrySection geometry = triangleGeometry(kFacingTriangle, row.material);
    // Opaque white leaves the prelit array empty, so the first case also covers geometries that
    // have none.
    if (!row.prelit.isOpaqueWhite()) {
        geometry.prelitColours.allocate(3, nullptr);
        // All three corners get the same colour, so blending between them changes nothing at the
        // point that is read.
        for (uint32_t i = 0; i < 3; ++i) {
            geometry.prelitColours.at(i) = row.prelit;
        }
    }
    const ColorRGBA actual = middleColour(geometry);
    EXPECT_TRUE(near(actual, row.expected)) << describe(actual);
}

INSTANTIATE_TEST_SUITE_P(
    Colours, SurfaceColour,
    testing::Values(ColourCase{"Material", kRed, kWhite, kRed},
                    ColourCase{"Prelit", kWhite, {40, 220, 90, 255}, {40, 220, 90, 255}},
                    ColourCase{
                        "Both", {255, 128, 0, 255}, {128, 255, 255, 255}, {128, 128, 0, 255}}),
    CaseName());

TEST(Colours, TexturedMaterialsGetTheColourOfTheirTexturesName) {
    const ColorRGBA actual = middleColour(triangleGeometry(kFacingTriangle, kWhite, "door"));
    RwMaterialSection material;
    material.texture.emplace("door");
    // The expected colour comes from materialColour itself. The test shows that the renderer uses
    // it, not which colour a name leads to.
    const RenderColour expected = materialColour(&material);
    // Goes from 0..1 to 0..255 with rounding: 0.5 gives 127.5 and so 128.
    const auto channel = [](float c) { return static_cast<uint8_t>(std::lround(c * 255)); };
    EXPECT_TRUE(
        near(actual, {channel(expected.red), channel(expected.green), channel(expected.blue), 255}))
        << describe(actual);
}

TEST(Light, ComesFromTheVertexNormalsWhenThereAreAny) {
    // Gives the triangle one normal for all three corners and returns its colour in the middle.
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
    // This normal points away from the viewer, yet the surface must be as bright as with none: the
    // sign of the normal does not count.
    EXPECT_TRUE(near(withNormals({0, 0, -1}), kWhite)) << "from either side";
    // Normals at 60 degrees to the light catch half of it.
    const ColorRGBA slanted = withNormals({0, 0.8660254f, 0.5f});
    // The bounds are wide on purpose of the check: clearly darker than white, but far from black,
    // without fixing the exact shade.
    EXPECT_LT(slanted.red, 235);
    EXPECT_GT(slanted.red, 100);
    EXPECT_EQ(slanted.red, slanted.blue) << "light changes brightness, not colour";
    // A vector of length 0 has no direction and cannot be scaled to length 1, so the face's
    // direction must take its place.
    EXPECT_TRUE(near(withNormals({0, 0, 0}), kWhite)) << "normals of length 0: the face's own";
}

TEST(Background, IsTheColourAskedForOrTransparent) {
    const RwClumpSection clump = singleGeometryClump(triangleGeometry(kFacingTriangle, kRed));
    RenderOptions options = optionsFor();
    // Three different channel values, so that swapped channels would show.
    options.background = {0x12, 0x34, 0x56, 0xFF};
    // The pixel in the corner lies outside the triangle and shows the background alone.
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
            // Alpha from about a quarter to three quarters picks out pixels the outline really
            // crosses; nearly clear and nearly full ones are left out.
            if (c.alpha > 64 && c.alpha < 192) {
                ++edges;
                // Colour must not be scaled by alpha: a red of 200 at half cover stays 200 and
                // does not become 100. Alpha is replaced by 255 so that only the colour is
                // compared, with a wider tolerance of 12.
                EXPECT_TRUE(near({c.red, c.green, c.blue, 255}, kRed, 12)) << describe(c);
            }
        }
    }
    // Without this the loop could pass by finding no edge pixel at all.
    EXPECT_GT(edges, 0u);
}

// ---- The renderer -------------------------------------------------------------------------

TEST(ClumpRenderer, DrawsEachPictureAfreshWhateverCameBefore) {
    const RwClumpSection clump = singleGeometryClump(triangleGeometry(kFacingTriangle, kRed));
    const RgbaImage first = picture(clump, RenderView::kIso, 48);
    // The picture in between differs in clump, view, size and background and has wires and bones,
    // so state left over from any of these would change the next picture.
    RenderOptions busy = optionsFor(RenderView::kTop, 160);
    busy.wire = true;
    busy.bones = true;
    busy.background = {0, 0, 0, 0};
    renderer().render(singleGeometryClump(triangleGeometry(box(1, 2, 3, 1, 1, 1), kWhite)), busy);
    EXPECT_EQ(picture(clump, RenderView::kIso, 48).pixels, first.pixels);
    // A renderer with no pictures behind it must give the same bytes as the one already used.
    ClumpRenderer fresh;
    EXPECT_EQ(fresh.render(clump, optionsFor(RenderView::kIso, 48)).pixels, first.pixels);
}

struct SizeCase {
    const char* name;
    uint32_t size;
};

class PictureSize : public testing::TestWithParam<SizeCase> {};

// The clump is empty, which alone is no reason to refuse, so the exception can only come from the
// size. The limits are spelled out in the message, and changing the constants without it fails the
// test.
TEST_P(PictureSize, OutsideTheRenderersBoundsIsRefused) {
    RenderOptions options;
    options.size = GetParam().size;
    EXPECT_THROWS_MESSAGE(
        renderer().render(RwClumpSection{}, options),
        "a picture of " + std::to_string(options.size) + " pixels is not between 16 and 4096");
}

// One step outside each bound: 15 and 4097.
INSTANTIATE_TEST_SUITE_P(Sizes, PictureSize,
                         testing::Values(SizeCase{"BelowTheSmallest", ClumpRenderer::kMinSize - 1},
                                         SizeCase{"AboveTheLargest", ClumpRenderer::kMaxSize + 1}),
                         CaseName());

}  // namespace

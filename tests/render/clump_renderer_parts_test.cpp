// Pictures of clumps of several parts, checked for what they must show rather than for
// their bytes: opposite views mirror each other, atomics lie where their frames place them,
// --bones and --wire draw over the model, dense meshes lose nothing to the triangles left
// out, and damaged clumps still give a picture.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "fixtures/picture_clumps.h"
#include "render/clump_renderer.h"
#include "tests/render/picture_checks.h"
#include "tests/support/test_support.h"

namespace {

using fixture::clumpOf;
using fixture::singleGeometryClump;
using fixture::squareFacingZ;
using fixture::translatedFrame;
using fixture::triangleGeometry;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// ---- Views, atomics and frames ------------------------------------------------------------

std::vector<bool> mirrored(const std::vector<bool>& mask, uint32_t size) {
    std::vector<bool> flipped(mask.size());
    for (uint32_t y = 0; y < size; ++y) {
        for (uint32_t x = 0; x < size; ++x) {
            // Only columns change places: at a size of 64, column 0 takes column 63. Rows stay, as
            // opposite side views have the same up direction.
            flipped[size_t{y} * size + x] = mask[size_t{y} * size + (size - 1 - x)];
        }
    }
    return flipped;
}

// Pixels where the masks differ, leaving out those on the edge of `a`'s shapes, where
// samples may fall either way.
size_t differencesInside(const std::vector<bool>& a, const std::vector<bool>& b, uint32_t size) {
    size_t differences = 0;
    // The outermost rows and columns are skipped, so each pixel looked at has all four neighbours.
    // Writing y + 1 < size instead of y < size - 1 keeps a size of 0 from wrapping round.
    for (uint32_t y = 1; y + 1 < size; ++y) {
        for (uint32_t x = 1; x + 1 < size; ++x) {
            const size_t i = size_t{y} * size + x;
            // Only `a` decides what an edge is, so swapping the arguments can change the count.
            const bool edge =
                a[i] != a[i - 1] || a[i] != a[i + 1] || a[i] != a[i - size] || a[i] != a[i + size];
            differences += !edge && a[i] != b[i];
        }
    }
    return differences;
}

struct OppositeCase {
    const char* name;
    RenderView one;
    RenderView other;
};

// Each case renders one clump from two opposite sides and compares the outlines, not the colours.
class OppositeViews : public testing::TestWithParam<OppositeCase> {};

TEST_P(OppositeViews, ShowMirroredOutlines) {
    std::vector<Vertex> corners = box(0, 0, 0, 2, 0.5f, 0.5f);
    // The two added parts make the outline lopsided. A symmetric outline would equal its own
    // mirror image, and the test would pass even if both views looked from the same side.
    for (const auto& part :
         {box(-0.75f, 1, 0.5f, 0.5f, 1.5f, 0.5f), box(0.6f, -0.6f, -0.8f, 0.3f, 0.7f, 1.2f)}) {
        corners.insert(corners.end(), part.begin(), part.end());
    }
    const RwClumpSection clump = singleGeometryClump(triangleGeometry(corners, kWhite));
    const std::vector<bool> seen = coverage(picture(clump, GetParam().one));
    const std::vector<bool> opposite = coverage(picture(clump, GetParam().other));
    // Two blank pictures would also mirror each other, so more than a tenth of the pixels must be
    // covered.
    ASSERT_GT(count(seen), size_t{kSize} * kSize / 10);
    // The outline compared with its own mirror image must differ in more than kSize pixels; this
    // keeps the model above from being made symmetric unnoticed.
    EXPECT_GT(differencesInside(seen, mirrored(seen, kSize), kSize), size_t{kSize})
        << "the model is not symmetric";
    // Away from the edges not one pixel may differ; the mirroring undoes the swap of left and
    // right between the two sides.
    EXPECT_EQ(differencesInside(seen, mirrored(opposite, kSize), kSize), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Views, OppositeViews,
    testing::Values(OppositeCase{"FrontAndBack", RenderView::kFront, RenderView::kBack},
                    OppositeCase{"LeftAndRight", RenderView::kLeft, RenderView::kRight}),
    CaseName());

TEST(Atomics, LieWhereTheirFramesPlaceThem) {
    // Frame 2 lies 6 along x from frame 1, which lies 6 along x from the origin.
    const RwClumpSection clump =
        clumpOf({translatedFrame(0, 0, 0), translatedFrame(6, 0, 0), translatedFrame(6, 0, 0, 1)},
                {triangleGeometry(squareFacingZ(0, 0, 0, 1), kRed)}, {{0, 0}, {2, 0}});
    const RgbaImage image = picture(clump);
    const Projection project(clump, RenderView::kFront, kSize);
    EXPECT_TRUE(near(project.at(image, {0, 0, 0}), kRed));
    EXPECT_TRUE(near(project.at(image, {12, 0, 0}), kRed));
    // Both atomics use the same geometry, on frames 0 and 2. If frame 2's own translation were
    // taken without its parent's, the second square would lie at 6 instead of 6 + 6 = 12, and the
    // background would be missing here.
    EXPECT_TRUE(near(project.at(image, {6, 0, 0}), RenderOptions{}.background))
        << "nothing lies at the second frame's parent";
}

TEST(Bones, AreDrawnOverTheModel) {
    // A bone from (0, -1.5) to (0, 1.5) behind a square that hides it.
    const RwClumpSection clump = clumpOf(
        {translatedFrame(0, -1.5f, 0), translatedFrame(0, 3, 0, 0), translatedFrame(0, 0, 0)},
        {triangleGeometry(squareFacingZ(0, 0, 0.5f, 4), kWhite)}, {{2, 0}});
    // The same clump is rendered without and with bones, so that each point below can be compared
    // between the two pictures.
    RenderOptions options = optionsFor();
    const RgbaImage plain = renderer().render(clump, options);
    options.bones = true;
    const RgbaImage boned = renderer().render(clump, options);
    const Projection project(clump, RenderView::kFront, kSize, true);
    // The middle and both ends of the bone, at z = 0; the second frame's end is at -1.5 + 3 = 1.5.
    // The square lies in front of them at z = 0.5.
    for (const Vector3& onBone : {Vector3{0, 0, 0}, Vector3{0, 1.5, 0}, Vector3{0, -1.5, 0}}) {
        const ColorRGBA c = project.at(boned, onBone);
        // Only the order of the channels is tested, which leaves the exact shade free. White has
        // equal channels and fails.
        EXPECT_TRUE(c.red > c.green && c.green > c.blue) << "orange: " << describe(c);
        // Without bones the same point shows the white square, which proves that the bone is
        // really hidden there.
        EXPECT_TRUE(near(project.at(plain, onBone), kWhite));
    }
    // The square reaches 2 to each side, so this point is on its surface, 1.2 to the right of the
    // bone.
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
            // Without wires, surface and background are both bright, so a dark pixel in the other
            // picture can only come from a wire.
            EXPECT_GE(plain.at(x, y).red, 128);
            if (wired.at(x, y).red >= 128) {
                continue;
            }
            ++dark;
            // Starts above any real distance, so the first edge replaces it.
            double nearest = HUGE_VAL;
            for (const auto& [from, to] : edges) {
                // Distances are taken from the pixel's centre, half a pixel in from its corner.
                nearest = std::fmin(nearest, segmentDistance(x + 0.5, y + 0.5, from, to));
            }
            EXPECT_LT(nearest, 1.5) << "pixel " << x << "," << y << " is on no edge";
        }
    }
    // The loop checks nothing when no wire is drawn, so a minimum of dark pixels is asked for. A
    // square 30 pixels wide has a diagonal of about 42, and more than 42 dark pixels are then
    // needed.
    EXPECT_GT(dark, static_cast<size_t>(std::hypot(c.x - a.x, c.y - a.y)))
        << "at least the diagonal";
}

TEST(DenseMeshes, LoseNoSampleToTheTrianglesLeftOut) {
    // A square of 150 x 150 cells, each far smaller than a pixel: most of its triangles cover
    // no sample and are not drawn, but every sample lies in one of those that are.
    constexpr uint32_t cells = 150;
    std::vector<Vertex> corners;
    // The cells tile the square from -1 to 1 without gaps: the first centre lies half a step from
    // the edge. In a picture of 48 pixels a cell is at most 48 / 150 = 0.32 pixels wide.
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
    // Pixel rows count downwards, so the corner with the smallest x and the largest y gives the
    // lowest pixel coordinates.
    const Vector3 low = project({-1, 1, 0});
    const Vector3 high = project({1, -1, 0});
    size_t checked = 0;
    // Two pixels are left out along each side, since the square's outline covers its pixels only
    // partly.
    for (uint32_t y = static_cast<uint32_t>(low.y) + 2; y + 2 < high.y; ++y) {
        for (uint32_t x = static_cast<uint32_t>(low.x) + 2; x + 2 < high.x; ++x) {
            ASSERT_TRUE(near(image.at(x, y), kRed))
                << x << "," << y << ": " << describe(image.at(x, y));
            ++checked;
        }
    }
    // Guards against a loop that runs over little or nothing; a square block of pixels needs 29 x
    // 29 = 841 to pass.
    EXPECT_GE(checked, 800u);
}

// ---- Damaged clumps -----------------------------------------------------------------------

TEST(DamagedClumps, GiveAPictureOfWhatIsSound) {
    const std::vector<Vertex> sound = squareFacingZ(0, 0, 0, 2);
    std::vector<Vertex> damaged = sound;
    // One more triangle with a NaN corner. Its two sound corners lie far outside the square, so
    // the camera would draw back if they counted.
    damaged.insert(damaged.end(), {{5, 5, 5}, {kNaN, 0, 0}, {-5, 5, 5}});
    const RgbaImage expected = picture(singleGeometryClump(triangleGeometry(sound, kRed)));
    // The bytes can be compared exactly, because the sound triangles and the camera should be the
    // same in both pictures.
    EXPECT_EQ(picture(singleGeometryClump(triangleGeometry(damaged, kRed))).pixels, expected.pixels)
        << "a NaN corner neither draws its triangle nor moves the camera";

    RwClumpSection noFrames = singleGeometryClump(triangleGeometry(sound, kRed));
    // The atomic still names frame 0, which is gone now. The picture stays the same because that
    // frame was a default one.
    noFrames.frameList.frames.allocate(0, nullptr);
    EXPECT_EQ(picture(noFrames).pixels, expected.pixels) << "without frames, at the origin";

    // Copied from the clump without frames, so now neither index of the atomic leads anywhere, and
    // only background may remain.
    RwClumpSection noGeometry = noFrames;
    noGeometry.geometryList.allocate(0, nullptr);
    EXPECT_EQ(count(coverage(picture(noGeometry))), 0u);
    // A clump with nothing in it gives the camera no extent to frame, yet a picture must still
    // come back.
    RenderOptions options = optionsFor(RenderView::kIso);
    options.bones = true;
    EXPECT_EQ(count(coverage(renderer().render(RwClumpSection{}, options))), 0u)
        << "an empty clump, bones and all";
}

}  // namespace

// What a picture is made of, before anything is drawn: where frames lie, which triangles are
// drawn in which colours, what the camera frames, and how damaged clumps are dealt with.
#include "render/clump_scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <tuple>

#include "fixtures/picture_clumps.h"
#include "render/frame_hierarchy.h"
#include "render/material_colour.h"
#include "tests/support/test_support.h"

namespace {

using fixture::clumpOf;
using fixture::singleGeometryClump;
using fixture::translatedFrame;
using fixture::triangleGeometry;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

const std::vector<Vertex> kTriangle = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};

void expectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-9);
    EXPECT_NEAR(actual.y, expected.y, 1e-9);
    EXPECT_NEAR(actual.z, expected.z, 1e-9);
}

// ---- Where frames lie ---------------------------------------------------------------------

RwFrameListSection frameList(const std::vector<NodeData>& frames) {
    return clumpOf(frames, {}, {}).frameList;
}

TEST(FrameHierarchy, PlacesEachFrameAfterItsParents) {
    // A quarter turn about y: right goes to -z, at goes to +x.
    NodeData turned = translatedFrame(0, 2, 0, 0);
    // Row 0 of the matrix is right and row 2 is at. Row 1 keeps what translatedFrame put there,
    // since a turn about y leaves up alone.
    turned.matrix[0][0] = 0, turned.matrix[0][2] = -1;
    turned.matrix[2][0] = 1, turned.matrix[2][2] = 0;
    const FrameHierarchy frames(
        frameList({translatedFrame(10, 0, 0), turned, translatedFrame(3, 0, 0, 1)}));
    ASSERT_EQ(frames.count(), 3u);
    expectNear(frames.world(0).position, {10, 0, 0});
    expectNear(frames.world(1).position, {10, 2, 0});
    // 3 along the turned frame's right, which points down -z.
    expectNear(frames.world(2).position, {10, 2, -3});
    // apply takes a point from the frame's own space to the world: the turn inherited from frame 1
    // sends (0, 0, 1) to (1, 0, 0), and adding the position (10, 2, -3) gives (11, 2, -3).
    expectNear(frames.world(2).apply({0, 0, 1}), {11, 2, -3});
    EXPECT_EQ(frames.parent(2), 1);
}

struct ParentCase {
    const char* name;
    int32_t parent;
};

class FrameParent : public testing::TestWithParam<ParentCase> {};

// A parent counts only if it comes earlier in the list. In the row ALaterFrame, frame 1 names
// frame 2 while frame 2 names frame 1, a loop that this rule breaks by making frame 1 a root.
TEST_P(FrameParent, ThatIsNoEarlierFrameMakesARoot) {
    const FrameHierarchy frames(
        frameList({translatedFrame(5, 0, 0), translatedFrame(0, 1, 0, GetParam().parent),
                   translatedFrame(0, 0, 1, 1)}));
    EXPECT_EQ(frames.parent(1), -1);
    expectNear(frames.world(1).position, {0, 1, 0});
    // Its children still follow it.
    expectNear(frames.world(2).position, {0, 1, 1});
}

// Of frame 1 of three.
INSTANTIATE_TEST_SUITE_P(Parents, FrameParent,
                         testing::Values(ParentCase{"BelowMinusOne", -2}, ParentCase{"Itself", 1},
                                         ParentCase{"ALaterFrame", 2},
                                         ParentCase{"PastTheFrames", 7},
                                         ParentCase{"TheLargest", INT32_MAX}),
                         CaseName());

// ---- What is drawn ------------------------------------------------------------------------

// The triangles drawn, by the geometry's vertices they were made from.
std::vector<uint32_t> drawnIndices(const ClumpScene& scene) {
    // The indices of a mesh count its own vertices, which may be copies of the geometry's. sources
    // leads from each back to the geometry vertex, so the expectations hold however the vertices
    // were copied.
    std::vector<uint32_t> all;
    for (const SceneMesh& mesh : scene.meshes) {
        for (uint32_t index : mesh.indices) {
            all.push_back(mesh.sources.at(index));
        }
    }
    return all;
}

TEST(ClumpScene, DrawsTheBinMeshAndWithoutItTheTriangles) {
    RwGeometrySection geometry = triangleGeometry(
        {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 1, 0}, {1, 2, 0}}, {255, 0, 0, 255});
    // The bin mesh as strips: two triangles, a joint that repeats an index, and one more.
    geometry.binMesh.strips = true;
    geometry.binMesh.at(0).allocate(7, nullptr);
    // Seven indices give five runs of three: 0 1 2, 1 2 2, 2 2 3, 2 3 4 and 3 4 5. The second and
    // third repeat index 2 and cover no area, so they are left out; the others keep the order of
    // the strip.
    const unsigned strip[] = {0, 1, 2, 2, 3, 4, 5};
    for (uint32_t i = 0; i < 7; ++i) {
        geometry.binMesh.at(0).at(i) = strip[i];
    }
    EXPECT_EQ(drawnIndices(ClumpScene(singleGeometryClump(geometry), false)),
              (std::vector<uint32_t>{0, 1, 2, 2, 3, 4, 3, 4, 5}));

    // With no splits left in the bin mesh, the scene falls back on the triangle list, which holds
    // 0 1 2 and 3 4 5.
    geometry.binMesh.allocate(0, nullptr);
    // Triangle list entries are (second, first, material, third).
    EXPECT_EQ(drawnIndices(ClumpScene(singleGeometryClump(geometry), false)),
              (std::vector<uint32_t>{0, 1, 2, 3, 4, 5}));
}

TEST(ClumpScene, ColoursEachSlotByItsMaterial) {
    RwGeometrySection geometry = triangleGeometry(kTriangle, {255, 0, 0, 255});
    geometry.materialList.allocate(2, nullptr);
    geometry.materialList.at(0).colour = {255, 0, 0, 255};
    geometry.materialList.at(1).colour = {0, 0, 255, 255};
    // Slot 2 shares slot 0's material; slot 3 names a later slot, which it may not.
    const int instances[] = {-1, -1, 0, 3};
    // A slot with -1 takes the next material of the list, so slots 0 and 1 get materials 0 and 1.
    // Other values refer back to an earlier slot; slot 3 holds its own number, so it ends up
    // without a material.
    geometry.materialList.instances.allocate(4, instances);
    geometry.binMesh.allocate(6, nullptr);
    // Six splits on four slots: 4 and 5 are past the end of the slots and get no material, like
    // slot 3. The splits draw the same three vertices, so only a change of material can force a
    // vertex to be copied.
    for (uint32_t s = 0; s < 6; ++s) {
        geometry.binMesh.at(s).materialIndex = s;
        geometry.binMesh.at(s).allocate(3, nullptr);
        for (uint32_t i = 0; i < 3; ++i) {
            geometry.binMesh.at(s).at(i) = i;
        }
    }
    const ClumpScene scene(singleGeometryClump(geometry), false);
    const SceneMesh& mesh = scene.meshes.at(0);
    ASSERT_EQ(mesh.indices.size(), 18u);
    std::vector<std::string> colours;
    for (size_t t = 0; t < 6; ++t) {
        const ColorRGBA& c = mesh.colours.at(mesh.indices[3 * t]);
        colours.push_back(std::to_string(c.red) + "," + std::to_string(c.green) + "," +
                          std::to_string(c.blue));
    }
    const std::string none = "184,184,184";  // kNoMaterialColour
    EXPECT_EQ(colours,
              (std::vector<std::string>{"255,0,0", "0,0,255", "255,0,0", none, none, none}));
    // A vertex is copied again only when the material it is drawn in changes: material 0, 1,
    // 0 again, then none for the last three slots.
    EXPECT_EQ(mesh.positions.size(), 12u);
}

struct DamageCase {
    std::string name;
    void (*damage)(RwClumpSection& clump);
    std::vector<uint32_t> drawn;  // the indices still drawn
};

class DamagedClump : public testing::TestWithParam<DamageCase> {};

// The sound clump has two triangles that share no vertices, 0 1 2 and 3 4 5, so harm to one can be
// told from the loss of the whole geometry: a NaN in vertex 4 must still leave 0 1 2.
TEST_P(DamagedClump, DrawsWhatIsSound) {
    RwClumpSection clump = clumpOf(
        {translatedFrame(0, 0, 0)},
        {triangleGeometry({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {5, 5, 5}, {6, 5, 5}, {5, 6, 5}},
                          {255, 255, 255, 255})},
        {{0, 0}});
    GetParam().damage(clump);
    const ClumpScene scene(clump, true);
    EXPECT_EQ(drawnIndices(scene), GetParam().drawn);
    // A camera is placed from the bounds, so they must have a finite centre and a size above zero
    // even in the rows that draw nothing.
    EXPECT_TRUE(scene.bounds.centre.isFinite());
    EXPECT_TRUE(std::isfinite(scene.bounds.radius));
    EXPECT_GT(scene.bounds.radius, 0.0);
}

// Returns a reference so that the damage is done to the clump itself and not to a copy. The clump
// must still have its first geometry.
RwGeometrySection& geometryOf(RwClumpSection& clump) {
    return clump.geometryList.at(0);
}

// A corner with a bad position or index takes only its own triangle with it, while a frame that is
// not finite takes the whole atomic. With six vertices, index 6 is the first past the end, as
// geometry index 1 is in a list of one.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedClump,
    testing::Values(
        DamageCase{"Sound", [](RwClumpSection&) {}, {0, 1, 2, 3, 4, 5}},
        DamageCase{"NaNPosition",
                   [](RwClumpSection& c) { geometryOf(c).positions.at(4).y = kNaN; },
                   {0, 1, 2}},
        DamageCase{"InfinitePosition",
                   [](RwClumpSection& c) { geometryOf(c).positions.at(0).x = -kInfinity; },
                   {3, 4, 5}},
        DamageCase{"IndexPastTheVertices",
                   [](RwClumpSection& c) { geometryOf(c).binMesh.at(0).at(1) = 6; },
                   {3, 4, 5}},
        DamageCase{"IndicesNotInThrees",
                   [](RwClumpSection& c) {
                       RsMaterialSplit<unsigned int>& split = geometryOf(c).binMesh.at(0);
                       // Five indices make one triangle; 3 and 4 are left over and draw nothing.
                       split.allocate(5, nullptr);
                       for (uint32_t i = 0; i < 5; ++i) {
                           split.at(i) = i;
                       }
                   },
                   {0, 1, 2}},
        DamageCase{"NoPositions",
                   [](RwClumpSection& c) { geometryOf(c).positions.allocate(0, nullptr); },
                   {}},
        DamageCase{
            "NoGeometry", [](RwClumpSection& c) { c.geometryList.allocate(0, nullptr); }, {}},
        DamageCase{"GeometryIndexPastTheList",
                   [](RwClumpSection& c) { c.atomics.at(0).geometryIndex() = 1; },
                   {}},
        // Without frames the geometry lies where its positions say.
        DamageCase{"NoFrames",
                   [](RwClumpSection& c) { c.frameList.frames.allocate(0, nullptr); },
                   {0, 1, 2, 3, 4, 5}},
        DamageCase{"FrameNotFinite",
                   [](RwClumpSection& c) { c.frameList.frames.at(0).matrix[1][1] = kNaN; },
                   {}},
        DamageCase{"NoAtomics", [](RwClumpSection& c) { c.atomics.allocate(0, nullptr); }, {}}),
    CaseName());

struct VertexPartsCase {
    const char* name;
    uint32_t normals;
    bool finite;
    uint32_t prelit;
    bool expectNormals;
    uint8_t expectRed;  // of a vertex: white material, times a prelit red of 40
};

class SceneVertexParts : public testing::TestWithParam<VertexPartsCase> {};

// It is all or nothing: with two normals for three vertices the mesh gets none rather than two,
// and with two prelit colours the red of vertex 0 stays 255 although that vertex has an entry of
// 40.
TEST_P(SceneVertexParts, AreNormalsAndPrelitColoursOnlyWhenEveryVertexHasOne) {
    const VertexPartsCase& row = GetParam();
    RwGeometrySection geometry = triangleGeometry(kTriangle, {255, 255, 255, 255});
    geometry.normals.allocate(row.normals, nullptr);
    for (uint32_t i = 0; i < row.normals; ++i) {
        geometry.normals.at(i) = Vertex{0, 0, row.finite ? 1.0f : kNaN};
    }
    geometry.prelitColours.allocate(row.prelit, nullptr);
    for (uint32_t i = 0; i < row.prelit; ++i) {
        geometry.prelitColours.at(i) = ColorRGBA{40, 255, 255, 255};
    }
    // The mesh is copied out, because the scene that holds it is gone at the end of this
    // statement.
    const SceneMesh mesh = ClumpScene(singleGeometryClump(geometry), false).meshes.at(0);
    EXPECT_EQ(mesh.normals.size(), row.expectNormals ? 3u : 0u);
    EXPECT_EQ(mesh.colours.at(0).red, row.expectRed);
}

INSTANTIATE_TEST_SUITE_P(Geometries, SceneVertexParts,
                         testing::Values(VertexPartsCase{"All", 3, true, 3, true, 40},
                                         VertexPartsCase{"TooFew", 2, true, 2, false, 255},
                                         VertexPartsCase{"NotFinite", 3, false, 0, false, 255}),
                         CaseName());

// ---- What the camera frames ---------------------------------------------------------------

TEST(ClumpScene, BoundsHoldEveryDrawnPointInTheWorld) {
    // The second atomic's frame lies 10 along x from its parent, which lies 10 along y.
    RwClumpSection clump =
        clumpOf({translatedFrame(0, 10, 0), translatedFrame(10, 0, 0, 0)},
                {triangleGeometry(kTriangle, {255, 255, 255, 255})}, {{0, 0}, {1, 0}});
    const BoundingSphere bounds = ClumpScene(clump, false).bounds;
    for (const Vector3& p : {Vector3{0, 10, 0}, Vector3{1, 10, 0}, Vector3{0, 11, 0},
                             Vector3{10, 10, 0}, Vector3{11, 10, 0}, Vector3{10, 11, 0}}) {
        EXPECT_LE(length(p - bounds.centre), bounds.radius + 1e-9);
    }
    // Not much larger than the points' own extent: half the diagonal from (0, 10) to (11, 11).
    EXPECT_LT(bounds.radius, 1.05 * std::sqrt(11.0 * 11.0 + 1.0) / 2.0);
}

TEST(ClumpScene, BoundsLeaveOutWhatIsNotDrawnUnlessNothingIs) {
    // A triangle, and one that is not drawn for its NaN corner.
    RwGeometrySection geometry = triangleGeometry(
        {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 1e6f, 0}, {kNaN, 0, 0}, {0, 0, 1e6f}},
        {255, 255, 255, 255});
    // A frame far away carries nothing.
    RwClumpSection clump =
        clumpOf({translatedFrame(0, 0, 0), translatedFrame(0, 0, 100)}, {geometry}, {{0, 0}});
    // Vertices 3 and 5 are finite but belong to the NaN triangle, so their offsets of a million
    // must not count. The remaining triangle fits in a radius of about 0.71, half its longest
    // side.
    const BoundingSphere withoutBones = ClumpScene(clump, false).bounds;
    EXPECT_LT(withoutBones.radius, 1.0) << "neither the NaN triangle nor the empty frame";
    const BoundingSphere withBones = ClumpScene(clump, true).bounds;
    EXPECT_GT(withBones.radius, 49.0) << "the frames are drawn, and framed";

    // With nothing to draw, the frames set the bounds even though the bones are not asked for: the
    // centre is halfway between them, and the radius is half their distance.
    clump.atomics.allocate(0, nullptr);
    const BoundingSphere framesOnly = ClumpScene(clump, false).bounds;
    expectNear(framesOnly.centre, {0, 0, 50});
    EXPECT_NEAR(framesOnly.radius, 50.0, 1e-9);

    // Without frames either, the bounds fall back to a sphere of radius 1 about the origin, so the
    // radius does not become zero.
    clump.frameList.frames.allocate(0, nullptr);
    const BoundingSphere nothing = ClumpScene(clump, false).bounds;
    expectNear(nothing.centre, {0, 0, 0});
    EXPECT_EQ(nothing.radius, 1.0);
}

TEST(ClumpScene, RefusesAtomicsThatWouldKeepItBusyForHours) {
    // 333,333 triangles of their own vertices: 1,333,332 vertices and triangles an atomic.
    const RwGeometrySection large =
        triangleGeometry(std::vector<Vertex>(999999, Vertex{}), {255, 255, 255, 255});
    // 49 atomics come to 65,333,268, which the message rounds up to 66 million. 48 would come to
    // 63,999,936, just within the limit, so 49 is the smallest number refused.
    RwClumpSection clump = clumpOf({translatedFrame(0, 0, 0)}, {large},
                                   std::vector<std::pair<uint32_t, uint32_t>>(49, {0, 0}));
    EXPECT_THROWS_MESSAGE(ClumpScene(clump, false),
                          "the atomics of this clump draw 66 million vertices and triangles, "
                          "more than the 64 million a picture takes");
    // Two atomics come to 2,666,664, far below the limit: what counts is the sum over the atomics,
    // not the size of one geometry.
    clump.atomics.allocate(2, nullptr);
    EXPECT_NO_THROW(ClumpScene(clump, false)) << "a geometry may be large, and drawn twice";
}

// ---- Colours ------------------------------------------------------------------------------

RenderColour colourOfTexture(const std::string& name) {
    RwMaterialSection material;
    material.texture.emplace(name.c_str());
    return materialColour(&material);
}

bool same(const RenderColour& a, const RenderColour& b) {
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

TEST(MaterialColour, IsTheMaterialsOwnWithoutATexture) {
    RwMaterialSection material;
    // 51 / 255 is 0.2, and a float division rounds it to the very value of 0.2f, so the exact
    // comparison in same() holds. The alpha of 7 has no place in the result.
    material.colour = {255, 51, 0, 7};
    EXPECT_TRUE(same(materialColour(&material), {1.0f, 0.2f, 0.0f}));
    EXPECT_TRUE(same(materialColour(nullptr), kNoMaterialColour));
}

TEST(MaterialColour, TexturesGetMutedColoursThatTheirNamesKeep) {
    EXPECT_TRUE(same(colourOfTexture("body"), colourOfTexture("BODY")))
        << "texture look-ups ignore case";
    RwMaterialSection tinted;
    tinted.colour = {255, 0, 255, 255};
    tinted.texture.emplace("body");
    const RenderColour plain = colourOfTexture("body");
    // The tint multiplies the texture's colour channel by channel: 255 leaves red and blue as they
    // were, and 0 takes green away.
    EXPECT_TRUE(same(materialColour(&tinted), {plain.red, 0.0f, plain.blue}));

    std::set<std::tuple<float, float, float>> distinct;
    for (int i = 0; i < 100; ++i) {
        const RenderColour c = colourOfTexture("part" + std::to_string(i));
        distinct.emplace(c.red, c.green, c.blue);
        const float most = std::max({c.red, c.green, c.blue});
        const float least = std::min({c.red, c.green, c.blue});
        EXPECT_GE(least, 0.4f) << "light enough for the shading to show";
        // The gap between the strongest and the weakest channel, as a share of the strongest: 0.8
        // against 0.4 gives 0.5 and just passes.
        EXPECT_LE((most - least) / most, 0.5f) << "muted, not loud";
    }
    EXPECT_GE(distinct.size(), 30u) << "names spread over the palette";
}

}  // namespace

namespace {

// dffrender --z-up: what is +Z up in the clump is +Y up in the world, and +Y goes to -Z.
TEST(ClumpScene, ZUpTurnsTheWorldUpright) {
    // The atomic hangs on frame 1, at (0, 1, 2) in the clump. The turn takes (x, y, z) to (x, z,
    // -y), so it must end up at (0, 2, -1).
    RwClumpSection clump =
        clumpOf({translatedFrame(0, 0, 0), translatedFrame(0, 1, 2, 0)},
                {triangleGeometry(fixture::squareFacingZ(0, 0, 0, 1), ColorRGBA{})}, {{1, 0}});
    const ClumpScene scene(clump, true, true);
    ASSERT_EQ(scene.atomics.size(), 1u);
    const Vector3 placed = scene.atomics[0].world.position;
    EXPECT_EQ(placed.x, 0.0);
    EXPECT_EQ(placed.y, 2.0);
    EXPECT_EQ(placed.z, -1.0);
    EXPECT_EQ(scene.atomics[0].world.at.y, 1.0) << "the frame's +z axis points up";
    // Frame 0 has no parent and so no bone; the one bone runs to frame 1 and has to turn with the
    // atomics.
    ASSERT_EQ(scene.bones.size(), 1u);
    EXPECT_EQ(scene.bones[0].child.y, 2.0);
}

}  // namespace

// What glTF cannot hold as RenderWare stores it, written as near as it gets: every vertex
// where RenderWare puts it, whatever the frames' matrices do, and every clump that reads
// an asset, on clumps made at random and on small ones built here.
#include "tests/gltf/gltf_placement.h"

#include <gtest/gtest.h>
#include <tiny_gltf.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "fixtures/picture_clumps.h"
#include "fixtures/random_clumps.h"
#include "gltf/clump_gltf.h"
#include "rw/section_in_stream.h"
#include "stream/memory_in_stream.h"
#include "tests/rw/section_bytes.h"
#include "tests/support/test_support.h"

namespace {

using fixture::clumpOf;
using fixture::squareFacingZ;
using fixture::triangleGeometry;

// The asset of a clump as dff2gltf makes it, from its file's bytes.
struct Converted {
    explicit Converted(RwClumpSection& clump) : gltf(GltfOptions{}) {
        const Bytes bytes = written(clump);
        RsMemoryInStream file(std::vector<unsigned char>(bytes.begin(), bytes.end()));
        RwSectionInStream in(file);
        readClumpGltf(in, gltf);
    }
    const tinygltf::Model& model() const { return gltf.model(); }
    ClumpGltf gltf;
};

RwGeometrySection square() {
    RwGeometrySection geometry = triangleGeometry(squareFacingZ(0.5f, 0.25f, 0.1f, 1), {});
    geometry.normals.allocate(6, nullptr);
    for (uint32_t v = 0; v < 6; ++v) {
        geometry.normals.at(v) = {0.3f, -0.2f, 1};
    }
    return geometry;
}

NodeData frameOf(std::initializer_list<float> rows, int32_t parent) {
    NodeData frame;
    std::memcpy(frame.matrix, rows.begin(), sizeof frame.matrix);
    frame.parent = parent;
    return frame;
}

// Every index of the asset points at something in it, and every node says something.
void expectWhole(const tinygltf::Model& model) {
    const auto within = [](int index, size_t count) {
        return index >= 0 && static_cast<size_t>(index) < count;
    };
    for (const tinygltf::Node& node : model.nodes) {
        EXPECT_TRUE(node.mesh == -1 || within(node.mesh, model.meshes.size()));
        EXPECT_TRUE(node.skin == -1 || within(node.skin, model.skins.size()));
        EXPECT_FALSE(node.name.empty() && node.children.empty() && node.mesh < 0 &&
                     node.translation.empty() && node.rotation.empty() && node.scale.empty() &&
                     node.matrix.empty())
            << "an empty node is written as null";
        for (double value : node.translation) {
            EXPECT_TRUE(std::isfinite(value));
        }
        for (double value : node.scale) {
            EXPECT_TRUE(std::isfinite(value) && value != 0.0);
        }
    }
    for (const tinygltf::Skin& skin : model.skins) {
        ASSERT_FALSE(skin.joints.empty());
        std::vector<int> joints = skin.joints;
        std::sort(joints.begin(), joints.end());
        EXPECT_EQ(std::adjacent_find(joints.begin(), joints.end()), joints.end())
            << "a joint joins a skin once";
    }
}

// ---- Clumps made at random -----------------------------------------------------------------

// Positions and normals to the floats they are stored in; a bind pose to 1e-4 of its size,
// since an inverse bind matrix that makes up for a flattened joint is large, and a float.
TEST(Placement, EveryRandomClumpLandsWhereRenderWarePutsIt) {
    unsigned vertices = 0;
    unsigned joints = 0;
    for (uint32_t seed = 1; seed <= 400; ++seed) {
        RwClumpSection clump = fixture::randomClump(seed);
        Converted asset(clump);
        expectWhole(asset.model());
        const Placement placement = placementOf(clump, asset.model());
        EXPECT_LE(placement.position, 1e-5) << "seed " << seed << ": " << placement.worst;
        EXPECT_LE(placement.normal, 1e-6) << "seed " << seed;
        EXPECT_LE(placement.bindPose, 1e-4) << "seed " << seed;
        vertices += placement.vertices;
        joints += placement.joints;
    }
    EXPECT_GT(vertices, 9000u) << "the comparison compares";
    EXPECT_GT(joints, 200u);
}

// ---- Frames --------------------------------------------------------------------------------

TEST(Placement, AShearIsBakedIntoTheMeshesOnTheFrameAndBelowIt) {
    // Frame 1 shears x into y; frame 2 below it is a plain turn; frame 3 is a plain root.
    RwClumpSection clump = clumpOf({NodeData{}, frameOf({1, 0.5f, 0, 0, 1, 0, 0, 0, 2, 1, 2, 3}, 0),
                                    frameOf({0, 1, 0, -1, 0, 0, 0, 0, 1, 0, 1, 0}, 1), NodeData{}},
                                   {square()}, {{1, 0}, {2, 0}, {3, 0}, {1, 0}});
    Converted asset(clump);
    const tinygltf::Model& model = asset.model();
    const Placement placement = placementOf(clump, model);
    EXPECT_LE(placement.position, 1e-6) << placement.worst;
    EXPECT_LE(placement.normal, 1e-7);
    EXPECT_EQ(placement.vertices, 24u);
    // One mesh per residual: the frame's, its child's, and the plain one as stored.
    EXPECT_EQ(model.meshes.size(), 3u);
    EXPECT_EQ(model.nodes[3].mesh, 0) << "the mesh as stored serves the frame without residual";
    EXPECT_EQ(model.nodes.at(model.nodes[1].children.back()).mesh, model.nodes[1].mesh)
        << "two atomics on one frame share its mesh";
    ASSERT_EQ(model.nodes[1].scale.size(), 3u);
    EXPECT_EQ(asset.gltf.warnings(),
              std::vector<std::string>{
                  "warning: 1 frame's matrix shears or flattens its axes (the first: frame 1); "
                  "each node holds the nearest rotation and scale, and the meshes on it and "
                  "below it the rest"});
}

TEST(Placement, AFlattenedOrUnfiniteFrameStillGivesAWholeAsset) {
    RwClumpSection clump = clumpOf({NodeData{}, frameOf({1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1}, 0),
                                    frameOf({1, 0, 0, 0, NAN, 0, 0, 0, 1, 4, 0, 0}, 0)},
                                   {square()}, {{1, 0}, {2, 0}});
    Converted asset(clump);
    expectWhole(asset.model());
    const Placement placement = placementOf(clump, asset.model());
    EXPECT_EQ(placement.vertices, 6u) << "the vertices of the frame that is not finite go "
                                         "nowhere in RenderWare";
    EXPECT_LE(placement.position, 1e-6);
    const tinygltf::Primitive& flat = asset.model().meshes.at(1).primitives.at(0);
    const tinygltf::Accessor& bounds = asset.model().accessors.at(flat.attributes.at("POSITION"));
    EXPECT_EQ(bounds.minValues[2], 0.0) << "flattened into z = 0";
    EXPECT_EQ(bounds.maxValues[2], 0.0);
    EXPECT_EQ(asset.gltf.warnings(),
              (std::vector<std::string>{
                  "warning: 1 frame's matrix is not finite (the first: frame 2); each node "
                  "stands in its parent's place",
                  "warning: 1 frame's matrix shears or flattens its axes (the first: frame 1); "
                  "each node holds the nearest rotation and scale, and the meshes on it and "
                  "below it the rest"}));
}

// ---- Skins ---------------------------------------------------------------------------------

// A square skinned to frames 1 and 2 of a hierarchy on frame 0, frame 1 sheared.
RwClumpSection skinnedSquare(bool hierarchy) {
    RwGeometrySection geometry = square();
    RwSkinSection& skin = geometry.skin.emplace();
    skin.boneIndices.allocate(6, nullptr);
    skin.boneWeights.allocate(6, nullptr);
    for (uint32_t v = 0; v < 6; ++v) {
        skin.boneIndices.at(v) = {{static_cast<unsigned char>(v % 3), 1, 0, 0}};
        skin.boneWeights.at(v) = {{0.5f, 0.5f, 0, 0}};
    }
    // Bone 2 is padding, past the hierarchy's 2 entries.
    skin.inverseBoneMatrices.allocate(3, nullptr);
    for (uint32_t b = 0; b < 3; ++b) {
        float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -1, 0, static_cast<float>(b), 1};
        std::memcpy(skin.inverseBoneMatrices.at(b).values, m, sizeof m);
    }
    skin.inverseBoneMatrices.at(1).values[13] = NAN;
    skin.complete();
    RwClumpSection clump = clumpOf({NodeData{}, frameOf({2, 0, 0, 0.7f, 1, 0, 0, 0, 1, 0, 1, 0}, 0),
                                    fixture::translatedFrame(0, 0, 1, 1)},
                                   {geometry}, {{2, 0}});
    const StaticVector<unsigned int, 3> entries[] = {{{11, 0, 0}}, {{12, 1, 0}}};
    for (uint32_t f = 1; f < 3; ++f) {
        DataArray<StaticVector<unsigned int, 3>> list;
        if (f == 1 && hierarchy) {
            list.allocate(2, entries);
        }
        clump.frameList.at(f).animation.emplace(static_cast<int32_t>(10 + f), list);
    }
    return clump;
}

TEST(Placement, JointsThatCannotHoldTheirFramesKeepTheBindPoseExact) {
    RwClumpSection clump = skinnedSquare(true);
    Converted asset(clump);
    expectWhole(asset.model());
    const Placement placement = placementOf(clump, asset.model());
    EXPECT_EQ(placement.joints, 1u) << "bone 1's matrix is not finite, bone 2 is no frame";
    EXPECT_LE(placement.bindPose, 1e-6);
    const tinygltf::Skin& skin = asset.model().skins.at(0);
    ASSERT_EQ(skin.joints.size(), 3u);
    EXPECT_EQ(asset.model().nodes.at(skin.joints[2]).name, "bone 2");
    EXPECT_EQ(asset.gltf.warnings(),
              (std::vector<std::string>{
                  "warning: 1 frame's matrix shears or flattens its axes (the first: frame 1); "
                  "each node holds the nearest rotation and scale, and the meshes on it and "
                  "below it the rest",
                  "warning: geometry 0: its skin has 3 bones, but the bone hierarchy only 2 "
                  "entries; bone 2 is padding, a joint of its own",
                  "warning: geometry 0: 1 inverse bone matrix is not finite (the first: bone "
                  "1); made from the joints' nodes"}));
}

TEST(Placement, ASkinWithoutAHierarchyIsWrittenUnskinned) {
    RwClumpSection clump = skinnedSquare(false);
    Converted asset(clump);
    const tinygltf::Model& model = asset.model();
    EXPECT_TRUE(model.skins.empty());
    EXPECT_EQ(model.nodes.at(2).mesh, 0) << "on its atomic's frame";
    EXPECT_EQ(model.meshes.at(0).primitives.at(0).attributes.count("JOINTS_0"), 0u);
    EXPECT_LE(placementOf(clump, model).position, 1e-6);
    EXPECT_EQ(asset.gltf.warnings().back(),
              "warning: geometry 0: its skin has 3 bones, but no frame carries a bone "
              "hierarchy; written unskinned");
}

// ---- Vertices ------------------------------------------------------------------------------

TEST(Placement, APositionThatIsNotFiniteIsZeroAndItsTrianglesGo) {
    RwGeometrySection geometry = square();
    geometry.positions.at(4).y = INFINITY;
    geometry.uvMap1.allocate(6, nullptr);
    geometry.uvMap1.at(5) = {NAN, 0};
    RwClumpSection clump = fixture::singleGeometryClump(geometry);
    Converted asset(clump);
    const tinygltf::Primitive& primitive = asset.model().meshes.at(0).primitives.at(0);
    EXPECT_EQ(asset.model().accessors.at(primitive.indices).count, 3u) << "one triangle left";
    const tinygltf::Accessor& bounds =
        asset.model().accessors.at(primitive.attributes.at("POSITION"));
    EXPECT_EQ(bounds.maxValues[1], 0.75);
    EXPECT_EQ(asset.gltf.warnings(),
              (std::vector<std::string>{
                  "warning: geometry 0: 1 position is not finite (the first: vertex 4); written "
                  "as 0, and the triangles that name them left out",
                  "warning: geometry 0: 1 texture coordinate is not finite (the first: vertex "
                  "5); written as 0"}));
}

}  // namespace

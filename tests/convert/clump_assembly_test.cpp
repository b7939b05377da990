// A model read from a fixture file, turned into its clump.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "fixtures/model_file_builder.h"
#include "mdl/qvr_model.h"
#include "mdl/qvr_model_list.h"
#include "rw/clump_section.h"
#include "tests/convert/model_conversion.h"
#include "tests/support/test_support.h"

namespace {

using fixture::Bone;
using fixture::Material;
using fixture::Model;
using fixture::node;

// Reads the first model of the list. The stream and the list end with this function while the
// model lives on, so the model must not refer to either.
std::shared_ptr<QvrModel> readOnlyModel(const Bytes& bytes) {
    RsMemoryInStream file(bytes);
    QvrModelList list(file);
    std::shared_ptr<QvrModel> model = list.nextModel();
    EXPECT_NE(model, nullptr);
    return model;
}

// Takes the long way through the file format: the fixture is written to bytes, read back, and only
// then converted. The read model ends on return, so the clump must own all it was given.
std::unique_ptr<RwClumpSection> clumpOf(const Model& model) {
    auto read = readOnlyModel(fixture::buildModelFile(model).bytes);
    return std::make_unique<RwClumpSection>(read->getNodes(), read->getMeshes(),
                                            read->getAtomicPairs());
}

// The bytes a content writes, checked against the size it reports.
Bytes written(RwContent& content) {
    MemoryOutStream out;
    content.write(out);
    EXPECT_EQ(out.bytes().size(), static_cast<size_t>(content.getSize()));
    return out.bytes();
}

// The range must lie inside bytes, since iterator arithmetic checks nothing: from + count may be
// at most the size.
Bytes slice(const Bytes& bytes, size_t from, size_t count) {
    return Bytes(bytes.begin() + from, bytes.begin() + from + count);
}

// The node is an index in depth-first order, a parent before its children and siblings in turn. A
// value of -1 means that the mesh names no node.
fixture::Mesh meshOn(int32_t node, uint32_t format = fixture::format::kUv1) {
    fixture::Mesh mesh = fixture::triangleMesh(format);
    mesh.node = node;
    return mesh;
}

TEST(ClumpAssembly, FramesGeometriesAndAtomicsFollowTheModel) {
    Model model;
    model.nodes = {node("root", {node("arm", {}), node("leg", {})})};
    model.nodes[0].children[1].matrix = fixture::translationMatrix(1, 2, 3);
    model.meshes = {meshOn(2), meshOn(1, fixture::format::kUv2)};
    auto clump = clumpOf(model);

    ASSERT_EQ(clump->frameList.getCount(), 3u);
    ASSERT_EQ(clump->frameList.frames.getCount(), 3u);
    const int32_t parents[] = {-1, 0, 0};
    for (uint32_t i = 0; i < 3; ++i) {
        const NodeData& frame = clump->frameList.frames.at(i);
        EXPECT_EQ(frame.parent, parents[i]) << i;
        EXPECT_EQ(frame.flagsLow, 3) << i;
        EXPECT_EQ(frame.flagsHigh, 0) << i;
        EXPECT_FALSE(clump->frameList.at(i).animation.isPresent()) << "no skeleton, no bones";
    }
    const NodeData& leg = clump->frameList.frames.at(2);
    EXPECT_EQ(leg.matrix[3][0], 1.0f);
    EXPECT_EQ(leg.matrix[3][2], 3.0f);

    ASSERT_EQ(clump->geometryList.getCount(), 2u);
    ASSERT_EQ(clump->atomics.getCount(), 2u);
    EXPECT_EQ(clump->atomics.at(0).frameIndex(), 2u);
    EXPECT_EQ(clump->atomics.at(0).geometryIndex(), 0u);
    EXPECT_EQ(clump->atomics.at(1).frameIndex(), 1u);
    EXPECT_EQ(clump->atomics.at(1).geometryIndex(), 1u);
    EXPECT_EQ(clump->lights.getCount(), 0u);
    EXPECT_FALSE(clump->binaryData.isPresent());

    const RwGeometrySection& second = clump->geometryList.at(1);
    EXPECT_EQ(second.positions.getCount(), 3u);
    EXPECT_EQ(second.normals.getCount(), 3u);
    EXPECT_EQ(second.prelitColours.getCount(), 3u);
    EXPECT_EQ(second.uvMap1.getCount(), 3u);
    EXPECT_EQ(second.uvMap2.getCount(), 3u);
    EXPECT_EQ(second.boundingSphere.radius, 2.5f);
    EXPECT_FALSE(second.skin.isPresent());
    written(*clump);
}

TEST(ClumpAssembly, OnlyNamedNodesGetAFrameName) {
    Model model;
    model.nodes = {node("", {node("hands")})};
    auto clump = clumpOf(model);
    ASSERT_EQ(clump->frameList.getCount(), 2u);
    EXPECT_FALSE(clump->frameList.at(0).name.isPresent());
    ASSERT_TRUE(clump->frameList.at(1).name.isPresent());
    RwFrameSection& name = *clump->frameList.at(1).name;
    // The bare length of "hands": a frame name is stored without terminator or padding, unlike the
    // texture names further down.
    EXPECT_EQ(name.getContentSize(), 5);
    // Twelve header bytes come first: the section id, the content size and a constant third word.
    // The text follows directly.
    EXPECT_EQ(written(name), cat({u32s({0x253F2FE, 5, 0x1803FFFF}), textBytes("hands")}));
}

TEST(ClumpAssembly, TheSkeletonOfASkinnedModelMakesBones) {
    Model model;
    model.nodes = {node("pelvis", {node("spine", {node("head")})})};
    // A bone is given as its id, its flags and the index of its node.
    model.nodes[0].skeleton = std::vector<Bone>{{0, 3, 0}, {1, 0, 1}, {2, 2, 2}};
    fixture::Mesh mesh = meshOn(0, fixture::format::kSkinned);
    mesh.boneMatrices = std::vector<fixture::Matrix>(3, fixture::identityMatrix());
    model.meshes = {mesh};
    auto clump = clumpOf(model);

    ASSERT_EQ(clump->frameList.getCount(), 3u);
    for (uint32_t i = 0; i < 3; ++i) {
        RwFrameExtensionSection& extension = clump->frameList.at(i);
        ASSERT_TRUE(extension.animation.isPresent()) << i;
        EXPECT_EQ(extension.animation->nodeId, static_cast<int32_t>(i));
        // The whole hierarchy of three bones is kept once, at the frame whose node carries the
        // skeleton. The other bones have only their own id and an empty hierarchy.
        EXPECT_EQ(extension.animation->hierarchy.getCount(), i == 0 ? 3u : 0u);
    }
    const auto& hierarchy = clump->frameList.at(0).animation->hierarchy;
    EXPECT_EQ(hierarchy.at(0).values[2], 3u) << "the bone flags";
    EXPECT_EQ(hierarchy.at(2).values[1], 2u) << "the bone index";

    // Bone hierarchy first, then the name: readers look for the hierarchy there.
    Bytes extension = written(clump->frameList.at(1));
    // The content is 41 bytes: an animation section of 12 header and 12 content bytes, then a name
    // section of 12 + 5. The last two animation words are the node id 1 and the count 0 of the
    // empty hierarchy.
    EXPECT_EQ(extension, cat({u32s({3, 12 + 12 + 12 + 5, 0x1803FFFF}),  //
                              u32s({286, 12, 0x1803FFFF, 0x100, 1, 0}),
                              u32s({0x253F2FE, 5, 0x1803FFFF}), textBytes("spine")}));
    ASSERT_TRUE(clump->geometryList.at(0).skin.isPresent());
}

struct SkinCase {
    const char* name;
    uint32_t format;
    bool matrices;
    bool skinned;
};

class AssembledSkins : public testing::TestWithParam<SkinCase> {};

// The format decides whether vertices carry weights, and the row whether the mesh has matrices.
// The skeleton is there in each row, so a missing animation section comes from the missing skin
// and not from missing bones.
TEST_P(AssembledSkins, NeedBothMatricesAndWeights) {
    const SkinCase& row = GetParam();
    Model model;
    model.nodes = {node("root")};
    model.nodes[0].skeleton = std::vector<Bone>{{0, 0, 0}};
    fixture::Mesh mesh = meshOn(0, row.format);
    if (row.matrices) {
        mesh.boneMatrices = std::vector<fixture::Matrix>(2, fixture::identityMatrix());
    }
    model.meshes = {mesh};
    auto clump = clumpOf(model);
    EXPECT_EQ(clump->geometryList.at(0).skin.isPresent(), row.skinned);
    EXPECT_EQ(clump->frameList.at(0).animation.isPresent(), row.skinned)
        << "bone ids only for skinned models";
}

INSTANTIATE_TEST_SUITE_P(
    Meshes, AssembledSkins,
    testing::Values(SkinCase{"WeightsWithoutMatrices", fixture::format::kSkinned, false, false},
                    SkinCase{"MatricesWithoutWeights", fixture::format::kUv1, true, false},
                    SkinCase{"Both", fixture::format::kSkinnedUv2, true, true}),
    CaseName());

TEST(ClumpAssembly, SkinRecordsAreReversed) {
    Model model;
    model.nodes = {node("root")};
    fixture::Mesh mesh = meshOn(0, fixture::format::kSkinned);
    // Weights and bones must be turned round together, so that each weight stays with its bone:
    // 0.5 for bone 1 moves from slot 0 to slot 3 in both arrays.
    mesh.vertices[1].weights = {0.5f, 0.3f, 0.2f, 0.0f};
    mesh.vertices[1].bones = {1, 2, 3, 0};
    mesh.boneMatrices = std::vector<fixture::Matrix>{fixture::identityMatrix(),
                                                     fixture::translationMatrix(4, 5, 6)};
    model.meshes = {mesh};
    auto clump = clumpOf(model);
    const RwSkinSection& skin = *clump->geometryList.at(0).skin;
    EXPECT_EQ(skin.maxWeightsPerVertex, 4);
    ASSERT_EQ(skin.boneIndices.getCount(), 3u);
    const VertexBone<unsigned char>& bones = skin.boneIndices.at(1);
    const VertexBone<float>& weights = skin.boneWeights.at(1);
    EXPECT_EQ(std::vector<int>(bones.values, bones.values + 4), (std::vector<int>{0, 3, 2, 1}));
    EXPECT_EQ(std::vector<float>(weights.values, weights.values + 4),
              (std::vector<float>{0.0f, 0.2f, 0.3f, 0.5f}));
    ASSERT_EQ(skin.inverseBoneMatrices.getCount(), 2u);
    // Element 12 is row 3, column 0 of the matrix, the x of the translation. An inversion would
    // have given -4 here, and a transposition would have moved the 4 to element 3.
    EXPECT_EQ(skin.inverseBoneMatrices.at(1).values[12], 4.0f) << "copied as stored";
    EXPECT_NE(skin.usedBones.getCount(), 0u) << "completed";
}

TEST(ClumpAssembly, EveryMaterialGetsATexture) {
    Model model;
    model.nodes = {node("root")};
    fixture::Mesh mesh = meshOn(0);
    mesh.materials = {Material{{255, 255, 255, 255}, ""}, Material{{1, 2, 3, 4}, "abc"},
                      Material{{255, 255, 255, 255}, "abcd"}};
    model.meshes = {mesh};
    auto clump = clumpOf(model);
    RwMaterialListSection& materials = clump->geometryList.at(0).materialList;
    ASSERT_EQ(materials.getCount(), 3u);
    ASSERT_EQ(materials.instances.getCount(), 3u);
    // The names lie around the rounding step: "" needs 1 byte and takes 4, "abc" with its
    // terminator fills 4 exactly, and "abcd" needs 5 and takes 8.
    const int32_t nameSizes[] = {4, 4, 8};  // text + 1, rounded up to 4
    for (uint32_t j = 0; j < 3; ++j) {
        EXPECT_EQ(materials.instances.at(j), -1);
        // Holds for the first material too, whose texture name is empty: the section is written
        // with an empty name instead of being left out.
        ASSERT_TRUE(materials.at(j).texture.isPresent()) << j;
        RwTextureSection& texture = *materials.at(j).texture;
        EXPECT_EQ(texture.name.getContentSize(), nameSizes[j]) << j;
        EXPECT_EQ(texture.filterMode, 6);
        EXPECT_EQ(texture.addressing, 0x11);
        EXPECT_EQ(texture.mipLevels, 1);
    }
    EXPECT_EQ(materials.at(1).colour.red, 1);
    EXPECT_EQ(materials.at(1).colour.alpha, 4);
    EXPECT_EQ(written(materials.at(1).texture->name),
              cat({u32s({2, 4, 0x1803FFFF}), textBytes(std::string("abc\0", 4))}));
}

TEST(ClumpAssembly, SplitsBecomeTheBinMeshAndTheTriangles) {
    Model model;
    model.nodes = {node("root")};
    fixture::Mesh mesh = fixture::gridMesh(fixture::format::kUv1, 2, 1);  // 6 vertices
    // Three indices for material 0 and six for material 1: nine in all, which make three
    // triangles.
    mesh.splits = {{0, {0, 1, 4}}, {1, {1, 5, 4, 1, 2, 5}}};
    mesh.materials = {Material{}, Material{}};
    model.meshes = {mesh};
    auto clump = clumpOf(model);
    RwGeometrySection& geometry = clump->geometryList.at(0);

    EXPECT_FALSE(geometry.binMesh.strips);
    ASSERT_EQ(geometry.binMesh.getCount(), 2u);
    EXPECT_EQ(geometry.binMesh.at(1).materialIndex, 1u);
    // The content starts with three words (12 bytes): the strip flag 0, 2 splits and 9 indices in
    // total. Each split then has its index count, its material and its indices: 2 + 3 words are 20
    // bytes, 2 + 6 words are 32.
    EXPECT_EQ(written(geometry.binMesh),
              cat({u32s({1294, 12 + 20 + 32, 0x1803FFFF}), u32s({0, 2, 9}),  //
                   u32s({3, 0, 0, 1, 4}), u32s({6, 1, 1, 5, 4, 1, 2, 5})}));

    ASSERT_EQ(geometry.triangles.getCount(), 3u);
    // Triangles are numbered across the splits, so number 2 is the second one of split 1 and takes
    // that split's material.
    const MeshFace& last = geometry.triangles.at(2);
    EXPECT_EQ(last.second, 2);  // (1, 2, 5) is held as 2, 1, material, 5
    EXPECT_EQ(last.first, 1);
    EXPECT_EQ(last.material, 1);
    EXPECT_EQ(last.third, 5);
}

TEST(ClumpAssembly, AModelWithoutNodesGetsOneIdentityFrame) {
    Model model;
    // The mesh names node 0 although the model has none; the frame made for such a model is what
    // gives this index a target.
    model.meshes = {meshOn(0)};
    auto clump = clumpOf(model);
    ASSERT_EQ(clump->atomics.getCount(), 1u);
    EXPECT_EQ(clump->atomics.at(0).frameIndex(), 0u) << "which now exists";
    // The 84 content bytes are an inner header of 12, the frame count of 4, one record of 56 and
    // the 12-byte header of an empty extension.
    EXPECT_EQ(toHex(written(clump->frameList)),
              toHex(cat({u32s({14, 84, 0x1803FFFF}), identityFrameListContent()})));
}

// Engines attach only frame 0's tree to the clump: several top-level nodes hang under a new
// identity root, and every frame index counts one more.
TEST(ClumpAssembly, SeveralTopLevelNodesHangUnderANewRootFrame) {
    Model model;
    // The nodes are numbered a 0, a1 1, b 2, b1 3 and b2 4. With the new root as frame 0 they
    // become frames 1 to 5, so b, at frame 3, has parent 0 and b1 has parent 3.
    model.nodes = {node("a", {node("a1")}), node("b", {node("b1", {node("b2")})})};
    model.nodes[1].matrix = fixture::translationMatrix(1, 2, 3);
    // Bone 1 belongs to node 3, which is b1 and becomes frame 4. The skeleton sits on node a but
    // reaches into the tree of b.
    model.nodes[0].skeleton = std::vector<Bone>{{0, 0, 0}, {1, 0, 3}};
    fixture::Mesh skinned = meshOn(4, fixture::format::kSkinned);
    skinned.boneMatrices = std::vector<fixture::Matrix>(2, fixture::identityMatrix());
    model.meshes = {meshOn(1), skinned, meshOn(-1)};  // the last without a node: node 0
    auto clump = clumpOf(model);

    RwFrameListSection& frames = clump->frameList;
    ASSERT_EQ(frames.frames.getCount(), 6u);
    ASSERT_EQ(frames.getCount(), 6u);
    const int32_t parents[] = {-1, 0, 1, 0, 3, 4};
    const char* names[] = {nullptr, "a", "a1", "b", "b1", "b2"};
    for (uint32_t i = 0; i < 6; ++i) {
        EXPECT_EQ(frames.frames.at(i).parent, parents[i]) << i;
        ASSERT_EQ(frames.at(i).name.isPresent(), names[i] != nullptr) << i;
        if (names[i] != nullptr) {
            const RwFrameSection& name = *frames.at(i).name;
            EXPECT_EQ(std::string(name.getData(), name.getCount()), names[i]) << i;
        }
    }
    EXPECT_EQ(frames.frames.at(3).matrix[3][1], 2.0f) << "b keeps its matrix";
    // The new root: the record of a model without nodes, and an empty extension.
    EXPECT_EQ(toHex(slice(written(frames), 12 + 12 + 4, 56)),
              toHex(slice(identityFrameListContent(), 12 + 4, 56)));
    // The extensions follow the six 56-byte records in frame order. The root has neither name nor
    // bone, so its extension is only a header with content size 0.
    EXPECT_EQ(toHex(slice(written(frames), 12 + 12 + 4 + 6 * 56, 12)),
              toHex(u32s({3, 0, 0x1803FFFF})));
    // Bones name frames by their ids, which stay.
    ASSERT_TRUE(frames.at(1).animation.isPresent());
    EXPECT_EQ(frames.at(1).animation->nodeId, 0);
    EXPECT_EQ(frames.at(1).animation->hierarchy.getCount(), 2u);
    ASSERT_TRUE(frames.at(4).animation.isPresent());
    EXPECT_EQ(frames.at(4).animation->nodeId, 1);

    ASSERT_EQ(clump->atomics.getCount(), 3u);
    // Node indices 1 and 4 have each moved up by one, to frames 2 and 5, in step with the frame
    // list.
    EXPECT_EQ(clump->atomics.at(0).frameIndex(), 2u);
    EXPECT_EQ(clump->atomics.at(1).frameIndex(), 5u);
    EXPECT_EQ(clump->atomics.at(2).frameIndex(), 1u) << "node 0's frame, as before";
    written(*clump);
}

// A triangle with any index at or past the vertex count is left out of the triangle list
// and of its bin mesh split, which stays in place when it empties.
struct StrayCase {
    const char* name;
    bool vertices;  // three vertices, or none
    std::vector<fixture::Split> splits;
    // Three words open it: the strip flag, the number of splits and the total of the indices kept.
    // Each split follows with its own count, its material and its indices.
    Bytes binMesh;  // content
    uint32_t triangles;
};

// GoogleTest finds this overload through the type's namespace and prints a row by its name instead
// of dumping its bytes.
void PrintTo(const StrayCase& row, std::ostream* out) {
    *out << row.name;
}

class StrayTriangles : public testing::TestWithParam<StrayCase> {};

TEST_P(StrayTriangles, AreLeftOutOfTheTrianglesAndTheBinMesh) {
    const StrayCase& row = GetParam();
    Model model;
    model.nodes = {node("root")};
    fixture::Mesh mesh = meshOn(0);
    if (!row.vertices) {
        // With a vertex count of 0 even index 0 is past the end, so each triangle of the row is
        // dropped.
        mesh.vertices.clear();
    }
    mesh.splits = row.splits;
    mesh.materials = {Material{}, Material{}};
    model.meshes = {mesh};
    auto clump = clumpOf(model);
    RwGeometrySection& geometry = clump->geometryList.at(0);
    const Bytes binMesh = written(geometry.binMesh);
    // The 12 header bytes are skipped because a row lists only the content.
    EXPECT_EQ(toHex(slice(binMesh, 12, binMesh.size() - 12)), toHex(row.binMesh));
    EXPECT_EQ(geometry.triangles.getCount(), row.triangles);
    for (uint32_t t = 0; t < geometry.triangles.getCount(); ++t) {
        const MeshFace& face = geometry.triangles.at(t);
        EXPECT_LT(std::max({face.first, face.second, face.third}), 3) << t;
    }
}

// In IndexSevenOfThreeVertices, (0, 1, 2) stays and (0, 7, 2) goes because 7 is not below 3. Split
// 0 then counts 3 indices instead of 6, and the total falls from 9 to 6. In ASplitEmptied, split 0
// remains as count 0 and material 0, so split 1 keeps its place.
INSTANTIATE_TEST_SUITE_P(
    ClumpAssembly, StrayTriangles,
    testing::Values(StrayCase{"AllInPlace",
                              true,
                              {{0, {0, 1, 2}}, {1, {2, 1, 0}}},
                              cat({u32s({0, 2, 6}), u32s({3, 0, 0, 1, 2}), u32s({3, 1, 2, 1, 0})}),
                              2},
                    StrayCase{"IndexSevenOfThreeVertices",
                              true,
                              {{0, {0, 1, 2, 0, 7, 2}}, {1, {2, 1, 0}}},
                              cat({u32s({0, 2, 6}), u32s({3, 0, 0, 1, 2}), u32s({3, 1, 2, 1, 0})}),
                              2},
                    StrayCase{"ASplitEmptied",
                              true,
                              {{0, {3, 4, 5}}, {1, {2, 1, 0}}},
                              cat({u32s({0, 2, 3}), u32s({0, 0}), u32s({3, 1, 2, 1, 0})}),
                              1},
                    StrayCase{"NoVertices",
                              false,
                              {{0, {0, 1, 2}}, {1, {0, 0, 0}}},
                              cat({u32s({0, 2, 0}), u32s({0, 0}), u32s({0, 1})}),
                              0}),
    CaseName());

// The clump that takes the model's meshes moves the arrays of those that no other entry
// holds, and copies a shared mesh's for all but the last entry that names it: the bytes
// are those of the clump that copies everything.
TEST(ClumpAssembly, TakingTheMeshesMakesTheSameClump) {
    Model model;
    model.nodes = {node("root", {node("arm", {})})};
    model.meshes = {meshOn(0, fixture::format::kUv2), meshOn(1, fixture::format::kSkinnedUv2),
                    meshOn(1), meshOn(0, fixture::format::kBare)};
    model.meshes[1].boneMatrices = std::vector<fixture::Matrix>(3, fixture::identityMatrix());
    // A triangle past the vertices, left out of both triangle lists.
    model.meshes[3].splits = {{0, {0, 1, 2, 0, 1, 9}}};
    fixture::ModelFile file = fixture::buildModelFile(model);
    // The third link names the first mesh too, and the fourth mesh stays its own.
    const fixture::ModelLayout& layout = file.models[0];
    // Patches the finished bytes: the link of mesh 2 now points at the header of mesh 0, so
    // entries 0 and 2 share one mesh while each keeps its own link.
    file.setU32(layout.meshes[2].link + fixture::MeshLinkField::kMeshHeader,
                layout.meshes[0].header);

    auto copiedFrom = readOnlyModel(file.bytes);
    RwClumpSection copied(copiedFrom->getNodes(), copiedFrom->getMeshes(),
                          copiedFrom->getAtomicPairs());
    // The same bytes are read a second time, because taking the meshes empties the model they are
    // taken from.
    auto takenFrom = readOnlyModel(file.bytes);
    std::vector<QvrMeshEntry> meshes = takenFrom->takeMeshes();
    EXPECT_TRUE(takenFrom->getMeshes().empty());
    // Nodes and atomic pairs are still asked of the model after its meshes are gone, so takeMeshes
    // must leave both as they were.
    RwClumpSection taken(takenFrom->getNodes(), std::move(meshes), takenFrom->getAtomicPairs());
    EXPECT_EQ(written(taken), written(copied));
}

struct BoneCountCase {
    const char* name;
    uint32_t bones;
    const char* refusal;  // nullptr: the skin is made
};

class SkinBoneCount : public testing::TestWithParam<BoneCountCase> {};

TEST_P(SkinBoneCount, AboveTheLimitOf255IsRefused) {
    const BoneCountCase& row = GetParam();
    Model model;
    model.nodes = {node("root")};
    // Mesh 0 has no skin, so the refusal has to name the mesh by its place in the model, 1, and
    // not by its place among the skinned ones.
    model.meshes = {meshOn(0), meshOn(0, fixture::format::kSkinned)};
    model.meshes[1].boneMatrices =
        std::vector<fixture::Matrix>(row.bones, fixture::identityMatrix());
    // Reading happens outside the expected throw: a model with 256 bones must still load, and only
    // building the clump refuses it.
    auto read = readOnlyModel(fixture::buildModelFile(model).bytes);
    if (row.refusal == nullptr) {
        RwClumpSection clump(read->getNodes(), read->getMeshes(), read->getAtomicPairs());
        EXPECT_EQ(clump.geometryList.at(1).skin->inverseBoneMatrices.getCount(), row.bones);
    } else {
        EXPECT_THROWS_MESSAGE(
            RwClumpSection(read->getNodes(), read->getMeshes(), read->getAtomicPairs()),
            row.refusal);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Skins, SkinBoneCount,
    testing::Values(BoneCountCase{"AtTheLimit", 255, nullptr},
                    BoneCountCase{
                        "OneOver", 256,
                        "mesh 1 has a skin of 256 bones, but a skin can hold at most 255"}),
    CaseName());

}  // namespace

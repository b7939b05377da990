/*
 * Checks byte for byte what the bone hierarchy, bin mesh, skin, extra vertex colour and breakable
 * sections write. A test fills a section's members, serialises it and compares the result with a
 * block put together from small byte builders. Two sizes matter throughout: the content size
 * stored in the section header, and getSize(), which adds the 12 bytes of that header. The skin
 * tests also cover complete(), which derives fields the caller left unset and so has to run after
 * the bone indices, weights and matrices are in place.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "rw/animation_section.h"
#include "rw/bin_mesh_section.h"
#include "rw/breakable_section.h"
#include "rw/extra_vert_colour_section.h"
#include "rw/skin_section.h"
#include "tests/rw/section_bytes.h"

namespace {

// ---- Bone hierarchy

using Hierarchy = DataArray<StaticVector<unsigned int, 3>>;

// With an empty hierarchy the content stops after the entry count. The flags and key frame size
// words appear only in the test with entries below, so 3 words make 12 bytes.
TEST(AnimationSection, BoneOfASkeletonWrites12Bytes) {
    RwAnimationSection bone(2, Hierarchy());
    EXPECT_BYTES(written(bone), cat({header(286, 12), u32s({0x100, 2, 0})}));
}

// The content is 12 bytes for version, node id and count, 8 for flags and key frame size, and 3
// entries of 12 bytes each: 12 + 8 + 36 = 56.
TEST(AnimationSection, SkeletonRootWithThreeBonesWrites56Bytes) {
    const StaticVector<unsigned int, 3> entries[3] = {{{0, 0, 3}}, {{1, 1, 0}}, {{2, 2, 1}}};
    RwAnimationSection root(0, Hierarchy(3, entries));
    EXPECT_BYTES(written(root), cat({
                                    header(286, 56),
                                    u32s({0x100, 0, 3}),  // version, node id, entry count
                                    u32s({0, 36}),        // flags, key frame size
                                    u32s({0, 0, 3, 1, 1, 0, 2, 2, 1}),
                                }));
}

// ---- Bin mesh

struct Split {
    uint32_t materialIndex;
    std::vector<unsigned int> indices;
};

struct BinMeshCase {
    std::string name;
    bool strips;
    std::vector<Split> splits;
    // Payload without the section header; the test puts that in front with sized().
    Bytes content;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name in failure
// messages, instead of dumping the raw bytes of the struct.
void PrintTo(const BinMeshCase& row, std::ostream* out) {
    *out << row.name;
}

class BinMeshBytes : public ::testing::TestWithParam<BinMeshCase> {};

// The total index count in the third word is not set anywhere here: the section has to sum it over
// its splits, as in 3 + 6 = 9 for TwoTriangleLists.
TEST_P(BinMeshBytes, WritesFlagsCountsThenEverySplit) {
    RwBinMeshSection binMesh;
    binMesh.strips = GetParam().strips;
    const std::vector<Split>& splits = GetParam().splits;
    // Creates the splits without source data, so each one has to be filled through at() before the
    // section is written.
    binMesh.allocate(static_cast<uint32_t>(splits.size()), nullptr);
    for (uint32_t i = 0; i < splits.size(); ++i) {
        binMesh.at(i).materialIndex = splits[i].materialIndex;
        binMesh.at(i).allocate(static_cast<uint32_t>(splits[i].indices.size()),
                               splits[i].indices.data());
    }
    const Bytes& content = GetParam().content;
    EXPECT_BYTES(written(binMesh), sized(1294, content));
    // getSize() counts the header too: TwoTriangleLists has 64 bytes of content and a size of 76.
    EXPECT_EQ(binMesh.getSize(), static_cast<int32_t>(12 + content.size()));
}

// clang-format off
const BinMeshCase kBinMeshCases[] = {
    {"EmptyLists", false, {}, u32s({0, 0, 0})},
    {"EmptyStrips", true, {}, u32s({1, 0, 0})},
    {"TwoTriangleLists", false, {{0, {0, 1, 2}}, {1, {3, 4, 5, 5, 4, 6}}},
     cat({
         u32s({0, 2, 9}),                             // lists, 2 splits, 9 indices
         u32s({3, 0}), u32s({0, 1, 2}),               // count, material, indices
         u32s({6, 1}), u32s({3, 4, 5, 5, 4, 6}),      // 12 + 20 + 32 = 64 bytes
     })},
    {"Strip", true, {{2, {0, 1, 2, 3}}},
     cat({
         u32s({1, 1, 4}),                             // strips, 1 split, 4 indices
         u32s({4, 2}), u32s({0, 1, 2, 3}),            // count, material, indices
     })},
    {"SplitWithoutIndices", false, {{7, {}}},
     cat({
         u32s({0, 1, 0}),                             // lists, 1 split, no indices
         u32s({0, 7}),                                // count, material
     })},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(RwBinMeshSection, BinMeshBytes, ::testing::ValuesIn(kBinMeshCases),
                         CaseName());

// The size follows from the counts alone, so no index values are supplied. A split costs 8 bytes
// for count and material plus 4 per index.
TEST(RwBinMeshSection, TwoListExampleIs64Bytes) {
    RwBinMeshSection binMesh;
    binMesh.allocate(2, nullptr);
    binMesh.at(0).allocate(3, nullptr);
    binMesh.at(1).allocate(6, nullptr);
    EXPECT_EQ(binMesh.getContentSize(), 64);  // 12 + (8 + 12) + (8 + 24)
}

// ---- Skin

using Bones = VertexBone<unsigned char>;

// Sets the bone indices only. Weights, matrices, used bones and the weight maximum are left to the
// caller, which lets a test choose what complete() finds missing.
RwSkinSection skinWithBones(std::initializer_list<Bones> vertices) {
    RwSkinSection skin;
    skin.boneIndices.allocate(static_cast<uint32_t>(vertices.size()), vertices.begin());
    return skin;
}

// complete() is not called here, so the used bones and the weight maximum are set by hand. The 16
// in the size sum is the 4 head bytes plus the 12-byte trailer.
TEST(RwSkinSection, WritesHeadArraysAndTrailer) {
    RwSkinSection skin =
        skinWithBones({Bones{{1, 0, 0, 0}}, Bones{{1, 1, 0, 0}}, Bones{{0, 0, 0, 0}}});
    skin.maxWeightsPerVertex = 4;
    const unsigned char used = 1;
    skin.usedBones.allocate(1, &used);
    const VertexBone<float> weights[3] = {{{1, 0, 0, 0}}, {{0.5f, 0.5f, 0, 0}}, {{1, 0, 0, 0}}};
    skin.boneWeights.allocate(3, weights);
    StaticVector<float, 16> matrices[2];
    for (int i = 0; i < 16; ++i) {
        matrices[0].values[i] = static_cast<float>(i);
        // The negation is done on the int, so element 0 is plain 0.0f and matches the expected
        // zero bits. Negating the float would give -0.0f, whose sign bit is set.
        matrices[1].values[i] = static_cast<float>(-i);
    }
    skin.inverseBoneMatrices.allocate(2, matrices);

    EXPECT_EQ(skin.getContentSize(), 205);  // 16 + 1 + 12 + 48 + 128
    // clang-format off
    EXPECT_BYTES(written(skin), cat({
        header(278, 205),
        fromHex("02 01 04 00"),                            // bones, used bones, max weights, 0
        fromHex("01"),                                     // the used bone
        fromHex("01000000 01010000 00000000"),             // bone indices
        f32s({1, 0, 0, 0, 0.5f, 0.5f, 0, 0, 1, 0, 0, 0}),  // weights
        f32s({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}),  // matrix 0
        f32s({0, -1, -2, -3, -4, -5, -6, -7, -8, -9, -10, -11, -12, -13, -14, -15}),
        u32s({0, 0, 0}),                                   // trailer
    }));
    // clang-format on
}

// The vertex names bone 2, yet there are no matrices and therefore no bones. complete() still sets
// the weight maximum to 4 but leaves the used list empty, which gives 4 + 4 + 16 + 12 = 36 bytes.
TEST(RwSkinSection, WithoutBonesWritesNoMatrices) {
    RwSkinSection skin = skinWithBones({Bones{{2, 0, 0, 0}}});
    const VertexBone<float> weight{{1, 0, 0, 0}};
    skin.boneWeights.allocate(1, &weight);
    skin.complete();
    // clang-format off
    EXPECT_BYTES(written(skin), cat({
        header(278, 36),
        fromHex("00 00 04 00"),   // no bones, so no used bone either, 4 weights
        fromHex("02000000"),      // bone indices
        f32s({1, 0, 0, 0}),       // weights
        u32s({0, 0, 0}),          // trailer, right behind
    }));
    // clang-format on
}

struct UsedBonesCase {
    const char* name;
    std::vector<Bones> bones;
    std::vector<VertexBone<float>> weights;
    // Number of inverse matrices to allocate, which is what the section takes as its bone count.
    uint32_t boneCount;
    Bytes usedBones;
};

void PrintTo(const UsedBonesCase& row, std::ostream* out) {
    *out << row.name;
}

class UsedBones : public ::testing::TestWithParam<UsedBonesCase> {};

// A bone belongs in the list when some slot names it with a non-zero weight and its index is below
// the bone count. The expected lists are ascending and free of duplicates.
TEST_P(UsedBones, AreTheBonesThatCarryWeight) {
    const UsedBonesCase& row = GetParam();
    RwSkinSection skin;
    skin.boneIndices.allocate(static_cast<uint32_t>(row.bones.size()), row.bones.data());
    skin.boneWeights.allocate(static_cast<uint32_t>(row.weights.size()), row.weights.data());
    skin.inverseBoneMatrices.allocate(row.boneCount, nullptr);
    // Has to come after the three allocations above, since the used bones are worked out from the
    // indices, the weights and the number of matrices.
    skin.complete();
    EXPECT_EQ(skin.maxWeightsPerVertex, 4);
    EXPECT_EQ(toHex(dataBytes(skin.usedBones)), toHex(row.usedBones));
    // The count byte follows the list; readers take 0 for the older layout.
    EXPECT_EQ(written(skin).at(12 + 1), row.usedBones.size());
}

// Index and weight are paired slot by slot. In BonesBehindAZero the last vertex has bones 5, 0, 7
// with weights 0.5, 0, 0.5, so it adds 5 and 7; bone 0 is listed because the first vertex gives it
// 0.25. Without any weight the list falls back to bone 0, but with no bones at all it stays empty.
INSTANTIATE_TEST_SUITE_P(
    RwSkinSection, UsedBones,
    ::testing::Values(
        // Once the walk stopped at each vertex's first 0 and gave 1, 2, 5: bone 0 and the 7
        // behind a 0 carry weight too.
        UsedBonesCase{"BonesBehindAZero",
                      {Bones{{0, 3, 0, 0}}, Bones{{2, 2, 1, 0}}, Bones{{5, 0, 7, 0}}},
                      {{{0.25f, 0.75f, 0, 0}}, {{0.5f, 0.25f, 0.25f, 0}}, {{0.5f, 0, 0.5f, 0}}},
                      8,
                      fromHex("00 01 02 03 05 07")},
        UsedBonesCase{"UnweightedSlotsAreNotUses",
                      {Bones{{0, 3, 0, 0}}, Bones{{2, 2, 1, 0}}, Bones{{5, 0, 7, 0}}},
                      {{{0, 1, 0, 0}}, {{0, 1, 0, 0}}, {{1, 0, 0, 0}}},
                      8,
                      fromHex("02 03 05")},
        // Vertices that lead with the root bone at weight 0 once gave an empty list.
        UsedBonesCase{"LeadingRootBoneWithoutWeight",
                      {Bones{{0, 0, 2, 1}}, Bones{{0, 0, 0, 1}}},
                      {{{0, 0, 0.5f, 0.5f}}, {{0, 0, 0, 1}}},
                      3,
                      fromHex("01 02")},
        UsedBonesCase{"NoWeightAtAllIsBoneZero",
                      {Bones{{0, 0, 0, 0}}, Bones{{4, 0, 0, 0}}},
                      {{{0, 0, 0, 0}}, {{0, 0, 0, 0}}},
                      5,
                      fromHex("00")},
        UsedBonesCase{"IndicesPastTheBonesNameNoBone",
                      {Bones{{1, 9, 0, 0}}},
                      {{{0.5f, 0.5f, 0, 0}}},
                      2,
                      fromHex("01")},
        UsedBonesCase{"NoBonesNoList", {Bones{{1, 0, 0, 0}}}, {{{1, 0, 0, 0}}}, 0, Bytes{}}),
    CaseName());

// The preset values differ from what could be derived: 2 instead of the default 4, and bone 9
// although the vertex names bone 3. Both must survive.
TEST(RwSkinSection, CompleteKeepsWhatIsAlreadySet) {
    RwSkinSection skin = skinWithBones({Bones{{3, 0, 0, 0}}});
    skin.maxWeightsPerVertex = 2;
    const unsigned char used = 9;
    skin.usedBones.allocate(1, &used);
    skin.complete();
    EXPECT_EQ(skin.maxWeightsPerVertex, 2);
    ASSERT_EQ(skin.usedBones.getCount(), 1u);
    EXPECT_EQ(skin.usedBones.at(0), 9);
}

// The bone count is a single byte in the head, so 255 is the last value that fits.
TEST(RwSkinSection, MoreBonesThanTheHeaderHoldsAreRefused) {
    RwSkinSection skin;
    skin.inverseBoneMatrices.allocate(255, nullptr);
    EXPECT_EQ(skin.getContentSize(), 16 + 255 * 64);

    RwSkinSection tooMany;
    tooMany.inverseBoneMatrices.allocate(256, nullptr);
    MemoryOutStream out;
    EXPECT_THROWS_MESSAGE(tooMany.write(out), "a skin can hold at most 255 bones, not 256");
    // The count has to be checked before the first byte goes out; otherwise a refused skin would
    // leave a partial section in the stream.
    EXPECT_TRUE(out.bytes().empty());
}

// ---- Extra vertex colours

TEST(RwExtraVertColourSection, TwoVerticesMake24Bytes) {
    RwExtraVertColourSection colours(3, 2);
    // Only the second colour is set; the first keeps its default, opaque white, which shows up as
    // ffffffff.
    colours.at(1) = ColorRGBA{1, 2, 3, 4};
    const Bytes expected = cat({header(0x253F2F9, 12), u32s({3}), fromHex("ffffffff 01020304")});
    EXPECT_BYTES(written(colours), expected);
    EXPECT_EQ(expected.size(), 24u);
    EXPECT_EQ(colours.getSize(), 24);
}

// ---- Breakable

TEST(RwBreakableSection, WritesHeaderMeshAndNameTables) {
    // The content is 56 bytes for the tag and 13 header words, 24 for the vertex, its texture
    // coordinates and colour, 8 for the face and its value, and 76 per entry: two 32-byte names
    // and a 12-byte vector. That makes 240, or 252 with the section header.
    RwBreakableSection breakable;
    breakable.tag = 7;
    breakable.headerFlag = true;
    breakable.headerWords1[0] = 11;
    breakable.headerWords1[1] = 12;
    breakable.headerWords1[2] = 13;
    breakable.headerWords2[0] = 21;
    breakable.headerWords2[1] = 22;
    breakable.headerWords3[0] = 31;
    // Words 1 and 2 of this group are skipped on purpose: the expected zeros show that unset
    // header words are written as 0.
    breakable.headerWords3[3] = 34;
    const Vertex vertex{1, 2, 3};
    const FloatVector<2> uv{4, 5};
    const ColorRGBA colour{1, 2, 3, 4};
    const Face<unsigned short> face{{0, 1, 2}};
    const unsigned short faceValue = 9;
    const StaticVector<float, 3> vectors[2] = {{{7, 8, 9}}, {{1, 1, 1}}};
    breakable.vertices.allocate(1, &vertex);
    breakable.texCoords.allocate(1, &uv);
    breakable.colours.allocate(1, &colour);
    breakable.faces.allocate(1, &face);
    breakable.faceValues.allocate(1, &faceValue);
    breakable.entryNames.resize(2);
    const std::string longName = "abcdefghijklmnopqrstuvwxyz0123456789ABCD";  // 40 characters
    breakable.entryNames.at(0) = longName.c_str();  // the second stays empty
    breakable.entryVectors.allocate(2, vectors);

    // A name field is 32 bytes with its terminator, so 31 of the 40 characters remain.
    Bytes firstName = textBytes(longName.substr(0, 31));
    firstName.resize(32, 0);  // the 31 characters that fit and their terminator
    // clang-format off
    const Bytes expected = cat({
        header(0x253F2FD, 56 + 24 + 8 + 2 * (64 + 12)),
        u32s({7}),                                 // tag
        u32s({1, 1, 11, 12, 13}),                  // flag word, vertex count, words 2 to 4
        u32s({1, 21, 22}),                         // triangle count, words 6 and 7
        u32s({2, 31, 0, 0, 34}),                   // entry count, words 9 to 12
        f32s({1, 2, 3}), f32s({4, 5}),             // vertex, texture coordinates
        fromHex("01020304"),                       // colour
        u16s({0, 1, 2}), u16s({9}),                // face, face value
        firstName, Bytes(32, 0),                   // names: the long one cut, an empty one
        Bytes(64, 0),                              // second name table
        f32s({7, 8, 9, 1, 1, 1}),                  // entry vectors
    });
    // clang-format on
    EXPECT_BYTES(written(breakable), expected);
    EXPECT_EQ(breakable.getSize(), static_cast<int32_t>(expected.size()));

    RwBreakableSection unflagged;
    const Bytes bytes = written(unflagged);
    // Bytes 16 to 19 are the flag word: 12 bytes of section header and the 4-byte tag come before
    // it.
    EXPECT_BYTES(Bytes(bytes.begin() + 16, bytes.begin() + 20), u32s({0})) << "flag word";
}

}  // namespace

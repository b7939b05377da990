// Converted files hold nothing that trips the common RenderWare readers: no skin with an
// empty used-bone list (taken for the older skin layout), no string section without bytes
// (read as whatever a reader's buffer held), no atomic on a frame that does not exist. Each
// is checked on the bytes written and through the section readers.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <ostream>
#include <vector>

#include "fixtures/model_file_builder.h"
#include "rw/clump_reading.h"
#include "rw/clump_section.h"
#include "rw/section_in_stream.h"
#include "samples/sample_model.h"
#include "tests/convert/model_conversion.h"
#include "tests/rw/section_bytes.h"
#include "tests/support/test_support.h"

namespace {

using fixture::Bone;
using fixture::Material;
using fixture::Model;

// The content of the first section of `id`: a header of that id with the library stamp. Frame
// names have no padding, so a header may start at any byte.
Bytes contentOf(const Bytes& file, uint32_t id) {
    for (size_t at = 0; at + 12 <= file.size(); ++at) {
        uint32_t word[3];
        std::memcpy(word, file.data() + at, sizeof word);
        if (word[0] == id && word[2] == 0x1803FFFF && at + 12 + word[1] <= file.size()) {
            return Bytes(file.begin() + static_cast<std::ptrdiff_t>(at + 12),
                         file.begin() + static_cast<std::ptrdiff_t>(at + 12 + word[1]));
        }
    }
    ADD_FAILURE() << "no section " << id;
    return {};
}

// Reads the file back; it must be one clump that writes the same bytes again.
RwClumpSection readBack(const Bytes& file) {
    RsMemoryInStream source(file);
    RwSectionInStream in(source);
    RwClumpSection clump;
    uint32_t cameras = 0;
    readClump(in, clump, cameras);
    EXPECT_EQ(in.tell(), file.size());
    MemoryOutStream again;
    clump.write(again);
    EXPECT_EQ(again.bytes(), file) << "written again, byte for byte";
    return clump;
}

// ---- Used-bone lists

struct SkinCase {
    const char* name;
    // Per vertex, as the model file lists them: the reverse of the skin's slot order.
    std::vector<std::array<uint8_t, 4>> bones;
    std::vector<std::array<float, 4>> weights;
    uint32_t boneCount;
    Bytes usedBones;
};

void PrintTo(const SkinCase& row, std::ostream* out) {
    *out << row.name;
}

Model skinnedTriangle(const SkinCase& row) {
    fixture::Mesh mesh = fixture::triangleMesh(fixture::format::kSkinned);
    for (size_t v = 0; v < 3; ++v) {
        mesh.vertices[v].bones = row.bones[v];
        mesh.vertices[v].weights = row.weights[v];
    }
    mesh.boneMatrices = std::vector<fixture::Matrix>(row.boneCount, fixture::identityMatrix());
    return fixture::singleMeshModel(mesh);
}

class UsedBones : public ::testing::TestWithParam<SkinCase> {};

TEST_P(UsedBones, NameEveryBoneThatCarriesWeight) {
    const SkinCase& row = GetParam();
    const Bytes file = convertedByTheRun(skinnedTriangle(row));
    const Bytes skin = contentOf(file, 0x116);
    ASSERT_GE(skin.size(), 4 + row.usedBones.size());
    // bone count, used-bone count, maximum weights, padding, then the list
    EXPECT_EQ(toHex(Bytes(skin.begin(), skin.begin() + 4 + row.usedBones.size())),
              toHex(cat({Bytes{static_cast<uint8_t>(row.boneCount),
                               static_cast<uint8_t>(row.usedBones.size()), 4, 0},
                         row.usedBones})));

    RwClumpSection clump = readBack(file);
    ASSERT_TRUE(clump.geometryList.at(0).skin.isPresent());
    EXPECT_EQ(toHex(dataBytes(clump.geometryList.at(0).skin->usedBones)), toHex(row.usedBones));
}

INSTANTIATE_TEST_SUITE_P(
    ConvertedSkins, UsedBones,
    ::testing::Values(
        // The skin's slots (0, 3, 0, 0), (2, 2, 1, 0), (5, 0, 7, 0): bone 0 and the 7 behind a
        // 0 carry weight too.
        SkinCase{"BonesBehindAZero",
                 {{0, 0, 3, 0}, {0, 1, 2, 2}, {0, 7, 0, 5}},
                 {{0, 0, 0.75f, 0.25f}, {0, 0.25f, 0.25f, 0.5f}, {0, 0.5f, 0, 0.5f}},
                 8,
                 fromHex("00 01 02 03 05 07")},
        // Reversed, every vertex leads with the root bone at weight 0.
        SkinCase{"EveryVertexLeadsWithBoneZero",
                 {{2, 1, 0, 0}, {1, 0, 0, 0}, {2, 0, 0, 0}},
                 {{0.75f, 0.25f, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}},
                 3,
                 fromHex("01 02")},
        SkinCase{"NoWeightAnywhere",
                 {{1, 0, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}},
                 {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}},
                 2,
                 fromHex("00")}),
    CaseName());

TEST(UsedBones, OfTheSampleFigureAreItsWeightedBones) {
    const Bytes skin = contentOf(convertedByTheRun(sampleFigure()), 0x116);
    ASSERT_GE(skin.size(), 7u);
    EXPECT_EQ(toHex(Bytes(skin.begin(), skin.begin() + 7)), toHex(fromHex("06 03 04 00 01 02 03")))
        << "six bones, three of them used: once the list was empty";
}

// ---- Texture names

TEST(TextureNames, AnUntexturedMaterialHasFourZeroBytes) {
    fixture::Mesh mesh = fixture::triangleMesh();
    mesh.materials = {Material{{255, 255, 255, 255}, ""}};
    const Bytes file = convertedByTheRun(fixture::singleMeshModel(mesh));
    EXPECT_EQ(toHex(contentOf(file, 6)), toHex(cat({
                                             sized(1, fromHex("06 11 0100")),
                                             sized(2, u32s({0})),  // the name
                                             sized(2, u32s({0})),  // the mask name
                                             header(3, 0),
                                         })));

    RwClumpSection clump = readBack(file);
    const RwTextureSection& texture = *clump.geometryList.at(0).materialList.at(0).texture;
    EXPECT_EQ(dataBytes(texture.name), Bytes(4, 0));
}

// ---- Frames

TEST(Frames, AModelWithMeshesAndNoNodesHasOneIdentityFrame) {
    Model model;
    model.meshes = {fixture::triangleMesh(), fixture::triangleMesh(fixture::format::kUv2)};
    const Bytes file = convertedByTheRun(model);
    EXPECT_EQ(toHex(contentOf(file, 14)), toHex(identityFrameListContent()));

    RwClumpSection clump = readBack(file);
    ASSERT_EQ(clump.frameList.getCount(), 1u);
    EXPECT_FALSE(clump.frameList.at(0).name.isPresent());
    EXPECT_FALSE(clump.frameList.at(0).animation.isPresent());
    ASSERT_EQ(clump.atomics.getCount(), 2u);
    for (uint32_t i = 0; i < 2; ++i) {
        EXPECT_EQ(clump.atomics.at(i).frameIndex(), 0u) << "the frame that now exists";
    }
}

}  // namespace

#include "rw/clump_reading.h"

#include <gtest/gtest.h>

#include <vector>

#include "fixtures/rw_sections.h"
#include "rw/clump_section.h"
#include "tests/rw/section_bytes.h"

namespace {

// Reads `bytes`, a whole clump, into `clump`, to their end; returns the camera count.
uint32_t readWhole(const Bytes& bytes, RwClumpSection& clump) {
    RsMemoryInStream source(bytes);
    RwSectionInStream in(source);
    uint32_t cameras = 7;
    readClump(in, clump, cameras);
    EXPECT_EQ(in.tell(), bytes.size());
    return cameras;
}

TEST(ReadClump, ReadsAFullClumpBackToTheSameBytes) {
    RwClumpSection original = fixture::fullClump();
    const Bytes bytes = written(original);
    RwClumpSection clump;
    EXPECT_EQ(readWhole(bytes, clump), 0u);
    EXPECT_BYTES(written(clump), bytes);

    ASSERT_EQ(clump.frameList.getCount(), 2u);
    EXPECT_EQ(clump.frameList.at(1).animation->nodeId, 1);
    ASSERT_EQ(clump.geometryList.getCount(), 1u);
    EXPECT_TRUE(clump.geometryList.at(0).skin.isPresent());
    ASSERT_EQ(clump.atomics.getCount(), 1u);
    EXPECT_EQ(clump.atomics.at(0).frameIndex(), 1u);
    EXPECT_EQ(clump.atomics.at(0).rightToRender->record.pluginId, 0x116u);
    ASSERT_EQ(clump.lights.getCount(), 1u);
    EXPECT_EQ(clump.lights.at(0).frameIndex, 1u);
    EXPECT_EQ(clump.binaryData->getCount(), 2u);
}

// Each release's layouts read back by their stamps, and written again to the same bytes.
class ReadClumpOfARelease : public testing::TestWithParam<uint32_t> {};

TEST_P(ReadClumpOfARelease, ReadsItsLayoutsBackToTheSameBytes) {
    const RwVersion version = RwVersion::of(GetParam());
    RwClumpSection original = fixture::fullClump();
    original.setVersion(version);
    const Bytes bytes = written(original);
    RwClumpSection clump;
    readWhole(bytes, clump);
    EXPECT_BYTES(written(clump), bytes) << "what is read keeps its release";

    const RwGeometrySection& geometry = clump.geometryList.at(0);
    const RwGeometrySection& built = original.geometryList.at(0);
    EXPECT_EQ(geometry.version, version);
    EXPECT_BYTES(dataBytes(geometry.uvMap2), dataBytes(built.uvMap2))
        << "the lighting floats, where there are any, are not taken for texture coordinates";
    const RwSkinSection& skin = *geometry.skin;
    EXPECT_BYTES(dataBytes(skin.inverseBoneMatrices), dataBytes(built.skin->inverseBoneMatrices));
    EXPECT_BYTES(dataBytes(skin.boneWeights), dataBytes(built.skin->boneWeights));
    EXPECT_BYTES(dataBytes(skin.usedBones), dataBytes(built.skin->usedBones))
        << "a skin without the list has it made again";
    EXPECT_EQ(skin.maxWeightsPerVertex, 4);
    EXPECT_EQ(clump.lights.getCount(), RwClumpSection::countsLightsAndCameras(version) ? 1u : 0u)
        << "a clump of a release without a light count has no lights";
}

INSTANTIATE_TEST_SUITE_P(Releases, ReadClumpOfARelease,
                         testing::Values(0x31000,  // in the old unpacked stamp
                                         0x32000,  // the clump's atomic count alone
                                         0x33002,  // lighting floats, the older skin
                                         0x34000,  // the later ones
                                         0x36003));

TEST(ReadClump, AVisitorGetsEachGeometryAndNoneIsKept) {
    RwClumpSection original = fixture::fullClump();
    original.geometryList.allocate(3, nullptr);
    // Each geometry gets a different number of vertices, 3, 4 and 5, so a visit out of order or a
    // repeated one would show in vertexCounts.
    for (uint32_t i = 0; i < 3; ++i) {
        original.geometryList.at(i) = fixture::fullGeometry(3 + i);
    }
    const Bytes bytes = written(original);
    RsMemoryInStream source(bytes);
    RwSectionInStream in(source);
    RwClumpSection clump;
    uint32_t cameras = 0;
    std::vector<uint32_t> vertexCounts;
    readClump(in, clump, cameras, [&](uint32_t index, RwGeometrySection& geometry) {
        // The size before the push is the number of visits so far, so the indices must come as 0,
        // 1, 2.
        EXPECT_EQ(index, vertexCounts.size());
        vertexCounts.push_back(geometry.positions.getCount());
        EXPECT_BYTES(written(geometry), written(original.geometryList.at(index)));
    });
    EXPECT_EQ(vertexCounts, (std::vector<uint32_t>{3, 4, 5}));
    // With a visitor the list stays empty, so a caller has to take what it needs from a geometry
    // during the visit.
    EXPECT_EQ(clump.geometryList.getCount(), 0u);
    EXPECT_EQ(clump.atomics.getCount(), 1u) << "what follows the geometries is read";
    EXPECT_EQ(in.tell(), bytes.size());
}

TEST(ReadClump, ReadsOlderClumpStructsAndSkipsCameras) {
    const Bytes lists = cat({sized(14, sized(1, u32s({0}))), sized(26, sized(1, u32s({0})))});
    uint32_t cameras = 0;
    {
        // A Struct with the atomic count alone.
        RsMemoryInStream source(sized(16, cat({sized(1, u32s({0})), lists, sized(3, {})})));
        RwSectionInStream in(source);
        RwClumpSection clump;
        // The Struct ends after one number, so there is no camera count to read and it is taken as
        // 0.
        readClump(in, clump, cameras);
        EXPECT_EQ(cameras, 0u);
    }
    // One camera: its Struct with the frame, then the camera section.
    RsMemoryInStream source(sized(16, cat({
                                          sized(1, u32s({0, 0, 1})),
                                          lists,
                                          sized(1, u32s({0})),
                                          sized(5, Bytes(8, 0)),
                                          sized(3, sized(0x253F2FA, u32s({7}))),
                                      })));
    RwSectionInStream in(source);
    RwClumpSection clump;
    readClump(in, clump, cameras);
    EXPECT_EQ(cameras, 1u);
    // The extension comes after the camera, so finding its data shows that the reader skipped
    // exactly the camera's two sections.
    EXPECT_TRUE(clump.binaryData.isPresent());
}

struct IdNotationCase {
    const char* name;
    bool hex;
    const char* message;
};

class HeaderMessage : public testing::TestWithParam<IdNotationCase> {};

TEST_P(HeaderMessage, GivesIdsInTheNotationAsked) {
    // A well-formed header of another type: 0x16 is 22 in decimal, so both rows name the same id,
    // found where a clump's 16, or 0x10, should be.
    const Bytes texDictionary = cat({header(0x16, 4), u32s({0})});
    RsMemoryInStream source(texDictionary);
    RwSectionInStream in(source);
    // The notation belongs to the section stream and has to be set before the read that fails, as
    // the message is made there.
    in.idsInHex = GetParam().hex;
    RwClumpSection clump;
    uint32_t cameras = 0;
    EXPECT_THROWS_MESSAGE(readClump(in, clump, cameras), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Notations, HeaderMessage,
    testing::Values(IdNotationCase{"Decimal", false,
                                   "expected header of type 16 at position 0, but got 22 instead"},
                    IdNotationCase{
                        "Hex", true,
                        "expected header of type 0x10 at position 0, but got 0x16 instead"}),
    CaseName());

}  // namespace

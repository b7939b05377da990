// Reading geometries that our writer never produces: older layouts, other writers' choices
// and broken streams, built byte by byte.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "rw/geometry_list_section.h"
#include "rw/geometry_section.h"
#include "tests/rw/section_bytes.h"
#include "tests/rw/section_reading.h"

namespace {

// Takes 28 bytes in all: the list's header of 12, the Struct's header of 12 and the count of 4.
// The position expected in TheExtensionMustStartWithTheBinMesh counts on this size.
const Bytes kEmptyMaterialList = sized(8, sized(1, u32s({0})));
const Bytes kEmptyBinMesh = sized(1294, u32s({0, 0, 0}));

// A geometry whose Struct, stamped `stamp`, holds `structData`, with an empty material list and
// the given extension content.
Bytes geometryBytes(const Bytes& structData, const Bytes& extension, uint32_t stamp = 0x1803FFFF) {
    // The Struct's header is put together by hand because sized() takes no stamp. Its size comes
    // from structData, so a test can leave arrays out and the material list still starts where the
    // Struct ends.
    return sized(15, cat({
                         u32s({1, static_cast<uint32_t>(structData.size()), stamp}),
                         structData,
                         kEmptyMaterialList,
                         sized(3, extension),
                     }));
}

// Struct head: flags, set-count byte, native byte, triangle, vertex and morph target counts.
Bytes geometryHead(uint16_t flags, uint8_t sets, uint8_t native, uint32_t triangles,
                   uint32_t vertices, uint32_t morphTargets = 1) {
    return cat({u16s({flags}), Bytes{sets, native}, u32s({triangles, vertices, morphTargets})});
}

// Bounding sphere, has positions, has normals.
Bytes morphTarget(uint32_t hasPositions, uint32_t hasNormals) {
    // The sphere is the same in every test: x is 1 and the radius 4, which the tests expect back.
    // The caller has to append the arrays that the two words announce, positions before normals.
    return cat({f32s({1, 2, 3, 4}), u32s({hasPositions, hasNormals})});
}

struct SetCountCase {
    std::string name;
    uint16_t flags;
    uint8_t setCountByte;
    uint32_t sets;
};

void PrintTo(const SetCountCase& row, std::ostream* out) {
    *out << row.name;
}

class TextureSetCount : public ::testing::TestWithParam<SetCountCase> {};

TEST_P(TextureSetCount, ComesFromTheByteOrElseFromTheFlags) {
    const uint32_t sets = GetParam().sets;
    // With one vertex a set is a single pair of 8 bytes, and the sphere comes right after the
    // sets. A reader that counted one set too few or too many would take the sphere from a place 8
    // bytes off.
    const Bytes data = cat({
        geometryHead(GetParam().flags, GetParam().setCountByte, 0, 0, 1),
        Bytes(8 * sets, 0x3F),  // the sets, one pair each
        morphTarget(0, 0),
    });
    RwGeometrySection geometry;
    readSection(geometry, geometryBytes(data, kEmptyBinMesh));
    EXPECT_EQ(geometry.uvMap1.getCount(), sets >= 1 ? 1u : 0u);
    EXPECT_EQ(geometry.uvMap2.getCount(), sets >= 2 ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(GeometrySection, TextureSetCount,
                         ::testing::Values(SetCountCase{"ByteZeroAndFlag04GivesOne", 0x26, 0, 1},
                                           SetCountCase{"ByteZeroAndFlag80GivesTwo", 0xA2, 0, 2},
                                           SetCountCase{"ByteZeroWithoutFlagsGivesNone", 0x22, 0,
                                                        0},
                                           SetCountCase{"ByteWinsOverTheFlags", 0x22, 2, 2}),
                         CaseName());

TEST(GeometrySection, MoreThanTwoTextureSetsFail) {
    RwGeometrySection geometry;
    EXPECT_THROWS_MESSAGE(
        readSection(
            geometry,
            geometryBytes(cat({geometryHead(0x22, 3, 0, 0, 0), morphTarget(0, 0)}), kEmptyBinMesh)),
        "more than 2 uv maps not suported");
}

struct StampCase {
    std::string name;
    uint32_t stamp;
    bool lighting;  // three lighting floats behind the counts
};

void PrintTo(const StampCase& row, std::ostream* out) {
    *out << row.name;
}

class GeometryStamp : public ::testing::TestWithParam<StampCase> {};

TEST_P(GeometryStamp, BelowVersion34StoresLightingAfterTheCounts) {
    // Flags 0x12 announce positions and normals. A reader that missed the three lighting floats
    // would take 0.5, 0.25, 1, 1 for the sphere and get radius 1; one that skipped three floats
    // where there are none would get 7, the x of the position.
    const Bytes data = cat({
        geometryHead(0x12, 0, 0, 0, 1), GetParam().lighting ? f32s({0.5f, 0.25f, 1}) : Bytes(),
        morphTarget(1, 1), f32s({7, 8, 9}),  // position
        f32s({0, 1, 0}),                     // normal
    });
    RwGeometrySection geometry;
    readSection(geometry, geometryBytes(data, kEmptyBinMesh, GetParam().stamp));
    ASSERT_EQ(geometry.positions.getCount(), 1u);
    EXPECT_EQ(geometry.positions.at(0).z, 9.0f);
    ASSERT_EQ(geometry.normals.getCount(), 1u);
    EXPECT_EQ(geometry.normals.at(0).y, 1.0f);
    EXPECT_EQ(geometry.boundingSphere.radius, 4.0f);
}

// The second and third rows stand on either side of the limit. The last stamp has nothing in its
// upper 16 bits, so its version has to be found differently.
INSTANTIATE_TEST_SUITE_P(GeometrySection, GeometryStamp,
                         ::testing::Values(StampCase{"Version3603", 0x1803FFFF, false},
                                           StampCase{"Version3400", 0x1000FFFF, false},
                                           StampCase{"Version3302", 0x0C02FFFF, true},
                                           StampCase{"OldFormVersion310", 0x00000310, true}),
                         CaseName());

TEST(GeometrySection, MorphTargetsAfterTheFirstAreSkipped) {
    // The second target takes 36 bytes (24 + 12) between the first and the end of the Struct. Its
    // position differs, so a reader that let it replace the first would give x = 2.
    const Bytes data = cat({
        geometryHead(0x22, 0, 0, 0, 1, 2), morphTarget(1, 0), f32s({1, 1, 1}),  // first: kept
        morphTarget(1, 0), f32s({2, 2, 2}),                                     // second: skipped
    });
    RwGeometrySection geometry;
    readSection(geometry, geometryBytes(data, kEmptyBinMesh));
    ASSERT_EQ(geometry.positions.getCount(), 1u);
    EXPECT_EQ(geometry.positions.at(0).x, 1.0f);
}

// The native Struct claims one set, 5 triangles and 5 vertices but holds 40 bytes, with none of
// these arrays. Reading them would run into the material list, so the native byte has to be looked
// at before the counts are used.
TEST(GeometrySection, NativeGeometryKeepsItsSphereAndSkipsItsExtension) {
    // Platform data in place of the triangles, the bin mesh and everything else: a reader
    // that stopped in front of the extension would take it for the next geometry.
    const Bytes native = geometryBytes(cat({geometryHead(0x22, 1, 1, 5, 5), morphTarget(0, 0)}),
                                       sized(0x510, Bytes(20, 0x99)));
    const Bytes plain =
        geometryBytes(cat({geometryHead(0x22, 0, 0, 0, 0), morphTarget(0, 0)}), kEmptyBinMesh);
    RwGeometryListSection list;
    readSection(list, sized(26, cat({sized(1, u32s({2})), native, plain})));
    ASSERT_EQ(list.getCount(), 2u);
    EXPECT_EQ(list.at(0).boundingSphere.x, 1.0f);
    EXPECT_EQ(list.at(0).uvMap1.getCount(), 0u);
    EXPECT_EQ(list.at(0).triangles.getCount(), 0u);
    EXPECT_TRUE(list.at(1).loaded);
    EXPECT_TRUE(list.at(1).binMesh.loaded);
}

TEST(GeometrySection, TheExtensionMustStartWithTheBinMesh) {
    // The bin mesh is there, but second, so it is the order that fails. The sizes add up to 104,
    // where the first header inside the extension starts, and 39056120 is 0x253F2F8 in decimal.
    const Bytes bytes = geometryBytes(cat({geometryHead(0x22, 0, 0, 0, 0), morphTarget(0, 0)}),
                                      cat({sized(0x253F2F8, u32s({1})), kEmptyBinMesh}));
    // geometry 12, Struct 12 + 40, material list 28, extension header 12
    RwGeometrySection geometry;
    EXPECT_THROWS_MESSAGE(readSection(geometry, bytes),
                          "expected header of type 1294 at position 104, but got 39056120 instead");
}

TEST(GeometrySection, SkinOfAGeometryWithoutVerticesFails) {
    const Bytes bytes = geometryBytes(cat({geometryHead(0x22, 0, 0, 0, 0), morphTarget(0, 0)}),
                                      cat({kEmptyBinMesh, sized(278, Bytes(16, 0))}));
    RwGeometrySection geometry;
    // A count of 0 is taken as unknown, since the skin's own data doesn't tell how many vertices
    // it covers. \xB4 is a single byte in the message; the escape ends at the t because that is no
    // hex digit.
    EXPECT_THROWS_MESSAGE(readSection(geometry, bytes),
                          "can\xB4t load section with unknown vertex count");
    EXPECT_FALSE(geometry.skin.isPresent());
}

struct VertexCountCase {
    const char* name;
    uint32_t vertices;
    std::string message;
};

class GeometryVertexCount : public testing::TestWithParam<VertexCountCase> {};

TEST_P(GeometryVertexCount, CannotAskForMoreThanTheStreamHolds) {
    RwGeometrySection geometry;
    // Flag 0x08 announces prelit colours of 4 bytes per vertex, and the stream has none. For
    // 1000000 vertices the array can still be made and the read of 4000000 bytes fails; for
    // 4294967295 making the array fails before the read.
    const Bytes data = cat({geometryHead(0x2A, 0, 0, 0, GetParam().vertices), morphTarget(0, 0)});
    EXPECT_THROWS_MESSAGE(readSection(geometry, geometryBytes(data, kEmptyBinMesh)),
                          GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(Counts, GeometryVertexCount,
                         testing::Values(VertexCountCase{"PastTheStream", 1000000,
                                                         "failed reading 4000000 Byte from file"},
                                         VertexCountCase{
                                             "PastAnyArray", 0xFFFFFFFF,
                                             "failed to alocate Array with 4294967295 elements"}),
                         CaseName());

TEST(BinMeshSection, TotalIndexCountIsNotChecked) {
    RwBinMeshSection binMesh;
    // In order: strips flag 0, one split, a total of 99, then the split's 3 indices and material
    // 2. The split's own count decides how many indices are read, and the total has no effect on
    // the result.
    readSection(binMesh, sized(1294, u32s({0, 1, 99, 3, 2, 0, 1, 2})));
    ASSERT_EQ(binMesh.getCount(), 1u);
    EXPECT_FALSE(binMesh.strips);
    EXPECT_EQ(binMesh.at(0).materialIndex, 2u);
    EXPECT_EQ(dataBytes(binMesh.at(0)), u32s({0, 1, 2}));
}

TEST(SkinSection, OlderLayoutHasAWordBeforeEveryMatrixAndNoTrailer) {
    Bytes matrices;
    for (uint32_t bone = 0; bone < 2; ++bone) {
        matrices = cat({matrices, u32s({0xDEADDEAD}), Bytes(64, static_cast<uint8_t>(bone + 1))});
    }
    // The first vertex has bones 3 and 1 at 0.5 each, the second has 0 at 0.75 and 2 at 0.25; the
    // other slots have weight 0. With two bones, 3 and 2 drop out, which leaves 0 and 1.
    const Bytes content = cat({
        fromHex("02 00 00 00"),              // 2 bones, no used-bone list, maximum weights 0
        fromHex("03 01 00 00 00 02 01 00"),  // bone indices of two vertices
        f32s({0.5f, 0.5f, 0, 0, 0.75f, 0.25f, 0, 0}),
        matrices,
    });
    RwGeometrySection::RwSkin skin;
    // The skin's data has no vertex count, so it must be set before reading. Two vertices mean 8
    // bytes of indices and 32 of weights.
    skin.vertexCount = 2;
    readPlugins({&skin}, sized(278, content));
    ASSERT_TRUE(skin.isPresent());
    EXPECT_EQ(skin->maxWeightsPerVertex, 4u);
    // The bones that carry weight: 1, and 0 in the second vertex; 3 and 2 are past the bones.
    EXPECT_EQ(dataBytes(skin->usedBones), fromHex("00 01"));
    ASSERT_EQ(skin->inverseBoneMatrices.getCount(), 2u);
    EXPECT_EQ(dataBytes(skin->inverseBoneMatrices), cat({Bytes(64, 1), Bytes(64, 2)}));
}

TEST(GeometryPlugIns, TagOf0KeepsNothing) {
    RwGeometrySection::RwExtraVertColour colours;
    colours.vertexCount = 1;
    RwBreakable breakable;
    readPlugins({&colours, &breakable},
                cat({sized(0x253F2F9, u32s({0, 0xFFFFFFFF})), sized(0x253F2FD, u32s({0}))}));
    EXPECT_FALSE(colours.isPresent());
    EXPECT_FALSE(breakable.isPresent());
}

TEST(BreakableSection, NameWithoutTerminatorTakesTheWholeField) {
    // The writer cuts a name to 31 characters, as the round trip test shows, so a full field has
    // to be built by hand. The length of the field must end the name here, not a zero.
    const Bytes content = cat({
        u32s({1}),                                      // tag
        u32s({0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0}),  // no vertices or triangles, one entry
        textBytes("abcdefghijklmnopqrstuvwxyz012345"),  // 32 characters, no NUL
        Bytes(32, 0),                                   // second name table
        f32s({1, 2, 3}),
    });
    RwBreakable breakable;
    readPlugins({&breakable}, sized(0x253F2FD, content));
    ASSERT_TRUE(breakable.isPresent());
    ASSERT_EQ(breakable->entryNames.getCount(), 1u);
    EXPECT_EQ(breakable->entryNames.at(0), "abcdefghijklmnopqrstuvwxyz012345");
    EXPECT_FALSE(breakable->headerFlag);
}

}  // namespace

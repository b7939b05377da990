#include "rw/geometry_section.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "fixtures/rw_sections.h"
#include "tests/rw/section_bytes.h"

namespace {

void addMaterial(RwGeometrySection& geometry, ColorRGBA colour) {
    geometry.materialList.allocate(1, nullptr);
    geometry.materialList.at(0).colour = colour;
    geometry.materialList.instances.allocate(1, nullptr);
    geometry.materialList.instances.at(0) = -1;
}

// The first four bytes of the Struct data: format flags and texture coordinate set count.
Bytes structHead(RwGeometrySection& geometry) {
    const Bytes bytes = written(geometry);
    return Bytes(bytes.begin() + 24, bytes.begin() + 28);  // behind geometry and Struct headers
}

// ---- Format flags

void nothing(RwGeometrySection&) {}

void oneSetNormalsWhiteMaterialLists(RwGeometrySection& g) {
    g.positions.allocate(2, nullptr);
    g.uvMap1.allocate(2, nullptr);
    g.normals.allocate(2, nullptr);
    addMaterial(g, ColorRGBA{});
}

void twoSets(RwGeometrySection& g) {
    g.positions.allocate(1, nullptr);
    g.uvMap1.allocate(1, nullptr);
    g.uvMap2.allocate(1, nullptr);
}

void secondSetAlone(RwGeometrySection& g) {
    g.positions.allocate(1, nullptr);
    g.uvMap2.allocate(1, nullptr);
}

void prelitStrips(RwGeometrySection& g) {
    g.positions.allocate(1, nullptr);
    g.prelitColours.allocate(1, nullptr);
    g.binMesh.strips = true;
}

void alphaBelowOpaque(RwGeometrySection& g) {
    addMaterial(g, ColorRGBA{255, 255, 255, 254});
}

struct FlagsCase {
    std::string name;
    void (*build)(RwGeometrySection&);
    uint16_t flags;
    uint8_t setCount;
};

void PrintTo(const FlagsCase& row, std::ostream* out) {
    *out << row.name;
}

class GeometryFlags : public ::testing::TestWithParam<FlagsCase> {};

TEST_P(GeometryFlags, FollowTheFilledArrays) {
    RwGeometrySection geometry;
    GetParam().build(geometry);
    EXPECT_EQ(geometry.getFormatFlags(), GetParam().flags);
    EXPECT_EQ(geometry.getTextureSetCount(), GetParam().setCount);
    EXPECT_BYTES(structHead(geometry),
                 cat({u16s({GetParam().flags}), Bytes{GetParam().setCount, 0}}));
}

const FlagsCase kFlagsCases[] = {
    {"NoVerticesStillHasPositions", nothing, 0x22, 0},  // positions | lit
    {"OneSetNormalsWhiteMaterialLists", oneSetNormalsWhiteMaterialLists, 0x36, 1},
    {"TwoSets", twoSets, 0xA2, 2},  // | two or more sets
    {"SecondSetAloneIsNoSet", secondSetAlone, 0x22, 0},
    {"PrelitStrips", prelitStrips, 0x2B, 0},                   // | prelit | strips
    {"AlphaBelowOpaqueModulates", alphaBelowOpaque, 0x62, 0},  // | modulate material colour
};

INSTANTIATE_TEST_SUITE_P(RwGeometrySection, GeometryFlags, ::testing::ValuesIn(kFlagsCases),
                         CaseName());

// ---- Layout

// Three vertices with positions and one texture coordinate set, one triangle, one untextured
// material and a bin mesh of one triangle list.
RwGeometrySection smallGeometry() {
    RwGeometrySection geometry;
    const Vertex positions[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    const FloatVector<2> uvs[3] = {{0, 0}, {1, 0}, {0, 1}};
    const MeshFace face{1, 0, 0, 2};  // triangle (0, 1, 2) in stream order
    geometry.positions.allocate(3, positions);
    geometry.uvMap1.allocate(3, uvs);
    geometry.triangles.allocate(1, &face);
    geometry.boundingSphere = {0.5f, 0.5f, 0, 1};
    addMaterial(geometry, ColorRGBA{});
    geometry.binMesh.allocate(1, nullptr);
    const unsigned int indices[3] = {0, 1, 2};
    geometry.binMesh.at(0).allocate(3, indices);
    return geometry;
}

TEST(RwGeometrySection, WritesStructMaterialListAndBinMesh) {
    RwGeometrySection geometry = smallGeometry();
    EXPECT_EQ(geometry.getStructSize(), 108);  // 40 + 36 positions + 24 uvs + 8 triangle
    // clang-format off
    const Bytes expected = cat({
        header(15, 272),                          // 12 + 108 + 96 + 12 + 44
        header(1, 108),                           // Struct
        u16s({0x26}), fromHex("01 00"),           // flags, one set, not native
        u32s({1, 3, 1}),                          // triangles, vertices, morph targets
        f32s({0, 0, 1, 0, 0, 1}),                 // texture coordinates
        u16s({1, 0, 0, 2}),                       // second, first, material, third
        f32s({0.5f, 0.5f, 0, 1}),                 // bounding sphere
        u32s({1, 0}),                             // has positions, has normals
        f32s({0, 0, 0, 1, 0, 0, 0, 1, 0}),        // positions
        header(8, 84),                            // material list
        header(1, 8), u32s({1, 0xFFFFFFFF}),      // one slot, -1
        header(7, 52),                            // its material
        header(1, 28), u32s({0, 0xFFFFFFFF}),     // flags, white
        u32s({0x00FEA3DC, 0}), f32s({1, 1, 1}),   // unused, no texture, lighting
        header(3, 0),                             // material extension
        header(3, 44),                            // geometry extension: bin mesh only
        header(1294, 32), u32s({0, 1, 3}),        // lists, one split, 3 indices
        u32s({3, 0}), u32s({0, 1, 2}),            // the split
    });
    // clang-format on
    EXPECT_BYTES(written(geometry), expected);
    EXPECT_EQ(geometry.getSize(), static_cast<int32_t>(expected.size()));
}

TEST(RwGeometrySection, WithoutVerticesWritesNoPositionBytes) {
    RwGeometrySection geometry;
    // clang-format off
    EXPECT_BYTES(written(geometry), cat({
        header(15, 116),                          // geometry
        header(1, 40),                            // Struct
        u16s({0x22}), fromHex("00 00"),           // flags, no sets
        u32s({0, 0, 1}),                          // no triangles, no vertices
        f32s({0, 0, 0, 0}),                       // bounding sphere
        u32s({0, 0}),                             // no positions, no normals
        header(8, 16),                            // material list
        header(1, 4), u32s({0}),                  // no materials
        header(3, 24),                            // extension
        header(1294, 12), u32s({0, 0, 0}),        // empty bin mesh
    }));
    // clang-format on
}

TEST(RwGeometrySection, WritesPlugInsInExtensionOrder) {
    RwGeometrySection geometry;
    geometry.binaryData.emplace("\x7f", 1u);
    geometry.extraVertColour.emplace(9u, 0u);
    geometry.breakable.emplace();
    geometry.skin.emplace().complete();
    const Bytes bytes = written(geometry);
    const Bytes extension(bytes.begin() + 12 + 52 + 28, bytes.end());
    // clang-format off
    EXPECT_BYTES(extension, cat({
        header(3, 24 + 28 + 68 + 16 + 13),        // extension
        header(1294, 12), u32s({0, 0, 0}),        // bin mesh
        header(278, 16), fromHex("00 00 04 00"),  // skin: no bones, 4 weights
        u32s({0, 0, 0}),                          //   its trailer
        header(0x253F2FD, 56), u32s({1}),         // breakable, tag
        Bytes(52, 0),                             //   its header
        header(0x253F2F9, 4), u32s({9}),          // extra colours: tag only
        header(0x253F2F8, 1), fromHex("7f"),      // opaque data
    }));
    // clang-format on
}

TEST(RwGeometrySection, SecondSetWithoutFirstIsNeitherCountedNorWritten) {
    RwGeometrySection geometry;
    geometry.positions.allocate(2, nullptr);
    geometry.uvMap2.allocate(2, nullptr);
    EXPECT_EQ(geometry.getStructSize(), 40 + 24);
    const Bytes bytes = written(geometry);
    EXPECT_EQ(static_cast<int32_t>(bytes.size()), geometry.getSize());
}

TEST(RwGeometrySection, SizesKeepTheirFirstValues) {
    RwGeometrySection geometry = smallGeometry();
    const int32_t size = geometry.getSize();
    geometry.normals.allocate(3, nullptr);
    geometry.binMesh.at(0).allocate(6, nullptr);
    geometry.materialList.at(0).texture.emplace("late");
    EXPECT_EQ(geometry.getStructSize(), 108);
    EXPECT_EQ(geometry.getSize(), size);
    EXPECT_EQ(geometry.binMesh.getSize(), 44);
    EXPECT_EQ(geometry.materialList.getSize(), 96);
}

TEST(RwGeometrySection, WritesArraysInBlocksWhateverTheVertexCount) {
    RwGeometrySection small = fixture::fullGeometry(4);
    RwGeometrySection large = fixture::fullGeometry(4000);
    MemoryOutStream smallOut;
    MemoryOutStream largeOut;
    small.write(smallOut);
    large.write(largeOut);
    EXPECT_EQ(largeOut.writeCalls(), smallOut.writeCalls());
    EXPECT_EQ(static_cast<int32_t>(largeOut.bytes().size()), large.getSize());
}

}  // namespace

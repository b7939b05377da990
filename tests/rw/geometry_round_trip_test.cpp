// Every geometry section and plug-in the writer produces, written, read back, compared member
// by member and written again to the same bytes.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "fixtures/rw_sections.h"
#include "rw/bin_mesh_section.h"
#include "rw/binary_data_section.h"
#include "rw/breakable_section.h"
#include "rw/geometry_list_section.h"
#include "rw/geometry_section.h"
#include "tests/rw/section_bytes.h"
#include "tests/rw/section_reading.h"

namespace {

// Arrays are compared as raw bytes, so a different count fails as well as a different value. A
// failed ASSERT leaves this function but not the test that called it.
void expectSameGeometry(RwGeometrySection& original, RwGeometrySection& copy) {
    EXPECT_EQ(dataBytes(copy.prelitColours), dataBytes(original.prelitColours));
    EXPECT_EQ(dataBytes(copy.uvMap1), dataBytes(original.uvMap1));
    EXPECT_EQ(dataBytes(copy.uvMap2), dataBytes(original.uvMap2));
    EXPECT_EQ(dataBytes(copy.triangles), dataBytes(original.triangles));
    EXPECT_EQ(dataBytes(copy.positions), dataBytes(original.positions));
    EXPECT_EQ(dataBytes(copy.normals), dataBytes(original.normals));
    // Four floats compared bit by bit; 0 and -0 would count as different.
    EXPECT_EQ(recordBytes(&copy.boundingSphere, 16), recordBytes(&original.boundingSphere, 16));
    ASSERT_EQ(copy.materialList.getCount(), original.materialList.getCount());
    for (uint32_t i = 0; i < original.materialList.getCount(); ++i) {
        expectSameMaterial(original.materialList.at(i), copy.materialList.at(i));
    }
    EXPECT_EQ(copy.binMesh.strips, original.binMesh.strips);
    ASSERT_EQ(copy.binMesh.getCount(), original.binMesh.getCount());
    for (uint32_t i = 0; i < original.binMesh.getCount(); ++i) {
        EXPECT_EQ(copy.binMesh.at(i).materialIndex, original.binMesh.at(i).materialIndex);
        EXPECT_EQ(dataBytes(copy.binMesh.at(i)), dataBytes(original.binMesh.at(i)));
    }
    // Both holders must agree before either is dereferenced. Otherwise a skin lost in reading
    // would be looked up through an empty holder below.
    ASSERT_EQ(copy.skin.isPresent(), original.skin.isPresent());
    if (original.skin.isPresent()) {
        EXPECT_EQ(copy.skin->maxWeightsPerVertex, original.skin->maxWeightsPerVertex);
        EXPECT_EQ(dataBytes(copy.skin->usedBones), dataBytes(original.skin->usedBones));
        EXPECT_EQ(dataBytes(copy.skin->boneIndices), dataBytes(original.skin->boneIndices));
        EXPECT_EQ(dataBytes(copy.skin->boneWeights), dataBytes(original.skin->boneWeights));
        EXPECT_EQ(dataBytes(copy.skin->inverseBoneMatrices),
                  dataBytes(original.skin->inverseBoneMatrices));
    }
    ASSERT_EQ(copy.extraVertColour.isPresent(), original.extraVertColour.isPresent());
    if (original.extraVertColour.isPresent()) {
        EXPECT_EQ(copy.extraVertColour->colourTag, original.extraVertColour->colourTag);
        EXPECT_EQ(dataBytes(*copy.extraVertColour), dataBytes(*original.extraVertColour));
    }
    ASSERT_EQ(copy.binaryData.isPresent(), original.binaryData.isPresent());
    if (original.binaryData.isPresent()) {
        EXPECT_EQ(bytesOf(*copy.binaryData), bytesOf(*original.binaryData));
    }
    // Presence is all that is compared here; RoundTripsHeaderMeshAndEntries goes through the
    // members.
    ASSERT_EQ(copy.breakable.isPresent(), original.breakable.isPresent());
}

struct GeometryCase {
    std::string name;
    // Builds a new geometry for each test, so no case sees sizes or values left by another.
    std::function<RwGeometrySection()> build;
};

void PrintTo(const GeometryCase& row, std::ostream* out) {
    *out << row.name;
}

class GeometryRoundTrip : public ::testing::TestWithParam<GeometryCase> {};

TEST_P(GeometryRoundTrip, ReadsEveryMemberAndWritesTheSameBytes) {
    RwGeometrySection original = GetParam().build();
    RwGeometrySection copy;
    // Fills the copy, so it has to come before the comparison of members. Equal bytes alone
    // wouldn't reveal a member that the writer leaves out, as both streams would lack it; the
    // comparison of members does.
    expectRoundTrip(original, copy);
    expectSameGeometry(original, copy);
}

RwGeometrySection oneSetWithNormals() {
    RwGeometrySection geometry;
    geometry.positions.allocate(3, nullptr);
    geometry.normals.allocate(3, nullptr);
    geometry.uvMap1.allocate(3, nullptr);
    // A value at the last vertex makes sure that the set is read to its end.
    geometry.uvMap1.at(2) = FloatVector<2>{0.5f, 1.0f};
    geometry.triangles.allocate(1, nullptr);
    // The members are in stream order: second, first, material, third. This is triangle (0, 1, 2)
    // with material 0.
    geometry.triangles.at(0) = MeshFace{1, 0, 0, 2};
    geometry.materialList.allocate(1, nullptr);
    geometry.materialList.instances.allocate(1, nullptr);
    // -1 marks a slot whose material follows as a section of its own, so the list needs one
    // material for it.
    geometry.materialList.instances.at(0) = -1;
    geometry.binMesh.allocate(1, nullptr);
    const unsigned int indices[3] = {0, 1, 2};
    geometry.binMesh.at(0).allocate(3, indices);
    return geometry;
}

INSTANTIATE_TEST_SUITE_P(
    GeometrySection, GeometryRoundTrip,
    ::testing::Values(GeometryCase{"Empty", [] { return RwGeometrySection(); }},
                      GeometryCase{"OneSetWithNormals", oneSetWithNormals},
                      GeometryCase{"PrelitStrips",
                                   [] {
                                       // Additions have to come before the first getSize(): a size
                                       // keeps its first value, and arrays allocated later would
                                       // not be counted in it.
                                       RwGeometrySection geometry = oneSetWithNormals();
                                       geometry.prelitColours.allocate(3, nullptr);
                                       geometry.prelitColours.at(0) = ColorRGBA{1, 2, 3, 4};
                                       geometry.binMesh.strips = true;
                                       return geometry;
                                   }},
                      GeometryCase{"EveryPlugIn", [] { return fixture::fullGeometry(); }}),
    CaseName());

TEST(GeometryListSection, GeometriesWhoseExtensionEndsWithTheBinMeshAllRead) {
    // The bin mesh is the last plug-in of each extension and ends with its geometry: leaving
    // it must not leave the geometry list too.
    RwGeometryListSection original;
    // The first geometry stays empty: its extension holds just a bin mesh of three words.
    original.allocate(3, nullptr);
    original.at(1) = oneSetWithNormals();
    original.at(2) = fixture::fullGeometry(2);

    RwGeometryListSection copy;
    expectRoundTrip(original, copy);
    ASSERT_EQ(copy.getCount(), 3u);
    for (uint32_t i = 0; i < 3; ++i) {
        // Adds the index to failure messages, as the lines inside expectSameGeometry() are the
        // same for all three.
        SCOPED_TRACE(i);
        expectSameGeometry(original.at(i), copy.at(i));
    }
}

TEST(BinMeshSection, RoundTripsSplitsAndTheStripsFlag) {
    RwBinMeshSection original;
    original.strips = true;
    original.allocate(3, nullptr);
    const unsigned int indices[5] = {4, 3, 2, 1, 0};
    original.at(0).allocate(5, indices);
    // Takes 8 bytes and no index, so the next split must start right behind it. The three splits
    // take 28, 8 and 16 bytes.
    original.at(1).materialIndex = 7;  // no indices
    original.at(2).allocate(2, indices);
    original.at(2).materialIndex = 1;

    RwBinMeshSection copy;
    expectRoundTrip(original, copy);
    EXPECT_TRUE(copy.strips);
    ASSERT_EQ(copy.getCount(), 3u);
    for (uint32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(copy.at(i).materialIndex, original.at(i).materialIndex);
        EXPECT_EQ(dataBytes(copy.at(i)), dataBytes(original.at(i)));
    }
}

TEST(SkinSection, RoundTripsThroughTheGeometrysHolder) {
    RwGeometrySection geometry = fixture::fullGeometry(4);
    RwGeometrySection::RwSkin copy;
    // The skin's data doesn't hold the count; left at 0, reading would fail with the message about
    // an unknown vertex count.
    copy.vertexCount = 4;
    expectPluginRoundTrip(geometry.skin, copy);
    EXPECT_EQ(copy->maxWeightsPerVertex, 4u);
    // Checked against fixed bytes: a stored list has to come back as it is, while in the older
    // layout the list is worked out from the weights.
    EXPECT_EQ(dataBytes(copy->usedBones), fromHex("01 02"));
    EXPECT_EQ(dataBytes(copy->boneIndices), dataBytes(geometry.skin->boneIndices));
    EXPECT_EQ(dataBytes(copy->boneWeights), dataBytes(geometry.skin->boneWeights));
    EXPECT_EQ(dataBytes(copy->inverseBoneMatrices), dataBytes(geometry.skin->inverseBoneMatrices));
}

TEST(ExtraVertColourSection, RoundTripsTagAndColours) {
    RwGeometrySection::RwExtraVertColour original;
    // Tag and number of colours. The tag must not be 0, because reading then keeps nothing and
    // there would be no copy to look into.
    RwExtraVertColourSection& colours = original.emplace(9u, 2u);
    colours.at(1) = ColorRGBA{10, 20, 30, 40};
    RwGeometrySection::RwExtraVertColour copy;
    // The data are a tag and the colours, 4 + 2 * 4 = 12 bytes, with no count among them.
    copy.vertexCount = 2;
    expectPluginRoundTrip(original, copy);
    EXPECT_EQ(copy->colourTag, 9u);
    EXPECT_EQ(dataBytes(*copy), dataBytes(colours));
}

TEST(BreakableSection, RoundTripsHeaderMeshAndEntries) {
    RwBreakable original;
    RwBreakableSection& breakable = original.emplace();
    // Anything but 0 will do: with tag 0 the copy would stay empty.
    breakable.tag = 0x55;
    breakable.headerFlag = true;
    for (uint32_t i = 0; i < 3; ++i) {
        // Different numbers in the three groups of words let a mix-up between them show.
        breakable.headerWords1[i] = 10 + i;
    }
    breakable.headerWords2[1] = 20;
    breakable.headerWords3[3] = 30;
    // Lengths go together: two vertices, coordinates and colours, one face and face value, two
    // names and vectors. The header counts vertices, triangles and entries, not each array.
    breakable.vertices.allocate(2, nullptr);
    breakable.vertices.at(1) = Vertex{1, 2, 3};
    breakable.texCoords.allocate(2, nullptr);
    breakable.colours.allocate(2, nullptr);
    breakable.faces.allocate(1, nullptr);
    breakable.faces.at(0) = Face<unsigned short>{{0, 1, 1}};
    breakable.faceValues.allocate(1, nullptr);
    breakable.faceValues.at(0) = 6;
    breakable.entryNames.resize(2);
    breakable.entryNames.at(0) = "glass";
    breakable.entryNames.at(1) = "a name that is longer than thirty-one characters";
    breakable.entryVectors.allocate(2, nullptr);
    breakable.entryVectors.at(1) = StaticVector<float, 3>{{4, 5, 6}};

    RwBreakable copy;
    expectPluginRoundTrip(original, copy);
    const RwBreakableSection& read = *copy;
    EXPECT_EQ(read.tag, 0x55u);
    EXPECT_TRUE(read.headerFlag);
    // 12, 8 and 16 bytes are 3, 2 and 4 words.
    EXPECT_EQ(recordBytes(read.headerWords1, 12), recordBytes(breakable.headerWords1, 12));
    EXPECT_EQ(recordBytes(read.headerWords2, 8), recordBytes(breakable.headerWords2, 8));
    EXPECT_EQ(recordBytes(read.headerWords3, 16), recordBytes(breakable.headerWords3, 16));
    EXPECT_EQ(dataBytes(read.vertices), dataBytes(breakable.vertices));
    EXPECT_EQ(dataBytes(read.texCoords), dataBytes(breakable.texCoords));
    EXPECT_EQ(dataBytes(read.colours), dataBytes(breakable.colours));
    EXPECT_EQ(dataBytes(read.faces), dataBytes(breakable.faces));
    EXPECT_EQ(dataBytes(read.faceValues), dataBytes(breakable.faceValues));
    ASSERT_EQ(read.entryNames.getCount(), 2u);
    EXPECT_EQ(read.entryNames.at(0), "glass");
    // The name's field has 32 bytes and the writer keeps the last for a zero, so 31 characters
    // come back. The expected text is therefore spelled out instead of taken from the original.
    EXPECT_EQ(read.entryNames.at(1), "a name that is longer than thir") << "as it was written";
    EXPECT_EQ(dataBytes(read.entryVectors), dataBytes(breakable.entryVectors));
}

TEST(GeometryOpaqueData, RoundTrips) {
    RwOptionalBinaryDataSection<kRwGeometryDataId> original;
    // The length counts the six letters without a terminator, and that is what has to come back.
    original.emplace("opaque", 6u);
    RwOptionalBinaryDataSection<kRwGeometryDataId> copy;
    expectPluginRoundTrip(original, copy);
    EXPECT_EQ(bytesOf(*copy), "opaque");
}

}  // namespace

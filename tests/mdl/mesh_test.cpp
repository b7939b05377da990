/*
 * Checks how index lists grouped by material become mesh faces, both for plain triangle lists and
 * for strips. The tests build a split list, let toFaces fill a face container and compare the
 * container's raw bytes with bytes from faceBytes. For triangle lists the caller states the face
 * count and the vertex count, and countSplitTriangles tells beforehand how many triangles will be
 * kept, so its result can be passed on to toFaces with the same vertex count. Too small a face
 * count is an error, while too large a one leaves zero faces at the end.
 */
#include "mdl/mesh.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <utility>
#include <vector>

#include "core/data_container.h"
#include "core/element_types.h"
#include "core/material_split.h"
#include "tests/support/test_support.h"

namespace {

// Builds a list of splits from (material, indices) pairs.
RsMaterialSplitList<unsigned short> splits(
    std::initializer_list<std::pair<uint32_t, std::vector<unsigned short>>> parts,
    bool strips = false) {
    RsMaterialSplitList<unsigned short> list;
    list.resize(static_cast<uint32_t>(parts.size()));
    uint32_t s = 0;
    for (const auto& part : parts) {
        auto& split = list.at(s++);
        split.allocate(static_cast<uint32_t>(part.second.size()), part.second.data());
        split.materialIndex = part.first;
    }
    // The flag holds for the whole list, so one list cannot mix strips and triangle lists.
    list.strips = strips;
    return list;
}

Bytes facesOf(const DataContainer<MeshFace>& faces) {
    return dataBytes(faces);
}

TEST(MaterialSplits, TriangleListsBecomeFacesInSplitOrder) {
    auto list = splits({{0, {0, 1, 2}}, {1, {3, 4, 5, 6, 7, 8}}});
    DataContainer<MeshFace> faces;
    toFaces(list, faces, 3, 9);
    // faceBytes takes the second corner, the first corner, the material and then the third corner:
    // triangle 3, 4, 5 of material 1 is faceBytes(4, 3, 1, 5).
    EXPECT_EQ(facesOf(faces),
              cat({faceBytes(1, 0, 0, 2), faceBytes(4, 3, 1, 5), faceBytes(7, 6, 1, 8)}));

    // A header count beyond what the splits hold leaves zero faces, not heap leftovers.
    toFaces(list, faces, 4, 9);
    EXPECT_EQ(facesOf(faces), cat({faceBytes(1, 0, 0, 2), faceBytes(4, 3, 1, 5),
                                   faceBytes(7, 6, 1, 8), faceBytes(0, 0, 0, 0)}));

    // Three triangles with room for two: the third face would go to index 2, and the container's
    // bounds check stops it.
    EXPECT_THROWS_MESSAGE(toFaces(list, faces, 2, 9),
                          "Array index out of bounds: no index 2 in Array with 2 elements");
    // Four indices are not a whole number of triangles. The call throws although the counts of 5
    // faces and 9 vertices leave ample room.
    auto ragged = splits({{0, {0, 1, 2, 3}}});
    EXPECT_THROWS_MESSAGE(toFaces(ragged, faces, 5, 9), "");
}

TEST(MaterialSplits, EmptySplitsGiveNoFace) {
    // The face must carry material 2, the materialIndex of its own split, and not the split's
    // position 1 or the empty split's 4.
    auto list = splits({{4, {}}, {2, {5, 6, 7}}});
    DataContainer<MeshFace> faces;
    toFaces(list, faces, 1, 8);
    EXPECT_EQ(facesOf(faces), faceBytes(6, 5, 2, 7));
}

struct StripCase {
    const char* name;
    std::vector<unsigned short> indices;
    Bytes expected;
};

class MaterialSplitStrips : public testing::TestWithParam<StripCase> {};

// Each index from the third on closes a triangle with the two before it. Triangles with a repeated
// corner give no face.
TEST_P(MaterialSplitStrips, AlternateTheirWindingAndDropDegenerates) {
    const StripCase& row = GetParam();
    RsMaterialSplitList<unsigned short> list;
    list.resize(1);
    list.at(0).allocate(static_cast<uint32_t>(row.indices.size()), row.indices.data());
    list.at(0).materialIndex = 3;
    list.strips = true;
    DataContainer<MeshFace> faces;
    toFaces(list, faces, 999, 0);  // neither count is used for strips
    EXPECT_EQ(facesOf(faces), row.expected) << toHex(row.expected);
}

// In 0, 1, 2, 3 the second triangle is 1, 2, 3 and comes out as corners 2, 1, 3, its first two
// swapped to keep the facing. In the last row positions 1 to 4 repeat a corner, so just 4, 5, 6
// and 7, 8, 9 remain, the latter at odd position 5 and swapped.
INSTANTIATE_TEST_SUITE_P(
    Indices, MaterialSplitStrips,
    testing::Values(StripCase{"TwoTriangles",
                              {0, 1, 2, 3},
                              cat({faceBytes(1, 0, 3, 2), faceBytes(1, 2, 3, 3)})},
                    StripCase{"ADegenerateTriangle", {0, 1, 1, 2}, {}},
                    StripCase{"TooFewIndices", {0, 1}, {}},
                    StripCase{"DegeneratesBetweenTriangles",
                              {4, 5, 6, 6, 7, 7, 8, 9},
                              cat({faceBytes(5, 4, 3, 6), faceBytes(7, 8, 3, 9)})}),
    CaseName());

// Triangles that name a vertex at or past the vertex count are left out; the rest keep
// their order, numbered on, and the counts see only them.
struct StrayCase {
    const char* name;
    std::vector<unsigned short> first;   // material 0
    std::vector<unsigned short> second;  // material 1
    uint32_t vertexCount;
    Bytes faces;
    // kept and stray add up to the number of triangles in both splits.
    uint64_t kept;
    uint64_t stray;
};

// GoogleTest finds this overload by argument type and uses it to show the row in its output,
// instead of a dump of the struct's bytes.
void PrintTo(const StrayCase& row, std::ostream* out) {
    *out << row.name;
}

class StrayTriangles : public testing::TestWithParam<StrayCase> {};

TEST_P(StrayTriangles, AreLeftOutOfTheFaces) {
    const StrayCase& row = GetParam();
    auto list = splits({{0, row.first}, {1, row.second}});
    // Both calls must get the same vertex count, or the count of kept triangles would not match
    // the faces toFaces writes.
    const SplitTriangles counts = countSplitTriangles(list, row.vertexCount);
    EXPECT_EQ(counts.kept, row.kept);
    EXPECT_EQ(counts.stray, row.stray);
    DataContainer<MeshFace> faces;
    toFaces(list, faces, static_cast<uint32_t>(counts.kept), row.vertexCount);
    EXPECT_EQ(toHex(facesOf(faces)), toHex(row.faces));
}

// With 3 vertices the valid indices are 0 to 2, so 0, 1, 3 is stray, and one bad corner in any
// place drops the triangle. With no vertices even 0, 0, 0 is stray.
INSTANTIATE_TEST_SUITE_P(
    Lists, StrayTriangles,
    testing::Values(
        StrayCase{"NoneStray",
                  {0, 1, 2},
                  {2, 1, 0},
                  3,
                  cat({faceBytes(1, 0, 0, 2), faceBytes(1, 2, 1, 0)}),
                  2,
                  0},
        StrayCase{"IndexAtTheVertexCount", {0, 1, 3, 0, 1, 2}, {}, 3, faceBytes(1, 0, 0, 2), 1, 1},
        StrayCase{"AnyCornerOfTheTriangle",
                  {7, 0, 1, 0, 7, 1, 0, 1, 7},
                  {2, 1, 0},
                  3,
                  faceBytes(1, 2, 1, 0),
                  1,
                  3},
        StrayCase{
            "AWholeSplitEmptied", {0, 1, 2}, {5, 6, 7, 8, 9, 10}, 3, faceBytes(1, 0, 0, 2), 1, 2},
        StrayCase{"NoVerticesAtAll", {0, 1, 2}, {0, 0, 0, 1, 1, 1}, 0, {}, 0, 3}),
    CaseName());

TEST(StrayTriangles, DoNotCountAgainstTheTriangleCount) {
    // Two triangles kept of three: a count of 2 holds them, where the splits' three
    // triangles would not fit.
    auto list = splits({{0, {0, 1, 2, 0, 1, 9, 2, 1, 0}}});
    DataContainer<MeshFace> faces;
    // Triangle 0, 1, 9 is dropped, so 2, 1, 0 moves up to face 1.
    toFaces(list, faces, 2, 3);
    EXPECT_EQ(toHex(facesOf(faces)), toHex(cat({faceBytes(1, 0, 0, 2), faceBytes(1, 2, 0, 0)})));
    // Room for one face is still too little for the two kept, and the second fails at index 1.
    EXPECT_THROWS_MESSAGE(toFaces(list, faces, 1, 3),
                          "Array index out of bounds: no index 1 in Array with 1 elements");
}

}  // namespace

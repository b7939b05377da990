/*
 * Checks how a mesh's geometry block is decoded and how faces are built from it afterwards. A test
 * describes a mesh, lets the fixture builder turn it into a file, in some cases changes a field or
 * cuts the file at an offset the builder recorded, and then has readMesh construct a QvrMesh
 * there. Decoded arrays are compared with the description, and expected failures by their message.
 * Faces come only from a later buildFaces call, so a mesh can be read without error and still fail
 * at that point.
 */
#include "mdl/qvr_mesh.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "tests/mdl/model_reading.h"

namespace {

using fixture::format::kBare;
using fixture::format::kSkinned;
using fixture::format::kSkinnedUv2;
using fixture::format::kUv1;
using fixture::format::kUv2;

// Reads the geometry block of the first mesh of the first model, and reports where the
// stream was left.
struct ReadMesh {
    std::unique_ptr<QvrMesh> mesh;
    // Where the stream stood after the constructor, counted in the uncompressed data.
    uint32_t endPosition = 0;
};

ReadMesh readMesh(const fixture::ModelFile& file, Form form = Form::kPlain) {
    RsMemoryInStream in(stored(file, form));
    // Both streams end with this function, so the tests look at a mesh whose input is already
    // gone.
    QvrModelInStream stream(in);
    // The offset counts from the start of the uncompressed data, so one recorded layout serves
    // both forms.
    stream.seekChecked(file.models.at(0).meshes.at(0).geometry);
    ReadMesh result;
    result.mesh = std::make_unique<QvrMesh>(stream);
    result.endPosition = stream.tell();
    return result;
}

std::string meshFailure(const fixture::ModelFile& file, Form form = Form::kPlain) {
    return thrownMessage([&] { readMesh(file, form); });
}

fixture::ModelFile fileWith(const fixture::Mesh& mesh) {
    return fixture::buildModelFile(fixture::singleMeshModel(mesh));
}

Bytes facesOf(const QvrMesh& mesh) {
    DataContainer<MeshFace> faces;
    mesh.buildFaces(faces);
    // The raw bytes are compared with faceBytes() values, which checks the number, order and
    // content of the faces at once. What buildFaces throws passes through to the caller.
    return dataBytes(faces);
}

struct FormatCase {
    uint32_t format;
    // Bytes that one vertex takes in the file, all its parts together.
    uint32_t recordSize;
    bool texCoords1;
    bool texCoords2;
    bool skin;
};

class VertexFormats : public testing::TestWithParam<FormatCase> {};

TEST_P(VertexFormats, DecideTheRecordSizeAndTheArraysRead) {
    const FormatCase c = GetParam();
    fixture::Mesh description = fixture::triangleMesh(c.format);
    fixture::ModelFile file = fileWith(description);
    ReadMesh read = readMesh(file);
    const QvrMesh& mesh = *read.mesh;

    const uint32_t vertexData = file.models[0].meshes[0].vertices;
    // For a record of 52 bytes the stream must stand 156 bytes behind the start of the vertices,
    // so a reader that skips or repeats part of a record is caught here.
    EXPECT_EQ(read.endPosition, vertexData + 3 * c.recordSize) << "left behind the last vertex";
    ASSERT_EQ(mesh.vertexCount(), 3u);
    EXPECT_EQ(mesh.normals.getCount(), 3u);
    EXPECT_EQ(mesh.colours.getCount(), 3u);
    EXPECT_EQ(mesh.texCoords1.getCount(), c.texCoords1 ? 3u : 0u);
    EXPECT_EQ(mesh.texCoords2.getCount(), c.texCoords2 ? 3u : 0u);
    EXPECT_EQ(mesh.skin.getCount(), c.skin ? 3u : 0u);
    EXPECT_EQ(mesh.isSkinned(), c.skin);
    EXPECT_FALSE(mesh.hasExtraVertexColours());

    for (uint32_t i = 0; i < 3; ++i) {
        const fixture::Vertex& v = description.vertices[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(mesh.positions.at(i).x, v.position[0]);
        EXPECT_EQ(mesh.positions.at(i).y, v.position[1]);
        EXPECT_EQ(mesh.positions.at(i).z, v.position[2]);
        // Dividing a 16-bit value by 32768, a power of two, is exact in a float, so plain equality
        // is right.
        EXPECT_EQ(mesh.normals.at(i).x, v.normal[0] / 32768.0f);
        EXPECT_EQ(mesh.normals.at(i).y, v.normal[1] / 32768.0f);
        EXPECT_EQ(mesh.normals.at(i).z, v.normal[2] / 32768.0f);
        EXPECT_EQ(mesh.colours.at(i).blue, v.colour[0]);
        EXPECT_EQ(mesh.colours.at(i).alpha, v.colour[3]);
        if (c.texCoords1) {
            EXPECT_EQ(mesh.texCoords1.at(i).u, v.uv1[0]);
            EXPECT_EQ(mesh.texCoords1.at(i).v, v.uv1[1]);
        }
        if (c.texCoords2) {
            EXPECT_EQ(mesh.texCoords2.at(i).u, v.uv2[0]);
            EXPECT_EQ(mesh.texCoords2.at(i).v, v.uv2[1]);
        }
        if (c.skin) {
            for (int k = 0; k < 4; ++k) {
                EXPECT_EQ(mesh.skin.at(i).weight[k], v.weights[k]);
                EXPECT_EQ(mesh.skin.at(i).bone[k], v.bones[k]);
            }
        }
    }
}

// The sizes add up from 24 bytes: each texture coordinate set adds 8 and the skin adds 20 (four
// float weights and four bone bytes). For kSkinnedUv2 that is 24 + 8 + 8 + 20 = 60.
INSTANTIATE_TEST_SUITE_P(Mesh, VertexFormats,
                         testing::Values(FormatCase{kBare, 24, false, false, false},
                                         FormatCase{kUv1, 32, true, false, false},
                                         FormatCase{kUv2, 40, true, true, false},
                                         FormatCase{kSkinned, 52, true, false, true},
                                         FormatCase{kSkinnedUv2, 60, true, true, true},
                                         // Any other format has one texture coordinate set.
                                         FormatCase{0, 32, true, false, false},
                                         FormatCase{0x1F5E, 52, true, false, true},
                                         FormatCase{0x3256, 40, true, true, false},
                                         FormatCase{0x205E, 32, true, false, false}),
                         [](const testing::TestParamInfo<FormatCase>& row) {
                             // "format" takes 6 characters, a 32-bit value at most 8 hex digits
                             // and the end mark 1, so 15 of the 16 bytes can be used.
                             char name[16];
                             std::snprintf(name, sizeof name, "format%X", row.param.format);
                             return std::string(name);
                         });

TEST(Mesh, NormalsAreFixedPointAndColoursAreStoredBlueFirst) {
    fixture::Mesh description = fixture::triangleMesh(kBare);
    // 32767 / 32768 stays just under 1, while -32768 gives exactly -1: the range reaches its
    // negative end only.
    description.vertices[1].normal = {32767, 0, -32768};
    description.vertices[1].colour = {10, 20, 30, 40};
    ReadMesh read = readMesh(fileWith(description));
    const Vertex& normal = read.mesh->normals.at(1);
    EXPECT_EQ(normal.x, 0.999969482421875f);
    EXPECT_EQ(normal.y, 0.0f);
    EXPECT_EQ(normal.z, -1.0f);
    const ColorRGBA& colour = read.mesh->colours.at(1);
    // The stored bytes 10, 20, 30, 40 are blue, green, red and alpha, so red and blue change
    // places against the order of the description.
    EXPECT_EQ(colour.red, 30);
    EXPECT_EQ(colour.green, 20);
    EXPECT_EQ(colour.blue, 10);
    EXPECT_EQ(colour.alpha, 40);
}

TEST(Mesh, KeepsTheSphereAndTheTriangleCount) {
    fixture::Mesh description = fixture::triangleMesh();
    description.sphere = {1.5f, -2.0f, 3.25f, 8.0f};
    description.indexTotal = 8;  // rounded down to 2 triangles
    ReadMesh read = readMesh(fileWith(description));
    EXPECT_EQ(read.mesh->boundingSphere.x, 1.5f);
    EXPECT_EQ(read.mesh->boundingSphere.y, -2.0f);
    EXPECT_EQ(read.mesh->boundingSphere.z, 3.25f);
    EXPECT_EQ(read.mesh->boundingSphere.radius, 8.0f);
    EXPECT_EQ(read.mesh->triangleCount, 2u);
}

TEST(Mesh, SplitsKeepTheirOrderMaterialsAndEmptyOnes) {
    fixture::Mesh description = fixture::triangleMesh();
    // The empty split in the middle must keep its place and use up no indices, or the third split
    // would begin at the wrong one.
    description.splits = {{2, {0, 1, 2}}, {7, {}}, {1, {2, 1, 0, 0, 2, 1}}};
    ReadMesh read = readMesh(fileWith(description));
    const auto& splits = read.mesh->materialSplits;
    ASSERT_EQ(splits.getCount(), 3u);
    EXPECT_FALSE(splits.strips);
    EXPECT_EQ(splits.at(0).materialIndex, 2u);
    EXPECT_EQ(splits.at(1).materialIndex, 7u);
    EXPECT_EQ(splits.at(1).getCount(), 0u);
    ASSERT_EQ(splits.at(2).getCount(), 6u);
    EXPECT_EQ(splits.at(2).at(3), 0);
    EXPECT_EQ(splits.at(2).at(5), 1);
    // The vertices still follow the indices: the first one decodes to its own values.
    EXPECT_EQ(read.mesh->positions.at(2).x, description.vertices[2].position[0]);
}

TEST(Mesh, WithoutSplitsTheVerticesFollowTheHead) {
    fixture::Mesh description = fixture::triangleMesh();
    description.splits.clear();
    fixture::ModelFile file = fileWith(description);
    ReadMesh read = readMesh(file);
    EXPECT_EQ(read.mesh->materialSplits.getCount(), 0u);
    EXPECT_EQ(read.mesh->positions.at(1).y, description.vertices[1].position[1]);
    // With no split there are no indices to take corners from, so buildFaces leaves the container
    // empty.
    EXPECT_EQ(facesOf(*read.mesh), Bytes{});
}

struct FaceCase {
    const char* name;
    uint32_t indexTotal;
    Bytes faces;          // when reading succeeds
    const char* failure;  // otherwise
};

class MeshFaces : public testing::TestWithParam<FaceCase> {};

TEST_P(MeshFaces, AreNumberedAcrossSplitsUpToTheTriangleCount) {
    const FaceCase& row = GetParam();
    fixture::Mesh description = fixture::triangleMesh();
    // The three triangles are faces 0, 1 and 2, counted on from one split to the next, and each
    // takes the material of its split. The first two corners change places: 0, 1, 2 with material
    // 4 becomes faceBytes(1, 0, 4, 2).
    description.splits = {{4, {0, 1, 2}}, {5, {1, 2, 0, 2, 1, 0}}};
    description.indexTotal = row.indexTotal;
    // Reading must succeed for each row, also where the index total does not match the splits; the
    // mismatch matters only when faces are built.
    ReadMesh read = readMesh(fileWith(description));
    if (row.failure) {
        EXPECT_THROWS_MESSAGE(facesOf(*read.mesh), row.failure);
    } else {
        EXPECT_EQ(toHex(facesOf(*read.mesh)), toHex(row.faces));
    }
}

// The three faces of the splits above.
const Bytes kThreeFaces =
    cat({faceBytes(1, 0, 4, 2), faceBytes(2, 1, 5, 0), faceBytes(1, 2, 5, 0)});

// The index total divided by 3 limits the faces. 9 and 11 both allow 3, which is what the splits
// hold. 6 allows 2, so writing face 2 is out of bounds. 12 allows 4 and 0xFFFFFFFF far more, yet
// the result has just the 3 faces that were written.
INSTANTIATE_TEST_SUITE_P(
    IndexTotals, MeshFaces,
    testing::Values(FaceCase{"Exact", 9, kThreeFaces, nullptr},
                    FaceCase{"RoundedDown", 11, kThreeFaces, nullptr},
                    FaceCase{"OneShort",
                             6,
                             {},
                             "Array index out of bounds: no index 2 in Array with 2 elements"},
                    // No split writes a fourth face: there is none.
                    FaceCase{"OneSpare", 12, kThreeFaces, nullptr},
                    FaceCase{"TheLargestCount", 0xFFFFFFFF, kThreeFaces, nullptr}),
    CaseName());

TEST(Mesh, StripSplitsAlternateTheirWindingAndIgnoreTheTriangleCount) {
    // Files hold triangle lists only; a mesh marked as strips uses the same splits.
    fixture::Mesh description = fixture::triangleMesh();
    // Index 3 in the first strip needs a fourth vertex.
    description.vertices.push_back(fixture::sampleVertex(3));
    // In a strip each index after the second makes a face with the two before it. 0, 1, 2 has its
    // first corners swapped and 1, 2, 3 keeps them, which evens out the winding. The second strip
    // gives 0, 1, 1 and 1, 1, 2, which repeat a corner and make no face, and the third is too
    // short for one.
    description.splits = {{6, {0, 1, 2, 3}}, {7, {0, 1, 1, 2}}, {8, {2, 1}}};
    // This total allows one triangle, but two faces are expected: the limit does not hold for
    // strips.
    description.indexTotal = 3;
    ReadMesh read = readMesh(fileWith(description));
    // Set by hand, since the split list of a mesh read from a file has it off.
    read.mesh->materialSplits.strips = true;
    EXPECT_EQ(toHex(facesOf(*read.mesh)),
              toHex(cat({faceBytes(1, 0, 6, 2), faceBytes(1, 2, 6, 3)})));
}

TEST(Mesh, ARaggedSplitFailsWithTheEmptyMessage) {
    fixture::Mesh description = fixture::triangleMesh();
    description.splits = {{0, {0, 1, 2}}, {0, {0, 1}}};
    // A total of 6 allows two triangles, so the limit is not what fails: the second split has 2
    // indices, which make no whole triangle. Reading accepts this, and only buildFaces throws.
    description.indexTotal = 6;
    ReadMesh read = readMesh(fileWith(description));
    EXPECT_THROWS_MESSAGE(facesOf(*read.mesh), "");
}

TEST(Mesh, AWrongTypeTagIsNotAGeometry) {
    fixture::ModelFile file = fileWith(fixture::triangleMesh());
    // The rest of the block stays as built, so the tag alone makes the constructor throw.
    file.setU32(file.models[0].meshes[0].geometry + fixture::GeometryField::kTag, 0x0045D455);
    EXPECT_EQ(meshFailure(file), "not a valide Quelvor geometry");
}

// Cuts the file at a point of the first mesh's geometry block and expects the message of
// the read or skip that runs out there.
struct CutCase {
    const char* name;
    uint32_t cutAt;  // relative to the geometry block
    // A printf format that takes at most one number, the start of the failing access.
    const char* plain;
    // A skip message takes the start alone; a copy message takes the size of the data and then the
    // start.
    const char* compressed;
};

class ShortMesh : public testing::TestWithParam<CutCase> {};

TEST_P(ShortMesh, FailsWithTheMessageOfTheReadThatRunsOut) {
    const CutCase& row = GetParam();
    fixture::ModelFile file = fileWith(fixture::triangleMesh(kUv1));
    const fixture::MeshLayout& at = file.models[0].meshes[0];
    // The table and `starts` hold for this layout only: 148 bytes before the splits, 44 for the
    // one split record and 6 for its three indices make 198.
    ASSERT_EQ(at.vertices - at.geometry, 198u);
    const uint32_t cut = at.geometry + row.cutAt;
    // The counts stored in the file stay as they were, so the reader still asks for whole fields
    // and runs out at the cut.
    file.truncate(cut);
    // Where the failing access starts: the field or gap that holds the cut.
    const uint32_t starts[] = {0, 20, 36, 48, 52, 116, 148, 192, 198};
    uint32_t start = 0;
    // Ends with the last start that is not beyond the cut: a cut at 195 gives 192, where the
    // 6-byte read of the indices begins.
    for (uint32_t s : starts) {
        if (s <= row.cutAt) {
            start = at.geometry + s;
        }
    }
    char plain[128];
    // The formats of plain read errors have no place for a number; snprintf ignores the argument
    // left over.
    std::snprintf(plain, sizeof plain, row.plain, start);
    EXPECT_EQ(meshFailure(file), plain);
    char compressed[128];
    if (std::strstr(row.compressed, "skip")) {
        std::snprintf(compressed, sizeof compressed, row.compressed, start);
    } else {
        // The inflated data ends at the cut, so `cut` is also the buffer size in the message.
        std::snprintf(compressed, sizeof compressed, row.compressed, cut, start);
    }
    EXPECT_EQ(meshFailure(file, Form::kCompressed), compressed);
}

// triangleMesh(kUv1): one split of 3 indices at 148, indices at 192, vertices at 198.
INSTANTIATE_TEST_SUITE_P(
    Cuts, ShortMesh,
    testing::Values(
        CutCase{"InTheHead", 10, "failed reading 20 Byte from file",
                "going outside of buffer, unable to copy 20 bytes from %u bytes position %u"},
        CutCase{"InTheSphere", 30, "failed reading 16 Byte from file",
                "going outside of buffer, unable to copy 16 bytes from %u bytes position %u"},
        CutCase{"InTheGapBeforeTheVertexCount", 40,
                "offset out of stream: can`t skip 12 byte from position %u",
                "offset out of stream: can`t skip 12 byte from position %u"},
        CutCase{"InTheVertexCount", 50, "failed reading 4 Byte from file",
                "going outside of buffer, unable to copy 4 bytes from %u bytes position %u"},
        CutCase{"InTheGapBeforeTheFormat", 100,
                "offset out of stream: can`t skip 60 byte from position %u",
                "offset out of stream: can`t skip 60 byte from position %u"},
        CutCase{"InTheGapBeforeTheSplits", 147,
                "offset out of stream: can`t skip 32 byte from position %u",
                "offset out of stream: can`t skip 32 byte from position %u"},
        CutCase{"InTheSplitRecords", 160, "failed reading 44 Byte from file",
                "going outside of buffer, unable to copy 44 bytes from %u bytes position %u"},
        CutCase{"InTheIndices", 195, "failed reading 6 Byte from file",
                "going outside of buffer, unable to copy 6 bytes from %u bytes position %u"},
        CutCase{"InTheLastVertex", 290, "failed reading 96 Byte from file",
                "going outside of buffer, unable to copy 96 bytes from %u bytes position %u"}),
    CaseName());

TEST(Mesh, CountsBeyondAnyArrayFailAsTheirAllocation) {
    fixture::ModelFile file = fileWith(fixture::triangleMesh(kSkinned));
    // For 107374183 vertices the skin needs 20 * 107374183 = 2147483660 bytes, 12 more than 2^31,
    // while the 12-byte positions take about 1.29 billion and still fit.
    const uint32_t geometry = file.models[0].meshes[0].geometry;
    // 20-byte skin records: 107374182 of them fit below 2^31 bytes, positions fit more.
    file.setU32(geometry + fixture::GeometryField::kVertexCount, 107374183);
    EXPECT_EQ(meshFailure(file), "failed to alocate Array with 107374183 elements");
    file.setU32(geometry + fixture::GeometryField::kVertexCount, 0xFFFFFFFF);
    EXPECT_EQ(meshFailure(file), "failed to alocate Array with 4294967295 elements");

    file = fileWith(fixture::triangleMesh());
    // `geometry` was taken from the skinned file. It fits this one only as long as the data before
    // the geometry block has the same size in both.
    file.setU32(geometry + fixture::GeometryField::kSplitCount, 0x7FFFFFFF);
    EXPECT_EQ(meshFailure(file), "failed to alocate Array with 2147483647 elements");
}

TEST(Mesh, CountsBeyondTheDataFailBeforeTakingMemory) {
    fixture::ModelFile file = fileWith(fixture::triangleMesh(kUv1));
    const uint32_t geometry = file.models[0].meshes[0].geometry;
    // A peak never falls, so the difference at the end covers each failed read in between, even if
    // its memory was given back.
    const long before = peakResidentKilobytes();

    // 170 million vertices would be 2 GB of positions alone, in a file of 400 bytes. The
    // vertex data is read in 64 KiB pieces of whole records: the first piece runs out.
    file.setU32(geometry + fixture::GeometryField::kVertexCount, 170000000);
    // With 32 bytes to a record, one piece is 2048 whole vertices. The size asked for is that of
    // the piece, not of all the vertices, which shows that the reading goes step by step.
    EXPECT_EQ(meshFailure(file), "failed reading 65536 Byte from file");
    EXPECT_EQ(meshFailure(file, Form::kCompressed),
              "going outside of buffer, unable to copy 65536 bytes from " +
                  std::to_string(file.size()) + " bytes position " +
                  std::to_string(file.models[0].meshes[0].vertices));

    // 40 million split records: the table is read in 1 MiB pieces.
    file = fileWith(fixture::triangleMesh(kUv1));
    // At 44 bytes a record the whole table would be 1.76 GB.
    file.setU32(geometry + fixture::GeometryField::kSplitCount, 40000000);
    EXPECT_EQ(meshFailure(file), "failed reading 1048576 Byte from file");

    // The limit is 256 MiB, counted in kilobytes, well below what either count would need if its
    // arrays were filled first.
    EXPECT_LT(peakResidentKilobytes() - before, 256 * 1024) << "kilobytes touched";
}

TEST(Mesh, IndicesAndVerticesReachTheirArraysWhole) {
    // Larger than one vertex piece and with several splits: nothing is lost at the seams.
    fixture::Mesh description = fixture::gridMesh(kSkinnedUv2, 120, 40);
    // A record of this format has 60 bytes, so a 64 KiB piece holds 1092 whole vertices (65520
    // bytes) and the first seam lies behind vertex 1091.
    ReadMesh read = readMesh(fileWith(description));
    const QvrMesh& mesh = *read.mesh;
    ASSERT_EQ(mesh.vertexCount(), description.vertices.size());
    for (uint32_t i = 0; i < mesh.vertexCount(); ++i) {
        const fixture::Vertex& v = description.vertices[i];
        // ASSERT stops at the first wrong vertex and prints its number, which shows whether the
        // error begins at a seam.
        ASSERT_EQ(mesh.positions.at(i).x, v.position[0]) << i;
        ASSERT_EQ(mesh.positions.at(i).y, v.position[1]) << i;
        ASSERT_EQ(mesh.texCoords2.at(i).v, v.uv2[1]) << i;
        ASSERT_EQ(mesh.skin.at(i).bone[3], v.bones[3]) << i;
        ASSERT_EQ(mesh.colours.at(i).red, v.colour[2]) << i;
    }
    ASSERT_EQ(mesh.materialSplits.getCount(), description.splits.size());
    for (uint32_t s = 0; s < mesh.materialSplits.getCount(); ++s) {
        const auto& split = mesh.materialSplits.at(s);
        ASSERT_EQ(split.getCount(), description.splits[s].indices.size());
        // The last index is the one that goes wrong if a split's indices are shifted or cut short.
        // Each split must hold at least one index, as a count of 0 would wrap round here.
        EXPECT_EQ(split.at(split.getCount() - 1), description.splits[s].indices.back());
    }
}

}  // namespace

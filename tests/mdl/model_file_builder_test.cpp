// The builder is the reference every reader test leans on, so its bytes are checked here
// against layouts written out by hand.
#include "fixtures/model_file_builder.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include "tests/support/test_support.h"

namespace {

using namespace fixture;

// The expected content of the ranges that the builder pads without storing a field there.
Bytes filled(size_t count) {
    return Bytes(count, kFiller);
}

// The iterators are not range-checked, so offset + count must not go past the end of bytes.
Bytes slice(const Bytes& bytes, uint32_t offset, uint32_t count) {
    return Bytes(bytes.begin() + offset, bytes.begin() + offset + count);
}

TEST(ModelFileBuilder, LaysOutAOneNodeModelByteForByte) {
    Model model;
    model.nodes = {node("a")};
    ModelFile file = buildModelFile(model);

    // The name field has a fixed 40 bytes, zero after the text.
    Bytes name(40, 0);
    name[0] = 'a';
    // Offsets are running sums of the pieces: 4 + 28 puts the list head at 32, its entry follows
    // at 36, the model header at 52 and the node at 84. Lists are circular: the head at 32 points
    // to 36 and the last entry points back to 32. The value 72 stands at offset 72 itself, so that
    // list points to its own head and is empty.
    const Bytes expected = cat({
        textBytes("QMDL"),
        filled(28),  // signature, unused
        u32s({36}),  // list head: the first entry
        u32s({32}),
        filled(4),
        u32s({52}),
        filled(4),  // entry: last, model header at 52
        u32s({84}),
        filled(16),
        u32s({72}),
        filled(8),  // root node at 84, no mesh (52 + 20)
        filled(4),
        u32s({0}),
        filled(8),
        u32s({0, 0}),  // no sibling, no child, no skeleton
        name,
        f32s({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}),
        filled(64),
    });
    EXPECT_EQ(toHex(file.bytes), toHex(expected));
    ASSERT_EQ(file.models.size(), 1u);
    // The reported offsets must agree with the ones written by hand above, since tests use them to
    // find fields in the bytes.
    EXPECT_EQ(file.models[0].listEntry, 36u);
    EXPECT_EQ(file.models[0].header, 52u);
    EXPECT_EQ(file.models[0].nodes, std::vector<uint32_t>{84});
}

// Every part is given values of its own, so parts written in the wrong order would show up in the
// bytes.
TEST(ModelFileBuilder, WritesVertexRecordsPartByPart) {
    Mesh mesh;
    mesh.format = format::kSkinnedUv2;
    Vertex v;
    v.position = {1, 2, 3};
    v.weights = {0.5f, 0.25f, 0.125f, 0.125f};
    v.bones = {1, 2, 3, 4};
    v.normal = {-1, 2, 32767};
    v.colour = {10, 20, 30, 40};
    v.uv1 = {0.5f, 1.5f};
    v.uv2 = {2.5f, 3.5f};
    mesh.vertices = {v};
    ModelFile file = buildModelFile(singleMeshModel(mesh));
    const MeshLayout& at = file.models[0].meshes[0];

    // 12 bytes of position, 16 of weights, 4 of bone indices, 6 of normal plus 2 unused, 4 of
    // colour and 16 for two UV pairs make 60.
    EXPECT_EQ(at.vertexRecordSize, 60u);
    EXPECT_EQ(toHex(slice(file.bytes, at.vertices, 60)),
              toHex(cat({f32s({1, 2, 3}), f32s({0.5f, 0.25f, 0.125f, 0.125f}),
                         fromHex("01 02 03 04"),                // bone indices
                         fromHex("ffff 0200 ff7f"), filled(2),  // normal, 2 unused bytes
                         fromHex("0a 14 1e 28"),                // colour as stored
                         f32s({0.5f, 1.5f, 2.5f, 3.5f})})));
    EXPECT_EQ(at.end, file.size()) << "the vertex is the mesh's last record";
    EXPECT_EQ(file.u32(at.geometry + GeometryField::kTag), kGeometryTag);
    EXPECT_EQ(file.u32(at.geometry + GeometryField::kVertexCount), 1u);
    EXPECT_EQ(file.u32(at.geometry + GeometryField::kFormat), format::kSkinnedUv2);
    // Without splits nothing stands between the fixed geometry fields and the vertices, so they
    // begin where the split records would.
    EXPECT_EQ(at.vertices, at.geometry + GeometryField::kSplitRecords) << "no splits";
}

struct RecordSizeCase {
    const char* name;
    uint32_t format;
    uint32_t size;
};

class BuiltVertexRecords : public testing::TestWithParam<RecordSizeCase> {};

TEST_P(BuiltVertexRecords, HaveTheSizeOfTheirVertexFormat) {
    EXPECT_EQ(vertexRecordSize(GetParam().format), GetParam().size);
}

// Bare is position 12, padded normal 8 and colour 4, so 24. A UV pair adds 8, and weights with
// bone indices add 20: Skinned is 24 + 8 + 20 = 52, so it includes one UV pair. A format that is
// none of the named ones, here 0, gets the 32 bytes of Uv1.
INSTANTIATE_TEST_SUITE_P(Formats, BuiltVertexRecords,
                         testing::Values(RecordSizeCase{"Bare", format::kBare, 24},
                                         RecordSizeCase{"Uv1", format::kUv1, 32},
                                         RecordSizeCase{"Uv2", format::kUv2, 40},
                                         RecordSizeCase{"Skinned", format::kSkinned, 52},
                                         RecordSizeCase{"SkinnedUv2", format::kSkinnedUv2, 60},
                                         RecordSizeCase{"AnyOther", 0, 32}),
                         CaseName());

TEST(ModelFileBuilder, CompressedFilesCarryTheSignatureSizeAndAZlibStream) {
    ModelFile file = buildModelFile(singleMeshModel(triangleMesh()));
    Bytes packed = file.compressed();
    // The size after the signature is that of the unpacked file, not of the stream.
    EXPECT_EQ(slice(packed, 0, 8), cat({textBytes("ZRVQ"), u32s({file.size()})}));
    // 78 9c is the zlib header for the default compression level.
    EXPECT_EQ(slice(packed, 8, 2), fromHex("78 9c"));

    Bytes unpacked(file.size());
    // uncompress reads this as the room available and overwrites it with the number of bytes
    // produced.
    uLongf unpackedSize = static_cast<uLongf>(unpacked.size());
    ASSERT_EQ(uncompress(unpacked.data(), &unpackedSize, packed.data() + 8,
                         static_cast<uLong>(packed.size() - 8)),
              Z_OK);
    EXPECT_EQ(unpacked, file.bytes);
    // An argument replaces the stored size at offset 4, which lets a test build a file whose
    // header disagrees with its contents.
    EXPECT_EQ(slice(file.compressed(7), 4, 4), u32s({7}));
}

TEST(ModelFileBuilder, GridsStayWithinSixteenBitIndices) {
    // 255 by 255 cells need 256 * 256 = 65536 vertices, numbered 0 to 65535: the largest square
    // grid that 16-bit indices can address.
    Mesh grid = gridMesh(format::kUv1, 255, 255);
    EXPECT_EQ(grid.vertices.size(), 65536u);
    size_t indices = 0;
    for (const Split& split : grid.splits) {
        // The 390150 indices do not fit one split. 65535 is 3 * 21845, so even a full split ends
        // on a whole triangle, and at least six splits are needed.
        EXPECT_LE(split.indices.size(), 65535u);
        EXPECT_EQ(split.indices.size() % 3, 0u);
        indices += split.indices.size();
    }
    EXPECT_EQ(indices, 255u * 255u * 6u);
    // One more cell each way gives 257 * 257 = 66049 vertices, past the 16-bit range, and the
    // builder throws rather than let indices wrap.
    EXPECT_THROW(gridMesh(format::kUv1, 256, 256), std::invalid_argument);
}

}  // namespace

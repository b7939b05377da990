// Whole converted files, pinned by their SHA-256: any change to the bytes the run writes
// shows here, in the row of the model it touched. A row's hash is changed on purpose only,
// for one of the reasons beside it: the failing test prints the new one.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "fixtures/model_file_builder.h"
#include "rw/section_ids.h"
#include "tests/convert/model_conversion.h"
#include "tests/rw/section_bytes.h"
#include "tests/support/sha256.h"
#include "tests/support/test_support.h"

namespace {

using fixture::Bone;
using fixture::Model;
using fixture::node;
namespace format = fixture::format;

// samples/figure.mdl as users convert it: the file on disk, through the run.
Bytes sampleFigure() {
    TempDir out;
    const auto files =
        filesOfTheRun(readFile(std::string(VORLEN_SOURCE_DIR) + "/samples/figure.mdl"), out.path());
    EXPECT_TRUE(files && files->size() == 1 && files->front().name == "figure.dff");
    return files && !files->empty() ? files->front().bytes : Bytes{};
}

// A skeleton of four bones over three levels, a skinned grid with both texture coordinate
// sets on the spine and a bare triangle on the root.
Bytes skinned() {
    Model model;
    fixture::Node root = node("hips", {node("spine", {node("head")}), node("leg")});
    root.skeleton = std::vector<Bone>{{0, 0, 0}, {1, 2, 1}, {-1, 0, 2}, {3, 1, 3}};
    model.nodes = {root};
    fixture::Mesh grid = fixture::gridMesh(format::kSkinnedUv2, 3, 2);
    grid.boneMatrices = std::vector<fixture::Matrix>(4, fixture::translationMatrix(0, -1, 0));
    grid.node = 1;
    model.meshes = {grid, fixture::triangleMesh(format::kBare)};
    return convertedByTheRun(model);
}

// Two texture coordinate sets, and two materials, one of them without a texture.
Bytes twoTextureSets() {
    fixture::Mesh grid = fixture::gridMesh(format::kUv2, 4, 3);
    grid.materials = {fixture::Material{{200, 100, 50, 255}, "bark"},
                      fixture::Material{{10, 20, 30, 128}, ""}};
    return convertedByTheRun(fixture::singleMeshModel(grid, "tree"));
}

// A mesh and no node to carry it.
Bytes withoutNodes() {
    Model model = fixture::singleMeshModel(fixture::triangleMesh());
    model.nodes.clear();
    model.meshes[0].node = -1;
    return convertedByTheRun(model);
}

// Three trees side by side, each with a mesh: the second's on its child.
Bytes severalTopLevelNodes() {
    Model model;
    model.nodes = {node("left"), node("middle", {node("top")}), node("right")};
    fixture::Mesh left = fixture::triangleMesh(format::kUv1);
    left.node = 0;
    fixture::Mesh top = fixture::triangleMesh(format::kBare);
    top.node = 2;
    fixture::Mesh right = fixture::triangleMesh(format::kUv2);
    right.node = 3;
    model.meshes = {left, top, right};
    return convertedByTheRun(model);
}

struct WrittenBytesCase {
    const char* name;
    Bytes (*written)();
    const char* sha256;
    const char* mayChangeWhen;
};

void PrintTo(const WrittenBytesCase& row, std::ostream* out) {
    *out << row.name;
}

class WrittenBytes : public testing::TestWithParam<WrittenBytesCase> {};

TEST_P(WrittenBytes, AreTheBytesPinnedByTheirHash) {
    const WrittenBytesCase& row = GetParam();
    const Bytes written = row.written();
    ASSERT_FALSE(written.empty());
    const std::string actual = sha256(written);
    EXPECT_EQ(actual, row.sha256) << "The .dff of " << row.name << " (" << written.size()
                                  << " bytes) has other bytes.\n"
                                  << "When that is meant (" << row.mayChangeWhen
                                  << "), its row takes the new hash:\n"
                                  << "     \"" << actual << "\",";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Models, WrittenBytes,
    testing::Values(
        WrittenBytesCase{"SampleFigure", sampleFigure,
            "31eaef53ce89fc2728aba859a496366827b32889fbffe50a0402ce0223220586",
            "samples/figure.mdl is made again, or any section of a skinned, textured clump changes"},
        WrittenBytesCase{"Skinned", skinned,
            "b1a31f927e22b43fa224a7acab41860ff8cb7733e2300905352813aab839b9a7",
            "the skin, the bone hierarchy, the frames or a geometry of two texture sets changes"},
        WrittenBytesCase{"TwoTextureSets", twoTextureSets,
            "9e5edf9a8ccc8710ed09d1c3a2010e155c73ed4d22f83b98c495bcc1b9c676c2",
            "a geometry, its second texture set, its bin mesh or its materials change"},
        WrittenBytesCase{"WithoutNodes", withoutNodes,
            "6a63da2210ab56e9afcec5843168a68a11542ed7c85bc7245fba3ea6ceb7cf6e",
            "the frame made for a model without nodes changes"},
        WrittenBytesCase{"SeveralTopLevelNodes", severalTopLevelNodes,
            "60925a3c1a3b59e6415b6d47ee21445e33d97deb8355fea6c6918ba7fae47df2",
            "the frames of several top-level nodes change, or their root frames"}),
    CaseName());
// clang-format on

// ---- One model for each release: the whole file pinned, and the sections that differ by
// release as they stand.

// A skinned triangle on a skeleton of two bones, with the bind matrices of its frames: small
// enough for its skin to stand here whole.
fixture::Model skinnedTriangle() {
    Model model;
    fixture::Node root = node("root", {node("tip")});
    root.skeleton = std::vector<Bone>{{0, 0, 0}, {1, 0, 1}};
    model.nodes = {root};
    fixture::Mesh mesh = fixture::triangleMesh(format::kSkinned);
    for (fixture::Vertex& vertex : mesh.vertices) {
        vertex.bones = {0, 1, 0, 0};
        vertex.weights = {0.75f, 0.25f, 0, 0};
    }
    mesh.boneMatrices = {fixture::identityMatrix(), fixture::identityMatrix()};
    mesh.node = 0;
    model.meshes = {mesh};
    return model;
}

// Where a section of the file lies: its header's offset, id, content size and stamp.
struct PlacedSection {
    uint32_t offset;
    uint32_t id;
    uint32_t size;
    uint32_t stamp;
};

// Every section between `begin` and `end`, and those inside the containers among them, in
// the order of the file.
void listSections(const Bytes& bytes, uint32_t begin, uint32_t end, uint32_t parentId,
                  std::vector<PlacedSection>& sections) {
    for (uint32_t at = begin; at + 12 <= end;) {
        PlacedSection section{at, 0, 0, 0};
        std::memcpy(&section.id, bytes.data() + at, 4);
        std::memcpy(&section.size, bytes.data() + at + 4, 4);
        std::memcpy(&section.stamp, bytes.data() + at + 8, 4);
        sections.push_back(section);
        const RwSectionKind* kind = rwSectionKind(section.id);
        if (kind != nullptr && kind->holdsSections &&
            (parentId != kRwExtensionId || kind->plugIn)) {
            listSections(bytes, at + 12, at + 12 + section.size, section.id, sections);
        }
        at += 12 + section.size;
    }
}

// The `nth` section of an id, header and content.
Bytes sectionOf(const Bytes& bytes, uint32_t id, uint32_t nth = 0) {
    std::vector<PlacedSection> sections;
    listSections(bytes, 0, static_cast<uint32_t>(bytes.size()), 0, sections);
    for (const PlacedSection& section : sections) {
        if (section.id == id && nth-- == 0) {
            return Bytes(bytes.begin() + section.offset,
                         bytes.begin() + section.offset + 12 + section.size);
        }
    }
    ADD_FAILURE() << "no section 0x" << std::hex << id;
    return {};
}

// The matrices of the skin, as the file gives them: the identity twice.
Bytes identityMatrices(bool marked) {
    const Bytes identity = f32s({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
    const Bytes mark = marked ? u32s({0xDEADDEAD}) : Bytes{};
    return cat({mark, identity, mark, identity});
}

// The skin's indices and weights: each vertex's four slots in reverse, bone 1 at a quarter
// and bone 0 at three quarters.
Bytes skinVertices() {
    const Bytes bones = fromHex("00 00 01 00");
    const Bytes weights = f32s({0, 0, 0.25f, 0.75f});
    return cat({bones, bones, bones, weights, weights, weights});
}

struct ReleaseCase {
    const char* name;
    uint32_t library;  // the release, 0x3XYZZ
    uint32_t stamp;
    const char* sha256;
    Bytes clumpStruct;   // the clump's Struct section
    Bytes geometryHead;  // the geometry's Struct header, its counts and what follows them
    Bytes skin;          // the skin section
};

void PrintTo(const ReleaseCase& row, std::ostream* out) {
    *out << row.name;
}

class WrittenForARelease : public testing::TestWithParam<ReleaseCase> {};

TEST_P(WrittenForARelease, StampsEverySectionAndLaysOutWhatDiffersAsTheReleaseDoes) {
    const ReleaseCase& row = GetParam();
    const Bytes written = convertedByTheRun(skinnedTriangle(), RwVersion::of(row.library));
    ASSERT_FALSE(written.empty());
    std::vector<PlacedSection> sections;
    listSections(written, 0, static_cast<uint32_t>(written.size()), 0, sections);
    for (const PlacedSection& section : sections) {
        EXPECT_EQ(section.stamp, row.stamp)
            << "section 0x" << std::hex << section.id << " at 0x" << section.offset;
    }
    EXPECT_BYTES(sectionOf(written, kRwStructId), row.clumpStruct);
    const Bytes geometry = sectionOf(written, kRwGeometryId);
    const size_t head = row.geometryHead.size();
    ASSERT_GE(geometry.size(), 12 + head);
    EXPECT_BYTES(Bytes(geometry.begin() + 12, geometry.begin() + 12 + head), row.geometryHead);
    EXPECT_BYTES(sectionOf(written, kRwSkinId), row.skin);
    const std::string actual = sha256(written);
    EXPECT_EQ(actual, row.sha256) << "When the bytes change on purpose, the row takes the new "
                                     "hash:\n     \""
                                  << actual << "\",";
}

// The geometry: positions, normals, one texture set, prelit colours, lit, a tinted material;
// 1 triangle, 3 vertices, 1 morph target.
Bytes geometryCounts() {
    return cat({fromHex("7e 00 01 00"), u32s({1, 3, 1})});
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Releases, WrittenForARelease,
    testing::Values(
        // Up to 3.3.0.0 the clump counts its atomics alone.
        ReleaseCase{"Release3101", 0x31001, 0x0401FFFF,
            "f306e504b83a99c9ac45a488b1321e25460bbd3df0784ce104eafb61fee677c4",
            cat({header(1, 4, 0x0401FFFF), u32s({1})}),
            cat({header(1, 168, 0x0401FFFF), geometryCounts(), f32s({1, 1, 1})}),
            cat({header(0x116, 200, 0x0401FFFF), fromHex("02 00 00 00"), skinVertices(),
                 identityMatrices(true)})},
        // Before 3.4 the geometry has lighting floats, and the skin the older layout: no
        // used bones, a word before each matrix, no split data.
        ReleaseCase{"Release3302", 0x33002, 0x0C02FFFF,
            "c72fc032a269ee788f149ffe975c89a51ab63e6b21db6a32ac2ca674f8f3d6f8",
            cat({header(1, 12, 0x0C02FFFF), u32s({1, 0, 0})}),
            cat({header(1, 168, 0x0C02FFFF), geometryCounts(), f32s({1, 1, 1})}),
            cat({header(0x116, 200, 0x0C02FFFF), fromHex("02 00 00 00"), skinVertices(),
                 identityMatrices(true)})},
        ReleaseCase{"Release3403", 0x34003, 0x1003FFFF,
            "a9c2ee665ba750ecb95b7e632d2ad34a3aea95bb2b605aacf9f2b89dbc427079",
            cat({header(1, 12, 0x1003FFFF), u32s({1, 0, 0})}),
            cat({header(1, 156, 0x1003FFFF), geometryCounts()}),
            cat({header(0x116, 206, 0x1003FFFF), fromHex("02 02 04 00"), fromHex("00 01"),
                 skinVertices(), identityMatrices(false), u32s({0, 0, 0})})},
        ReleaseCase{"Release3500", 0x35000, 0x1400FFFF,
            "601ef7b7848ee5d26240a72243b5686d5cfda28adeabd054bab780cb2981b593",
            cat({header(1, 12, 0x1400FFFF), u32s({1, 0, 0})}),
            cat({header(1, 156, 0x1400FFFF), geometryCounts()}),
            cat({header(0x116, 206, 0x1400FFFF), fromHex("02 02 04 00"), fromHex("00 01"),
                 skinVertices(), identityMatrices(false), u32s({0, 0, 0})})},
        ReleaseCase{"Release3603", 0x36003, 0x1803FFFF,
            "57c6329279d5907a3cee257550aad909fe83f2bcb3ae0784216d3892a48feac2",
            cat({header(1, 12), u32s({1, 0, 0})}),
            cat({header(1, 156), geometryCounts()}),
            cat({header(0x116, 206), fromHex("02 02 04 00"), fromHex("00 01"), skinVertices(),
                 identityMatrices(false), u32s({0, 0, 0})})}),
    CaseName());
// clang-format on

}  // namespace

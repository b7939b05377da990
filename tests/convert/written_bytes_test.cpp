// Whole converted files, pinned by their SHA-256: any change to the bytes the run writes
// shows here, in the row of the model it touched. A row's hash is changed on purpose only,
// for one of the reasons beside it: the failing test prints the new one.
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "fixtures/model_file_builder.h"
#include "tests/convert/model_conversion.h"
#include "tests/support/test_support.h"

namespace {

using fixture::Bone;
using fixture::Model;
using fixture::node;
namespace format = fixture::format;

std::string sha256(const Bytes& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr) != 1) {
        return "(no SHA-256)";
    }
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        char pair[3];
        std::snprintf(pair, sizeof pair, "%02x", digest[i]);
        hex += pair;
    }
    return hex;
}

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

}  // namespace

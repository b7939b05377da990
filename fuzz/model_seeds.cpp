// Writes the seed corpus of the model fuzz target: small, valid model files of every
// vertex format and of the shapes the reader distinguishes, built with the test fixture
// builder. Usage: model_seeds OUTPUT_FOLDER
#include <cstdio>
#include <string>

#include "fixtures/bytes_file.h"
#include "fixtures/model_file_builder.h"

namespace {

using namespace fixture;

bool writeSeed(const std::string& folder, const std::string& name, const Bytes& bytes) {
    return writeBytes(folder + "/" + name, bytes);
}

// The counts have to agree for the skin to make sense: four nodes in the tree, four bones in the
// root's skeleton and four matrices in the skinned mesh. The second mesh has no skin data but two
// splits, one of three indices with material 1 and an empty one with material 0, and its added
// material has a name of 32 characters.
Model skinnedModel() {
    Model model;
    Node root = node("hips", {node("spine", {node("head")}), node("leg")});
    root.skeleton = std::vector<Bone>{{0, 0, 0}, {1, 2, 1}, {-1, 0, 2}, {3, 1, 3}};
    model.nodes = {root};
    Mesh mesh = triangleMesh(format::kSkinnedUv2);
    mesh.boneMatrices = std::vector<Matrix>(4, identityMatrix());
    mesh.node = 1;
    Mesh second = triangleMesh(format::kBare);
    second.splits = {Split{1, {2, 1, 0}}, Split{0, {}}};
    second.materials.push_back(Material{{1, 2, 3, 4}, std::string(32, 'x')});
    second.node = 3;
    model.meshes = {mesh, second};
    return model;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    // Failures are gathered in `ok` with &=, which does not short-circuit, so one seed that cannot
    // be written does not keep the later ones from being tried.
    bool ok = writeSeed(folder, "empty.mdl", buildModelFile(std::vector<Model>{}).bytes);
    const uint32_t formats[] = {format::kBare, format::kUv1, format::kUv2, format::kSkinned,
                                format::kSkinnedUv2};
    for (uint32_t vertexFormat : formats) {
        ok &= writeSeed(folder, "triangle-" + std::to_string(vertexFormat) + ".mdl",
                        buildModelFile(singleMeshModel(triangleMesh(vertexFormat))).bytes);
    }
    ok &= writeSeed(folder, "skinned.mdl", buildModelFile(skinnedModel()).bytes);

    Model nodesOnly;
    nodesOnly.nodes = {node("a", {node("b"), node("c", {node("d")})}), node("e")};
    ok &=
        writeSeed(folder, "models.mdl",
                  buildModelFile({nodesOnly, singleMeshModel(gridMesh(format::kUv1, 2, 1))}).bytes);

    // A subtree shared by two links, read twice.
    ModelFile shared = buildModelFile(nodesOnly);
    // Sharing cannot be expressed in a Node tree, where each parent holds its own children, so the
    // child link is overwritten in the finished bytes: the second listed node now points at the
    // fourth, whose own parent still links to it.
    shared.setU32(shared.models[0].nodes[1] + NodeField::kChild, shared.models[0].nodes[3]);
    ok &= writeSeed(folder, "shared-node.mdl", shared.bytes);

    if (!ok) {
        std::fprintf(stderr, "cannot write the seeds into %s\n", folder.c_str());
        return 1;
    }
    return 0;
}

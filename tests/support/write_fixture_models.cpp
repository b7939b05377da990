// write_fixture_models FOLDER: writes a set of model files made by the fixture builder, for
// comparing what the Linux and the Windows converters make of them byte for byte. Together
// they hold every vertex format, skins, several materials and splits, a model
// without nodes, several models per file sharing a name, names in the game's Windows-1252,
// and plain and compressed containers.
#include <cstdio>
#include <string>
#include <vector>

#include "fixtures/bytes_file.h"
#include "fixtures/model_file_builder.h"
#include "samples/sample_model.h"

namespace {

using fixture::Model;

Model withoutNodes() {
    Model model = fixture::singleMeshModel(fixture::triangleMesh());
    model.nodes.clear();
    model.meshes[0].node = -1;
    return model;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: write_fixture_models FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    using namespace fixture::format;
    struct File {
        const char* name;
        std::vector<Model> models;
        bool compressed;
    };
    const std::vector<File> files = {
        {"figure.mdl", {sampleFigure()}, true},
        {"formats.mdl",
         {fixture::triangleModel("bare", kBare), fixture::triangleModel("uv1", kUv1),
          fixture::triangleModel("uv2", kUv2), fixture::triangleModel("skinned", kSkinned),
          fixture::triangleModel("skinnedUv2", kSkinnedUv2)},
         false},
        {"grid.mdl", {fixture::singleMeshModel(fixture::gridMesh(kUv2, 40, 30), "grid")}, true},
        {"dense.mdl", {fixture::denseModel(2, kSkinned)}, true},
        {"nodeless.mdl", {withoutNodes()}, false},
        // Windows-1252 names; two models give the same file, which holds the last.
        {"names.mdl",
         {fixture::triangleModel("B\xE4renfell"), fixture::triangleModel("\x80uro \x9F"),
          fixture::triangleModel("twice", kBare), fixture::triangleModel("twice", kUv2)},
         true},
    };
    for (const File& file : files) {
        const fixture::ModelFile built = fixture::buildModelFile(file.models);
        if (!fixture::writeBytes(folder + "/" + file.name,
                                 file.compressed ? built.compressed() : built.bytes)) {
            std::fprintf(stderr, "write_fixture_models: cannot write %s/%s\n", folder.c_str(),
                         file.name);
            return 1;
        }
    }
    return 0;
}

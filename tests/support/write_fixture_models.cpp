// write_fixture_models FOLDER: writes a set of model files made by the fixture builder, for
// comparing what the Linux and the Windows converters make of them byte for byte. Together
// they hold every vertex format, skins, several materials and splits, a model
// without nodes, several models per file sharing a name, names in the game's Windows-1252,
// names that Windows keeps for devices or cannot hold, and plain and compressed containers.
//
// write_fixture_models --cases FOLDER: two files whose model names differ only in case,
// within each and from one to the other, which give one file on Windows and two on Linux.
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

struct File {
    const char* name;
    std::vector<Model> models;
    bool compressed;
};

// Every name Windows keeps for a device, and names it cannot hold as they are.
std::vector<Model> reservedNames() {
    std::vector<std::string> names = {"CON",     "prn",     "Aux",    "NUL",    "CONIN$",
                                      "conout$", "nul.txt", "a*b",    "a:b",    "a<b>c",
                                      "a\"b|c?", "dot.",    "space ", "COM\xB9"};
    for (char digit = '1'; digit <= '9'; ++digit) {
        names.push_back(std::string("COM") + digit);
        names.push_back(std::string("lpt") + digit);
    }
    return fixture::triangleModels(names);
}

}  // namespace

int main(int argc, char** argv) {
    const bool cases = argc == 3 && std::string(argv[1]) == "--cases";
    if (argc != 2 && !cases) {
        std::fprintf(stderr, "usage: write_fixture_models [--cases] FOLDER\n");
        return 2;
    }
    const std::string folder = argv[argc - 1];
    using namespace fixture::format;
    // "Étè" and "étè" in Windows-1252: Windows' own case mapping beyond ASCII.
    const std::vector<File> caseFiles = {
        {"cases-a.mdl", fixture::triangleModels({"Body", "body", "\xC9t\xE8", "\xE9t\xE8", "arm"}),
         true},
        {"cases-b.mdl", fixture::triangleModels({"ARM", "leg"}), false},
    };
    const std::vector<File> comparedFiles = {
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
        {"reserved.mdl", reservedNames(), false},
    };
    for (const File& file : cases ? caseFiles : comparedFiles) {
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

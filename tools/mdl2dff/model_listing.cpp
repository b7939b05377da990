#include "tools/mdl2dff/model_listing.h"

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "core/file_names.h"
#include "core/finding_text.h"
#include "mdl/qvr_model_list.h"
#include "stream/input_file.h"
#include "tools/common/command_line.h"
#include "tools/common/command_output.h"
#include "tools/common/json_text.h"
#include "tools/mdl2dff/mdl2dff_messages.h"

namespace {

// What the clump of a model would hold: a geometry per mesh link, with the triangles that
// the conversion keeps.
struct ModelFacts {
    uint32_t meshes = 0;
    uint64_t vertices = 0;
    uint64_t triangles = 0;
    bool skinned = false;
    std::vector<std::string> textures;  // each name once, in the order first named
};

ModelFacts factsOf(const QvrModel& model) {
    ModelFacts facts;
    for (const QvrMeshEntry& entry : model.getMeshes()) {
        const QvrMesh& mesh = *entry.mesh;
        ++facts.meshes;
        facts.vertices += mesh.vertexCount();
        facts.triangles += mesh.listFaceCount() - mesh.strayTriangleCount();
        facts.skinned = facts.skinned || entry.hasSkin();
        for (uint32_t m = 0; m < entry.materials->getCount(); ++m) {
            const std::string name = nameText(entry.materials->at(m).textureName);
            bool known = name.empty();
            for (const std::string& texture : facts.textures) {
                known = known || texture == name;
            }
            if (!known) {
                facts.textures.push_back(name);
            }
        }
    }
    return facts;
}

}  // namespace

class ModelListing::Json {
  public:
    nlohmann::ordered_json files = nlohmann::ordered_json::array();
};

ModelListing::ModelListing(CommandOutput& shown, bool asJson, Checksum check)
    : output(shown), checksum(check), json(asJson ? std::make_unique<Json>() : nullptr) {}

ModelListing::~ModelListing() = default;

void ModelListing::failedFile(const std::string& path, const std::string& problem) {
    output.about(output.shownInput(path), output.shown(problem));
    if (json) {
        json->files.push_back({{"file", pathCharacters(path)}, {"error", byteCharacters(problem)}});
    }
}

bool ModelListing::file(const std::string& path) {
    const std::string shownFile = output.shownInput(path);
    std::unique_ptr<RsInputFile> input;
    std::optional<QvrModelList> list;
    try {
        input = path == "-" ? std::make_unique<RsInputFile>(stdin)
                            : std::make_unique<RsInputFile>(path.c_str());
        list.emplace(*input, checksum);
    } catch (...) {
        const std::string failure =
            currentFailure(output.utf8(), msg::mdl2dff::kExtractionFailed.text);
        output.about(shownFile, failure);
        if (json) {
            json->files.push_back({{"file", pathCharacters(path)},
                                   {"error", byteCharacters(currentFailure(
                                                 false, msg::mdl2dff::kExtractionFailed.text))}});
        }
        return false;
    }
    const std::vector<uint32_t>& offsets = list->modelOffsets();
    nlohmann::ordered_json models = nlohmann::ordered_json::array();
    if (!json) {
        output.print(shownFile + ": " + counted(offsets.size(), "model", "models") + "\n");
    }
    bool good = true;
    std::map<uint32_t, uint32_t> firstPlace;  // of each model offset
    for (uint32_t index = 0; index < offsets.size(); ++index) {
        const auto [first, isNew] = firstPlace.try_emplace(offsets[index], index);
        if (!isNew) {
            if (json) {
                models.push_back({{"index", index}, {"sameAs", first->second}});
            } else {
                output.print(said(msg::mdl2dff::kListedAgain, index, first->second) + "\n");
            }
            continue;
        }
        std::shared_ptr<QvrModel> model;
        try {
            model = list->modelAt(offsets[index]);
        } catch (...) {
            good = false;
            const std::string failure =
                currentFailure(output.utf8(), msg::mdl2dff::kExtractionFailed.text);
            output.about(shownFile, said(msg::mdl2dff::kListedModelFailed, index, failure.c_str()));
            if (json) {
                models.push_back({{"index", index},
                                  {"error", byteCharacters(currentFailure(
                                                false, msg::mdl2dff::kExtractionFailed.text))}});
            }
            continue;
        }
        const std::string name = model->getName().text();
        const std::string fileName = outputFileNameFor(model->getName()).text();
        const ModelFacts facts = factsOf(*model);
        if (json) {
            nlohmann::ordered_json textures = nlohmann::ordered_json::array();
            for (const std::string& texture : facts.textures) {
                textures.push_back(byteCharacters(texture));
            }
            models.push_back({{"index", index},
                              {"name", byteCharacters(name)},
                              {"file", fileName},
                              {"meshes", facts.meshes},
                              {"vertices", facts.vertices},
                              {"triangles", facts.triangles},
                              {"skinned", facts.skinned},
                              {"textures", textures}});
            continue;
        }
        std::string line =
            said(msg::mdl2dff::kListedModel, index, quotedText(name).c_str(),
                 output.shown(fileName).c_str(), counted(facts.meshes, "mesh", "meshes").c_str(),
                 counted(facts.vertices, "vertex", "vertices").c_str(),
                 counted(facts.triangles, "triangle", "triangles").c_str());
        if (facts.skinned) {
            line += msg::mdl2dff::kListedSkinned;
        }
        if (!facts.textures.empty()) {
            std::vector<std::string> quoted;
            for (const std::string& texture : facts.textures) {
                quoted.push_back(quotedText(texture));
            }
            line += said(msg::mdl2dff::kListedTextures,
                         counted(facts.textures.size(), "texture", "textures").c_str(),
                         joined(quoted).c_str());
        }
        output.print(line + "\n");
    }
    if (json) {
        json->files.push_back({{"file", pathCharacters(path)}, {"models", models}});
    }
    return good;
}

bool ModelListing::finish() {
    if (json) {
        output.print(json->files.dump(2) + "\n");
    }
    return output.outputReached();
}

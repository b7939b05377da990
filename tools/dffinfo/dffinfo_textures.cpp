#include "tools/dffinfo/dffinfo_textures.h"

#include "core/eight_bit_text.h"
#include "rw/material_effects_section.h"
#include "tools/common/json_text.h"
#include "tools/dffinfo/dffinfo_dictionary.h"
#include "tools/dffinfo/dffinfo_format.h"
#include "tools/dffinfo/dffinfo_json_stream.h"

void DffTextureNames::add(const std::string& name) {
    if (name.empty()) {
        return;
    }
    std::vector<size_t>& files = users[name];
    // A look at the last entry is enough while files come one after another: a name met three
    // times in file 2 leaves one 2. Going back to an earlier file would list it twice.
    if (files.empty() || files.back() != file) {
        files.push_back(file);
    }
}

void DffTextureNames::effectTextures(const DffDescription& description) {
    if (description.dictionary) {
        for (const RwTextureNativeSection& texture : description.dictionary->textures) {
            held.emplace_back(file, texture);
        }
        return;
    }
    const auto addTexture = [this](const RwTexture& texture) {
        if (texture.isPresent()) {
            add(nameText(texture->name));
        }
    };
    for (const DffGeometry& geometry : description.geometries) {
        for (uint32_t m = 0; m < geometry.materials.getCount(); ++m) {
            const RwMaterialEffectsSection* effects =
                geometry.materials.at(m).materialEffects.get();
            if (effects == nullptr) {
                continue;
            }
            for (const RwMaterialEffect* effect : {&effects->firstEffect, &effects->secondEffect}) {
                addTexture(effect->texture);
                addTexture(effect->secondTexture);
            }
        }
    }
}

void DffTextureNames::printText(std::ostream& out, const std::vector<const char*>& files) const {
    for (const auto& [name, usedBy] : users) {
        std::vector<std::string> paths;
        for (size_t index : usedBy) {
            paths.push_back(escapeControlCharacters(files[index]));
        }
        out << quotedText(name) << ": " << joined(paths) << '\n';
    }
    for (const auto& [index, texture] : held) {
        out << escapeControlCharacters(files[index]) << ": " << textureSummary(texture) << '\n';
    }
}

void DffTextureNames::printJson(std::ostream& out, const std::vector<const char*>& files) const {
    JsonStream json(out);
    json.open('[');
    for (const auto& [name, usedBy] : users) {
        JsonStream::Json paths = JsonStream::Json::array();
        for (size_t index : usedBy) {
            paths.push_back(pathCharacters(files[index]));
        }
        json.put({{"name", jsonText(name)}, {"files", paths}});
    }
    for (const auto& [index, texture] : held) {
        JsonStream::Json object = {{"file", pathCharacters(files[index])}};
        object.update(textureJson(texture));
        json.put(object);
    }
    json.close(']');
    out << '\n';
}

#include "gltf/gltf_materials.h"

#include <cmath>
#include <cstring>

#include "core/eight_bit_text.h"
#include "core/finding_text.h"
#include "core/messages.h"
#include "core/rs_failure.h"
#include "gltf/gltf_buffer.h"
#include "gltf/gltf_file.h"
#include "rw/material_section.h"
#include "stream/file_system.h"
#include "stream/input_file.h"

namespace {

// The eight bytes that open every PNG file, then the header chunk's length (13) and type.
constexpr unsigned char kPngStart[16] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n',
                                         0,    0,   0,   13,  'I',  'H',  'D',  'R'};

// A stored colour byte, sRGB-encoded as RenderWare colours are, as the linear factor glTF's
// colour factors are.
double linearOf(uint8_t channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

}  // namespace

GltfMaterials::GltfMaterials(tinygltf::Model& asset, GltfBuffer& arrays,
                             const std::string& textureFolder, bool embed,
                             const std::string& output, std::vector<std::string>& said)
    : model(asset),
      buffer(arrays),
      textures(textureFolder.empty() ? TextureFolder() : TextureFolder(textureFolder)),
      embedImages(embed),
      outputFolder(output),
      warnings(said) {}

int GltfMaterials::materialFor(const RwMaterialSection& source, bool textured) {
    tinygltf::Material material;
    const ColorRGBA& colour = source.colour;
    material.pbrMetallicRoughness.baseColorFactor = {linearOf(colour.red), linearOf(colour.green),
                                                     linearOf(colour.blue), colour.alpha / 255.0};
    material.pbrMetallicRoughness.metallicFactor = 0.0;
    if (colour.alpha != 0xFF) {
        material.alphaMode = "BLEND";
    }
    if (const RwTextureSection* texture = source.texture.get()) {
        const std::string name = windows1252ToUtf8(nameText(texture->name).c_str());
        material.name = name;
        tinygltf::Value::Object extras;
        extras["texture"] = tinygltf::Value(name);
        material.extras = tinygltf::Value(std::move(extras));
        if (textured) {
            material.pbrMetallicRoughness.baseColorTexture.index = textureFor(name);
        }
    }
    model.materials.push_back(std::move(material));
    return static_cast<int>(model.materials.size() - 1);
}

int GltfMaterials::textureFor(const std::string& name) {
    if (!textures.given() || name.empty()) {
        return -1;
    }
    const std::string path = textures.find(name);
    if (path.empty()) {
        if (missing.insert(name).second) {
            warnings.push_back(formatMessage(msg::kGltfTextureMissing, quotedText(name).c_str(),
                                             displayableUtf8((name + ".png").c_str()).c_str(),
                                             displayableUtf8(textures.folder().c_str()).c_str())
                                   .text());
        }
        return -1;
    }
    const auto known = texturesByPath.find(path);
    if (known != texturesByPath.end()) {
        return known->second;
    }
    int texture = -1;
    try {
        texture = addImage(name, path);
    } catch (const RsFailure& failure) {
        warnings.push_back(
            formatMessage(
                msg::kGltfTextureUnreadable, quotedText(name).c_str(),
                displayableUtf8(path.c_str()).c_str(),
                (std::string(failure.text()) + " (" + failure.cause().text() + ")").c_str())
                .text());
    } catch (const RsString& message) {
        warnings.push_back(formatMessage(msg::kGltfTextureUnreadable, quotedText(name).c_str(),
                                         displayableUtf8(path.c_str()).c_str(), message.text())
                               .text());
    }
    texturesByPath.emplace(path, texture);
    return texture;
}

// The texture of a picture file; -1, said, when it is no PNG picture.
int GltfMaterials::addImage(const std::string& name, const std::string& path) {
    RsInputFile file(path.c_str());
    const uint64_t size = file.size();
    unsigned char start[sizeof kPngStart];
    if (size >= sizeof start) {
        file.read(start, sizeof start);
    }
    if (size < sizeof start || std::memcmp(start, kPngStart, sizeof kPngStart) != 0) {
        warnings.push_back(formatMessage(msg::kGltfTextureNotPng, quotedText(name).c_str(),
                                         displayableUtf8(path.c_str()).c_str())
                               .text());
        return -1;
    }
    tinygltf::Image image;
    image.name = name;
    if (embedImages) {
        image.bufferView = buffer.addView(static_cast<size_t>(size), kGltfNoTarget);
        unsigned char* data = buffer.viewData(image.bufferView);
        std::memcpy(data, start, sizeof start);
        file.read(data + sizeof start, static_cast<uint32_t>(size - sizeof start));
        image.mimeType = "image/png";
    } else {
        image.uri = uriReference(fileSystem::relativePath(path, outputFolder));
    }
    model.images.push_back(std::move(image));
    tinygltf::Texture made;
    made.source = static_cast<int>(model.images.size() - 1);
    model.textures.push_back(made);
    return static_cast<int>(model.textures.size() - 1);
}

#include "gltf/gltf_materials.h"

#include <cmath>
#include <cstring>
#include <optional>

#include "core/eight_bit_text.h"
#include "core/finding_text.h"
#include "core/rgba_image.h"
#include "core/rs_failure.h"
#include "gltf/gltf_buffer.h"
#include "gltf/gltf_file.h"
#include "rw/material_section.h"
#include "stream/file_system.h"
#include "txd/picture_file.h"
#include "txd/texture_pictures.h"

namespace {

// The eight bytes that open every PNG file, then the header chunk's length (13) and type.
constexpr unsigned char kPngStart[16] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n',
                                         0,    0,   0,   13,  'I',  'H',  'D',  'R'};
// A JPEG file's start-of-image marker and the marker after it.
constexpr unsigned char kJpegStart[3] = {0xFF, 0xD8, 0xFF};

// The type of the picture file whose bytes these are, of the two that glTF holds as they
// are; empty for any other.
const char* mimeTypeOf(const std::vector<uint8_t>& bytes) {
    if (bytes.size() >= sizeof kPngStart &&
        std::memcmp(bytes.data(), kPngStart, sizeof kPngStart) == 0) {
        return "image/png";
    }
    if (bytes.size() >= sizeof kJpegStart &&
        std::memcmp(bytes.data(), kJpegStart, sizeof kJpegStart) == 0) {
        return "image/jpeg";
    }
    return "";
}

bool hasClearPixels(const RgbaImage& picture) {
    for (size_t i = 3; i < picture.pixels.size(); i += 4) {
        if (picture.pixels[i] != 0xFF) {
            return true;
        }
    }
    return false;
}

// A stored colour byte, sRGB-encoded as RenderWare colours are, as the linear factor glTF's
// colour factors are.
double linearOf(uint8_t channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

}  // namespace

GltfMaterials::GltfMaterials(tinygltf::Model& asset, GltfBuffer& arrays,
                             const TexturePictures* pictures, bool embed, const std::string& output,
                             std::vector<std::string>& said)
    : model(asset),
      buffer(arrays),
      textures(pictures),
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
        const std::string stored = nameText(texture->name);
        const std::string name = windows1252ToUtf8(stored.c_str());
        material.name = name;
        tinygltf::Value::Object extras;
        extras["texture"] = tinygltf::Value(name);
        material.extras = tinygltf::Value(std::move(extras));
        if (textured) {
            const Texture made = textureFor(stored);
            material.pbrMetallicRoughness.baseColorTexture.index = made.index;
            if (made.index >= 0 && made.cutOut && colour.alpha == 0xFF) {
                material.alphaMode = "MASK";
            }
        }
    }
    model.materials.push_back(std::move(material));
    return static_cast<int>(model.materials.size() - 1);
}

GltfMaterials::Texture GltfMaterials::textureFor(const std::string& name) {
    if (textures == nullptr || !textures->given() || name.empty()) {
        return Texture();
    }
    const std::string key = foldedName(name);
    const auto known = texturesByName.find(key);
    if (known != texturesByName.end()) {
        return known->second;
    }
    Texture& texture = texturesByName[key];
    std::string problem;
    try {
        if (textures->isFolder()) {
            const std::string path = textures->findFile(name, problem);
            if (!path.empty()) {
                texture = ofFile(name, path);
            }
        } else if (const std::optional<RgbaImage> pixels = textures->read(name, problem)) {
            texture = ofPixels(name, *pixels);
        }
    } catch (const RsString&) {
        problem = handledFailureText();
    }
    if (!problem.empty()) {
        warnings.push_back(textureWarning(name, problem));
    }
    return texture;
}

// A picture file is decoded even where it is held as it is: a file that does not decode is
// no texture, and its pixels say whether it has clear parts.
GltfMaterials::Texture GltfMaterials::ofFile(const std::string& name, const std::string& path) {
    std::vector<uint8_t> bytes = readPictureBytes(path);
    const RgbaImage pixels = decodePicture(bytes, path);
    const char* mimeType = mimeTypeOf(bytes);
    if (*mimeType == '\0') {
        return ofPixels(name, pixels);
    }
    tinygltf::Image image;
    image.name = windows1252ToUtf8(name.c_str());
    // A picture on another drive than the glTF file (Windows) has no path relative to it, and
    // is held in the buffer as a .glb holds it.
    const std::string relative =
        embedImages ? std::string() : fileSystem::relativePath(path, outputFolder);
    if (relative.empty()) {
        image.bufferView = buffer.addView(bytes.size(), kGltfNoTarget, bytes.data());
        image.mimeType = mimeType;
    } else {
        image.uri = uriReference(relative);
    }
    return Texture{addTexture(std::move(image)), hasClearPixels(pixels)};
}

GltfMaterials::Texture GltfMaterials::ofPixels(const std::string& name, const RgbaImage& pixels) {
    const std::vector<uint8_t> png = encodedPng(pixels);
    tinygltf::Image image;
    image.name = windows1252ToUtf8(name.c_str());
    image.bufferView = buffer.addView(png.size(), kGltfNoTarget, png.data());
    image.mimeType = "image/png";
    return Texture{addTexture(std::move(image)), hasClearPixels(pixels)};
}

int GltfMaterials::addTexture(tinygltf::Image image) {
    model.images.push_back(std::move(image));
    tinygltf::Texture made;
    made.source = static_cast<int>(model.images.size() - 1);
    model.textures.push_back(made);
    return static_cast<int>(model.textures.size() - 1);
}

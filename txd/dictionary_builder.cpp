#include "txd/dictionary_builder.h"

#include <algorithm>
#include <functional>
#include <future>
#include <utility>

#include "core/eight_bit_text.h"
#include "core/finding_text.h"
#include "core/rs_failure.h"
#include "stream/interrupt_removal.h"
#include "txd/picture_file.h"
#include "txd/texture_levels.h"
#include "txd/texture_pictures.h"
#include "txd/txd_messages.h"

namespace {

TexelFormat formatFor(const RgbaImage& picture, TextureEncoding encoding) {
    if (encoding == TextureEncoding::k8888) {
        return TexelFormat::k8888;
    }
    return hasTransparency(picture) ? TexelFormat::kDxt5 : TexelFormat::kDxt1;
}

void fillRecord(TextureNativeRecord& record, TexelFormat format, bool alpha,
                TexturePlatform platform) {
    record.platform = platformId(platform);
    record.filterAndAddressing = kTextureFilterMipmapped;
    record.rasterType = raster::kTypeTexture;
    const bool direct3D9 = platform == TexturePlatform::kDirect3D9;
    switch (format) {
        case TexelFormat::kDxt1:
            record.rasterFormat = raster::k565 | raster::kMipmaps;
            record.depth = 16;
            record.alphaOrFormat = direct3D9 ? d3dformat::kDxt1 : 0;
            record.compressionOrFlags = direct3D9 ? d3d9flag::kCompressed : 1;
            break;
        case TexelFormat::kDxt5:
            record.rasterFormat = raster::k4444 | raster::kMipmaps;
            record.depth = 16;
            record.alphaOrFormat = direct3D9 ? d3dformat::kDxt5 : 1;
            record.compressionOrFlags = direct3D9 ? d3d9flag::kCompressed | d3d9flag::kAlpha : 5;
            break;
        default:
            record.rasterFormat = raster::k8888 | raster::kMipmaps;
            record.depth = 32;
            record.alphaOrFormat = direct3D9 ? d3dformat::kA8R8G8B8 : (alpha ? 1 : 0);
            record.compressionOrFlags = direct3D9 && alpha ? d3d9flag::kAlpha : 0;
            break;
    }
}

// The name as the pictures' file names have it: texture names are text of the game's code
// page, Windows-1252, as model names are.
std::string fileNameOf(const std::string& name) {
    return windows1252ToUtf8(name.c_str());
}

}  // namespace

void addTextureNames(const RwGeometrySection& geometry, std::vector<std::string>& names) {
    const auto add = [&names](const RwTexture& texture) {
        if (!texture.isPresent()) {
            return;
        }
        const std::string name = nameText(texture->name);
        if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end()) {
            names.push_back(name);
        }
    };
    const RwMaterialListSection& materials = geometry.materialList;
    for (uint32_t i = 0; i < materials.getCount(); ++i) {
        const RwMaterialSection& material = materials.at(i);
        add(material.texture);
        // The engine finds the textures of the effects in the same dictionary.
        if (material.materialEffects.isPresent()) {
            for (const RwMaterialEffect* effect : {&material.materialEffects->firstEffect,
                                                   &material.materialEffects->secondEffect}) {
                add(effect->texture);
                add(effect->secondTexture);
            }
        }
    }
}

std::vector<std::string> clumpTextureNames(RwClumpSection& clump) {
    std::vector<std::string> names;
    for (uint32_t i = 0; i < clump.geometryList.getCount(); ++i) {
        addTextureNames(clump.geometryList.at(i), names);
    }
    return names;
}

std::vector<RgbaImage> mipmapChain(RgbaImage picture) {
    std::vector<RgbaImage> levels;
    levels.reserve(fullLevelCount(picture.width, picture.height));
    levels.push_back(std::move(picture));
    while (levels.back().width > 1 || levels.back().height > 1) {
        levels.push_back(nextMipmap(levels.back()));
    }
    return levels;
}

RwTextureNativeSection makeTexture(const std::string& name, std::vector<RgbaImage> levels,
                                   const DictionarySettings& settings) {
    RwTextureNativeSection texture;
    TextureNativeRecord& record = texture.record;
    const RgbaImage& top = levels.front();
    const bool alpha = hasTransparency(top);
    const TexelFormat format = formatFor(top, settings.encoding);
    fillRecord(record, format, alpha, settings.platform);
    RwTextureNativeSection::setName(record.name, name);
    record.width = static_cast<uint16_t>(top.width);
    record.height = static_cast<uint16_t>(top.height);
    record.levelCount = static_cast<uint8_t>(levels.size());
    // Each level goes once it is encoded.
    texture.levels.resize(levels.size());
    for (size_t i = 0; i < levels.size(); ++i) {
        TextureLevel& stored = texture.levels[i];
        stored.bytes = encodeLevel(levels[i], format);
        stored.size = static_cast<uint32_t>(stored.bytes.size());
        levels[i] = RgbaImage();
    }
    return texture;
}

RwTextureNativeSection makeTexture(const std::string& name, RgbaImage picture,
                                   const DictionarySettings& settings) {
    return makeTexture(name, mipmapChain(std::move(picture)), settings);
}

namespace {

// What a texture name comes to before it is encoded: its levels, or none, and what is said
// of it.
struct PreparedTexture {
    std::vector<RgbaImage> levels;  // empty: left out
    std::vector<std::string> warnings;
};

// Finds, reads, scales and filters the picture of `name`. Only a lack of memory fails it:
// everything else that goes wrong with a picture is its warning.
PreparedTexture prepare(const std::string& name, const PictureFolder& pictures) {
    PreparedTexture prepared;
    if (name.size() > kTextureNameMost) {
        prepared.warnings.push_back(textureWarning(
            name, formatMessage(txdmsg::kNameTooLong, static_cast<unsigned>(name.size())).text()));
        return prepared;
    }
    const std::string path = pictures.find(fileNameOf(name));
    if (path.empty()) {
        prepared.warnings.push_back(textureWarning(
            name,
            formatMessage(txdmsg::kNoPicture, fileNameOf(name).c_str(), pictures.path().c_str())
                .text()));
        return prepared;
    }
    RgbaImage picture;
    try {
        picture = readPictureFile(path);
    } catch (const RsString&) {
        prepared.warnings.push_back(textureWarning(
            name, formatMessage(txdmsg::kSkipped, handledFailureText().c_str()).text()));
        return prepared;
    }
    const uint32_t width = nearestPowerOfTwo(picture.width);
    const uint32_t height = nearestPowerOfTwo(picture.height);
    if (width != picture.width || height != picture.height) {
        prepared.warnings.push_back(textureWarning(
            name, formatMessage(txdmsg::kScaled, path.c_str(), static_cast<unsigned>(picture.width),
                                static_cast<unsigned>(picture.height), static_cast<unsigned>(width),
                                static_cast<unsigned>(height))
                      .text()));
        picture = resampled(picture, width, height);
    }
    prepared.levels = mipmapChain(std::move(picture));
    return prepared;
}

}  // namespace

RwTextureDictionarySection buildDictionary(const std::vector<std::string>& names,
                                           const PictureFolder& pictures,
                                           const DictionarySettings& settings,
                                           std::vector<std::string>& warnings) {
    RwTextureDictionarySection dictionary;
    dictionary.deviceId = deviceId(settings.platform);
    const size_t count = std::min(names.size(), RwTextureDictionarySection::kMostTextures);
    // The next picture is read and filtered on a thread of its own while this one is
    // encoded: decoding a picture and making its mipmaps take about as long as encoding
    // them, and each waits for the other only when it is done first. At most two pictures
    // are held, each with its levels.
    std::future<PreparedTexture> next;
    const auto start = [&](size_t index) {
        if (index < count) {
            InterruptRemoval::startThreads([&] {
                next = std::async(std::launch::async, prepare, std::cref(names[index]),
                                  std::cref(pictures));
            });
        }
    };
    start(0);
    for (size_t i = 0; i < count; ++i) {
        PreparedTexture prepared = next.get();
        start(i + 1);
        warnings.insert(warnings.end(), prepared.warnings.begin(), prepared.warnings.end());
        if (!prepared.levels.empty()) {
            dictionary.textures.push_back(
                makeTexture(names[i], std::move(prepared.levels), settings));
        }
    }
    if (names.size() > count) {
        warnings.push_back(formatMessage(txdmsg::kTooManyTextures,
                                         static_cast<unsigned>(names.size()),
                                         static_cast<unsigned>(count), static_cast<unsigned>(count))
                               .text());
    }
    return dictionary;
}

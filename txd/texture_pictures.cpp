#include "txd/texture_pictures.h"

#include "core/eight_bit_text.h"
#include "core/rs_failure.h"
#include "txd/picture_file.h"
#include "txd/texture_dictionary_section.h"
#include "txd/texture_pixels.h"
#include "txd/txd_messages.h"

std::string textureWarning(const std::string& name, const std::string& problem) {
    return formatMessage(txdmsg::kTexture, windows1252ToUtf8(name.c_str()).c_str()).text() +
           problem;
}

TexturePictures::TexturePictures() = default;
TexturePictures::TexturePictures(TexturePictures&&) noexcept = default;
TexturePictures& TexturePictures::operator=(TexturePictures&&) noexcept = default;
TexturePictures::~TexturePictures() = default;

TexturePictures TexturePictures::ofFolder(const std::string& path) {
    TexturePictures pictures;
    pictures.folder.emplace(path);
    return pictures;
}

TexturePictures TexturePictures::ofDictionary(const std::string& path) {
    TexturePictures pictures;
    pictures.dictionaryPath = path;
    pictures.dictionary = std::make_unique<RwTextureDictionarySection>();
    readTextureDictionaryFile(path.c_str(), *pictures.dictionary);
    std::vector<RwTextureNativeSection>& textures = pictures.dictionary->textures;
    for (size_t i = 0; i < textures.size(); ++i) {
        // Engines find the first of a name.
        pictures.byFoldedName.emplace(foldedName(textures[i].name()), i);
        // A cube's other faces and the mipmaps are never drawn.
        if (textures[i].levels.size() > 1) {
            textures[i].levels.resize(1);
            textures[i].levels.shrink_to_fit();
        }
    }
    return pictures;
}

std::string TexturePictures::findFile(const std::string& name, std::string& problem) const {
    if (!folder || name.empty()) {
        return std::string();
    }
    const std::string fileName = windows1252ToUtf8(name.c_str());
    std::string path = folder->find(fileName);
    if (path.empty()) {
        problem =
            formatMessage(txdmsg::kNoPicture, fileName.c_str(), folder->path().c_str()).text();
    }
    return path;
}

std::optional<RgbaImage> TexturePictures::read(const std::string& name,
                                               std::string& problem) const {
    if (name.empty()) {
        return std::nullopt;
    }
    if (folder) {
        const std::string path = findFile(name, problem);
        if (path.empty()) {
            return std::nullopt;
        }
        try {
            return readPictureFile(path);
        } catch (const RsString&) {
            problem = handledFailureText();
            return std::nullopt;
        }
    }
    if (!dictionary) {
        return std::nullopt;
    }
    const auto found = byFoldedName.find(foldedName(name));
    if (found == byFoldedName.end()) {
        problem = formatMessage(txdmsg::kNotInDictionary, dictionaryPath.c_str()).text();
        return std::nullopt;
    }
    try {
        return decodeTextureLevel(dictionary->textures[found->second], 0);
    } catch (const RsString&) {
        problem = formatMessage(txdmsg::kSkipped, handledFailureText().c_str()).text();
        return std::nullopt;
    }
}

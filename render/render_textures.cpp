#include "render/render_textures.h"

#include <set>
#include <utility>

#include "core/eight_bit_text.h"
#include "core/rs_failure.h"
#include "txd/picture_file.h"
#include "txd/texture_dictionary_section.h"
#include "txd/texture_pixels.h"
#include "txd/txd_messages.h"

struct RenderTextures::State {
    std::optional<PictureFolder> folder;
    std::string dictionaryPath;
    // By folded name; null for a name that was looked for and is not there or does not read.
    mutable std::map<std::string, std::unique_ptr<RgbaImage>> pictures;
    mutable std::set<std::string> told;  // folded names whose problem was given
    mutable std::vector<std::string> problems;

    void problem(const std::string& name, const std::string& text) const {
        if (told.insert(foldedName(name)).second) {
            problems.push_back(
                formatMessage(txdmsg::kTexture, windows1252ToUtf8(name.c_str()).c_str()).text() +
                text);
        }
    }
};

RenderTextures::RenderTextures() : state(std::make_unique<State>()) {}
RenderTextures::RenderTextures(RenderTextures&&) noexcept = default;
RenderTextures& RenderTextures::operator=(RenderTextures&&) noexcept = default;
RenderTextures::~RenderTextures() = default;

RenderTextures RenderTextures::ofFolder(const std::string& folder) {
    RenderTextures textures;
    textures.state->folder.emplace(folder);
    return textures;
}

RenderTextures RenderTextures::ofDictionary(const std::string& path) {
    RenderTextures textures;
    State& state = *textures.state;
    state.dictionaryPath = path;
    RwTextureDictionarySection dictionary;
    readTextureDictionaryFile(path.c_str(), dictionary);
    for (RwTextureNativeSection& texture : dictionary.textures) {
        const std::string name = foldedName(texture.name());
        if (state.pictures.count(name) != 0) {
            continue;  // engines find the first of a name
        }
        try {
            state.pictures[name] = std::make_unique<RgbaImage>(decodeTextureLevel(texture, 0));
        } catch (const RsString&) {
            state.pictures[name] = nullptr;
            state.problem(texture.name(),
                          formatMessage(txdmsg::kSkipped, handledFailureText().c_str()).text());
        }
        texture.levels.clear();  // the other levels are not drawn
    }
    return textures;
}

const RgbaImage* RenderTextures::find(const std::string& name) const {
    if (name.empty() || (!state->folder && state->dictionaryPath.empty())) {
        return nullptr;
    }
    const std::string key = foldedName(name);
    const auto known = state->pictures.find(key);
    if (known != state->pictures.end()) {
        return known->second.get();
    }
    if (!state->folder) {
        state->pictures[key] = nullptr;
        state->problem(
            name, formatMessage(txdmsg::kNotInDictionary, state->dictionaryPath.c_str()).text());
        return nullptr;
    }
    std::unique_ptr<RgbaImage>& picture = state->pictures[key];
    const std::string fileName = windows1252ToUtf8(name.c_str());
    const std::string path = state->folder->find(fileName);
    if (path.empty()) {
        state->problem(
            name, formatMessage(txdmsg::kNoPicture, fileName.c_str(), state->folder->path().c_str())
                      .text());
        return nullptr;
    }
    try {
        picture = std::make_unique<RgbaImage>(readPictureFile(path));
    } catch (const RsString&) {
        state->problem(name, handledFailureText());
    }
    return picture.get();
}

std::vector<std::string> RenderTextures::takeProblems() const {
    std::vector<std::string> taken;
    taken.swap(state->problems);
    return taken;
}

#include "render/render_textures.h"

#include <map>
#include <optional>
#include <utility>

#include "txd/texture_pictures.h"

struct RenderTextures::State {
    TexturePictures source;
    // By folded name; null for a name that was looked for and is not there or does not read.
    mutable std::map<std::string, std::unique_ptr<RgbaImage>> pictures;
    mutable std::vector<std::string> problems;
};

RenderTextures::RenderTextures() : state(std::make_unique<State>()) {}
RenderTextures::RenderTextures(RenderTextures&&) noexcept = default;
RenderTextures& RenderTextures::operator=(RenderTextures&&) noexcept = default;
RenderTextures::~RenderTextures() = default;

RenderTextures RenderTextures::ofFolder(const std::string& folder) {
    RenderTextures textures;
    textures.state->source = TexturePictures::ofFolder(folder);
    return textures;
}

RenderTextures RenderTextures::ofDictionary(const std::string& path) {
    RenderTextures textures;
    textures.state->source = TexturePictures::ofDictionary(path);
    return textures;
}

const RgbaImage* RenderTextures::find(const std::string& name) const {
    if (name.empty() || !state->source.given()) {
        return nullptr;
    }
    const std::string key = foldedName(name);
    const auto known = state->pictures.find(key);
    if (known != state->pictures.end()) {
        return known->second.get();
    }
    std::unique_ptr<RgbaImage>& picture = state->pictures[key];
    std::string problem;
    if (std::optional<RgbaImage> read = state->source.read(name, problem)) {
        picture = std::make_unique<RgbaImage>(std::move(*read));
    } else {
        state->problems.push_back(textureWarning(name, problem));
    }
    return picture.get();
}

std::vector<std::string> RenderTextures::takeProblems() const {
    std::vector<std::string> taken;
    taken.swap(state->problems);
    return taken;
}

// RenderTextures: the pictures that the materials of a picture are drawn with, by texture
// name as engines look textures up (ignoring case): from a folder of pictures, as the texture
// dictionaries are made, or from a texture dictionary itself, each texture's first level
// decoded (txd/texture_pictures.h), each when a material first names it.
//
// A texture that is named but not there, or whose picture or pixels do not read, leaves its
// material in the colour its name picks (material_colour.h), and is told once, in problems().
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/rgba_image.h"

class RenderTextures {
  public:
    // No textures: every material in its colour.
    RenderTextures();
    RenderTextures(RenderTextures&&) noexcept;
    RenderTextures& operator=(RenderTextures&&) noexcept;
    ~RenderTextures();

    // The pictures of a folder, each read when a texture first names it. Fails with "failed
    // to read the texture folder %s", caused by the system's reason.
    static RenderTextures ofFolder(const std::string& folder);
    // The textures of the dictionary that is the file at `path`, read now. Fails as reading a
    // dictionary fails; a texture that does not decode is a problem.
    static RenderTextures ofDictionary(const std::string& path);

    // The picture of the texture of this name (its bytes, up to the first zero), or null.
    const RgbaImage* find(const std::string& name) const;

    // What could not be found or read since the last call, each texture once in the run:
    // "warning: texture "NAME": ...".
    std::vector<std::string> takeProblems() const;

  private:
    struct State;
    std::unique_ptr<State> state;
};

// ModelPreview: mdl2dff --preview, a picture beside each model file it writes.
//
// Built with the pictures of dffrender (the VORLEN_RENDER option), into the picture module
// that mdl2dff loads when it is asked for a preview (preview_module.h).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/rs_string.h"

class RenderTextures;

class ModelPreview {
  public:
    ModelPreview();
    ModelPreview(const ModelPreview&) = delete;
    ModelPreview& operator=(const ModelPreview&) = delete;
    ~ModelPreview();

    // From the next picture on, the materials are drawn with the pictures of their textures
    // in `folder` (render/render_textures.h), as dffrender --textures draws them; what a
    // texture lacks is not said. Fails with "failed to read the texture folder %s".
    void useTextures(const std::string& folder);

    // Reads the clump of the written file DIR/NAME.dff back, as every reader will see it,
    // draws it as dffrender does by default (with the textures, as above) and encodes the picture
    // as PNG into `png`; returns its place, DIR/NAME.png. The program writes the file: the module,
    // loaded into it, keeps no output files (and no clean-up of them) of its own. Fails with the
    // messages of reading, drawing and encoding.
    RsString draw(const RsString& modelPath, std::vector<unsigned char>& png);

  private:
    // The renderer, made for the first picture and kept for the others.
    class Pictures;
    std::unique_ptr<Pictures> pictures;
    std::unique_ptr<RenderTextures> textures;
};

// DIR/NAME.png for DIR/NAME.dff (any other path gets ".png" added).
RsString previewPathFor(const RsString& modelPath);

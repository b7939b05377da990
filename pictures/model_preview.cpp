#include "pictures/model_preview.h"

#include <string>

#include "core/file_names.h"
#include "pictures/clump_file.h"
#include "pictures/png_writer.h"
#include "render/clump_renderer.h"
#include "render/render_textures.h"

class ModelPreview::Pictures {
  public:
    ClumpRenderer renderer;
};

ModelPreview::ModelPreview() = default;

// Defaulted here, where Pictures is complete, because unique_ptr needs the whole type to delete
// it.
ModelPreview::~ModelPreview() = default;

void ModelPreview::useTextures(const std::string& folder) {
    textures = std::make_unique<RenderTextures>(RenderTextures::ofFolder(folder));
}

RsString ModelPreview::draw(const RsString& modelPath, std::vector<unsigned char>& png) {
    if (!pictures) {
        pictures = std::make_unique<Pictures>();
    }
    RenderOptions options;
    options.textures = textures.get();
    const RgbaImage picture = ClumpFile(modelPath.text()).draw(0, pictures->renderer, options);
    if (textures) {
        textures->takeProblems();  // said by the dictionaries of the same folder
    }
    png = pngBytes(picture, options.background.alpha == 0);
    return previewPathFor(modelPath);
}

RsString previewPathFor(const RsString& modelPath) {
    return besideModelPath(modelPath, "png");
}

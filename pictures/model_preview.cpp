#include "pictures/model_preview.h"

#include <string>

#include "core/file_names.h"
#include "pictures/clump_file.h"
#include "pictures/png_writer.h"
#include "render/clump_renderer.h"

class ModelPreview::Pictures {
  public:
    ClumpRenderer renderer;
};

ModelPreview::ModelPreview() = default;

ModelPreview::~ModelPreview() = default;

RsString ModelPreview::draw(const RsString& modelPath, std::vector<unsigned char>& png) {
    if (!pictures) {
        pictures = std::make_unique<Pictures>();
    }
    const RenderOptions options;
    const RgbaImage picture = ClumpFile(modelPath.text()).draw(0, pictures->renderer, options);
    png = pngBytes(picture, options.background.alpha == 0);
    return previewPathFor(modelPath);
}

RsString previewPathFor(const RsString& modelPath) {
    return besideModelPath(modelPath, "png");
}

/*
 * Turns a model file on disk into a PNG beside it: the file is read and drawn, and the pixels go
 * to writePngFile under a name derived from the model's.
 */
#include "pictures/model_preview.h"

#include <string>

#include "pictures/clump_file.h"
#include "pictures/png_writer.h"
#include "render/clump_renderer.h"

class ModelPreview::Pictures {
  public:
    ClumpRenderer renderer;
};

ModelPreview::ModelPreview() = default;

// Defaulted here, where Pictures is complete, because unique_ptr needs the whole type to delete
// it.
ModelPreview::~ModelPreview() = default;

RsString ModelPreview::write(const RsString& modelPath) {
    if (!pictures) {
        pictures = std::make_unique<Pictures>();
    }
    const RenderOptions options;
    const RgbaImage picture = ClumpFile(modelPath.text()).draw(0, pictures->renderer, options);
    const RsString path = previewPathFor(modelPath);
    writePngFile(path.text(), picture, options.background.alpha == 0);
    return path;
}

RsString previewPathFor(const RsString& modelPath) {
    std::string path = modelPath.text();
    constexpr char kModelExtension[] = ".dff";
    // Without the terminating zero, so 4. Case counts: "a.dff" gives "a.png", "a.DFF" gives
    // "a.DFF.png".
    const size_t extension = sizeof kModelExtension - 1;
    if (path.size() >= extension &&
        path.compare(path.size() - extension, extension, kModelExtension) == 0) {
        path.resize(path.size() - extension);
    }
    return RsString((path + ".png").c_str());
}

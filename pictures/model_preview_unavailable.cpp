// ModelPreview in a build without pictures: mdl2dff refuses --preview, so write() is never
// called.
#include "core/messages.h"
#include "pictures/model_preview.h"

class ModelPreview::Pictures {};

bool ModelPreview::available() {
    return false;
}

ModelPreview::ModelPreview() = default;

ModelPreview::~ModelPreview() = default;

RsString ModelPreview::write(const RsString&) {
    throwMessage(msg::kUnexpectedError);
}

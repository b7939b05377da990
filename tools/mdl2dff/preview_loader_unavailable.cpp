// PreviewLoader in a build without pictures: mdl2dff refuses --preview, so nothing here is
// ever asked to load or write.
#include "core/messages.h"
#include "tools/mdl2dff/mdl2dff_messages.h"
#include "tools/mdl2dff/preview_loader.h"

struct PreviewLoader::Module {};

bool PreviewLoader::built() {
    return false;
}

void PreviewLoader::useModule(const std::string&) {}

PreviewLoader::PreviewLoader() = default;

PreviewLoader::~PreviewLoader() = default;

bool PreviewLoader::load(std::string& problem) {
    problem = msg::mdl2dff::kNoPreview.text;
    return false;
}

void PreviewLoader::useTextures(const std::string&) {
    throwMessage(msg::kUnexpectedError);
}

RsString PreviewLoader::write(const RsString&) {
    throwMessage(msg::kUnexpectedError);
}

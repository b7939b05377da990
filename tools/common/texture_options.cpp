#include "tools/common/texture_options.h"

#include "txd/raster_format.h"

DictionarySettings TextureOptions::settingsFor(RwVersion version) const {
    DictionarySettings settings;
    settings.platform = platform.value_or(defaultPlatform(version));
    settings.encoding = encoding.value_or(TextureEncoding::kDxt);
    return settings;
}

bool isTextureOption(const GivenOption& option) {
    return option.id == kTexturesOption || option.id == kTxdPlatformOption ||
           option.id == kTextureFormatOption;
}

bool takeTextureOption(const GivenOption& option, TextureOptions& options, std::string& problem) {
    switch (option.id) {
        case kTexturesOption:
            options.folder = option.value;
            return true;
        case kTxdPlatformOption:
            for (TexturePlatform named :
                 {TexturePlatform::kDirect3D8, TexturePlatform::kDirect3D9}) {
                if (option.value == platformName(named)) {
                    options.platform = named;
                    return true;
                }
            }
            problem = optionNeeds(option);
            return false;
        case kTextureFormatOption:
            if (option.value == "dxt") {
                options.encoding = TextureEncoding::kDxt;
            } else if (option.value == "8888") {
                options.encoding = TextureEncoding::k8888;
            } else {
                problem = optionNeeds(option);
                return false;
            }
            return true;
        default:
            return true;
    }
}

std::string textureOptionsProblem(const TextureOptions& options, bool texturesRequired) {
    if (!options.folder.empty()) {
        return std::string();
    }
    if (texturesRequired) {
        return msg::common::kNoTextureFolder.text;
    }
    if (options.platform) {
        return msg::common::kTxdPlatformWithoutTextures.text;
    }
    if (options.encoding) {
        return msg::common::kTextureFormatWithoutTextures.text;
    }
    return std::string();
}

bool TextureSource::take(const GivenOption& option) {
    if (option.id == kTexturesOption) {
        folder = option.value;
    } else if (option.id == kTxdOption) {
        dictionary = option.value;
    } else {
        return false;
    }
    return true;
}

std::string TextureSource::problem() const {
    return !folder.empty() && !dictionary.empty() ? msg::common::kTexturesAndTxd.text : "";
}

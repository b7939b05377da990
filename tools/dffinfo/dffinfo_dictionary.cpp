#include "tools/dffinfo/dffinfo_dictionary.h"

#include "tools/dffinfo/dffinfo_format.h"

std::string platformText(uint32_t platform) {
    const char* name = platformIdName(platform);
    return name != nullptr ? std::string(name) : printed("platform 0x%X", platform);
}

std::string textureSummary(const RwTextureNativeSection& texture) {
    const TextureNativeRecord& record = texture.record;
    return quotedText(texture.name()) + ": " + platformText(record.platform) + ", " +
           texelFormatName(texture.texelFormat()) +
           printed(", %u x %u, ", record.width, record.height) +
           counted(record.levelCount, "level", "levels") +
           (texture.hasAlpha() ? ", alpha" : ", no alpha") + ", mask " +
           quotedText(texture.maskName());
}

std::string textureDetails(const RwTextureNativeSection& texture) {
    const TextureNativeRecord& record = texture.record;
    std::string text = printed("raster format 0x%04X, ", record.rasterFormat);
    text += record.platform == kTxdPlatformDirect3D9
                ? printed("D3DFORMAT 0x%X, flags 0x%02X", record.alphaOrFormat,
                          record.compressionOrFlags)
                : printed("has alpha %u, compression %u", record.alphaOrFormat,
                          record.compressionOrFlags);
    text += printed(", depth %u, filter %u, addressing U %u V %u", record.depth,
                    record.filterAndAddressing & 0xFF, (record.filterAndAddressing >> 8) & 0xF,
                    (record.filterAndAddressing >> 12) & 0xF);
    if (!texture.palette.empty()) {
        text += ", " + counted(texture.palette.size() / 4, "palette entry", "palette entries");
    }
    return text;
}

JsonStream::Json textureJson(const RwTextureNativeSection& texture) {
    const TextureNativeRecord& record = texture.record;
    JsonStream::Json levels = JsonStream::Json::array();
    for (const TextureLevel& level : texture.levels) {
        levels.push_back(level.size);
    }
    return {{"name", jsonText(texture.name())},
            {"mask", jsonText(texture.maskName())},
            {"platform", record.platform},
            {"platformText", platformText(record.platform)},
            {"format", texelFormatName(texture.texelFormat())},
            {"width", record.width},
            {"height", record.height},
            {"levels", record.levelCount},
            {"alpha", texture.hasAlpha()},
            {"rasterFormat", record.rasterFormat},
            {"alphaOrFormat", record.alphaOrFormat},
            {"depth", record.depth},
            {"rasterType", record.rasterType},
            {"compressionOrFlags", record.compressionOrFlags},
            {"filterMode", record.filterAndAddressing & 0xFF},
            {"addressingU", (record.filterAndAddressing >> 8) & 0xF},
            {"addressingV", (record.filterAndAddressing >> 12) & 0xF},
            {"paletteEntries", texture.palette.size() / 4},
            {"levelSizes", levels}};
}

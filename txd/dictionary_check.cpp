#include "txd/dictionary_check.h"

#include <string>

#include "core/finding_text.h"
#include "rw/section_ids.h"
#include "txd/picture_folder.h"
#include "txd/txd_messages.h"

namespace {

bool terminated(const char (&field)[32]) {
    for (char c : field) {
        if (c == '\0') {
            return true;
        }
    }
    return false;
}

class TextureCheck {
  public:
    TextureCheck(uint32_t index, const RwTextureNativeSection& checked,
                 std::vector<RwFinding>& into)
        : texture(checked),
          record(checked.record),
          findings(into),
          prefix(said(txdmsg::kCheckedTexture, static_cast<unsigned>(index),
                      quotedText(checked.name()).c_str())) {}

    void run() {
        names();
        if (record.platform != kTxdPlatformDirect3D8 && record.platform != kTxdPlatformDirect3D9) {
            const char* platform = platformIdName(record.platform);
            warning(said(txdmsg::kOtherPlatform,
                         platform != nullptr ? platform : "another platform",
                         static_cast<unsigned>(record.platform)));
            return;  // its layout past the names is that platform's own
        }
        const TexelFormat format = texture.texelFormat();
        if (format == TexelFormat::kUnknown) {
            error(said(txdmsg::kUnknownFormat, static_cast<unsigned>(record.rasterFormat),
                       describedFormat().c_str()));
        }
        if (record.rasterType != raster::kTypeTexture) {
            warning(said(txdmsg::kRasterType, static_cast<unsigned>(record.rasterType)));
        }
        if (!isPowerOfTwo(record.width) || !isPowerOfTwo(record.height)) {
            warning(said(txdmsg::kNotPowerOfTwo, static_cast<unsigned>(record.width),
                         static_cast<unsigned>(record.height)));
        }
        levels(format);
        const uint64_t read = texture.structSize();
        if (texture.storedStructSize > read) {
            warning(said(txdmsg::kTextureStructSize, texture.storedStructSize,
                         static_cast<unsigned>(texture.storedStructSize - read)));
        }
    }

  private:
    void names() {
        if (texture.name().empty()) {
            warning(txdmsg::kEmptyName.text);
        }
        if (!terminated(record.name)) {
            error(said(txdmsg::kNameUnterminated, "name"));
        }
        if (!terminated(record.maskName)) {
            error(said(txdmsg::kNameUnterminated, "mask name"));
        }
    }

    std::string describedFormat() const {
        if (record.platform == kTxdPlatformDirect3D9) {
            return printed("D3DFORMAT 0x%X", record.alphaOrFormat);
        }
        return printed("compression %u", record.compressionOrFlags);
    }

    void levels(TexelFormat format) {
        const uint32_t count = record.levelCount;
        const uint32_t full = fullLevelCount(record.width, record.height);
        if (count == 0) {
            error(txdmsg::kNoLevels.text);
            return;
        }
        if (count > full) {
            error(said(txdmsg::kTooManyLevels, count, full, static_cast<unsigned>(record.width),
                       static_cast<unsigned>(record.height)));
        } else if (count > 1 && count < full) {
            warning(said(txdmsg::kIncompleteChain, levelSide(record.width, count - 1),
                         levelSide(record.height, count - 1), count, full));
        }
        const bool flagged = (record.rasterFormat & raster::kMipmaps) != 0;
        if (flagged != (count > 1)) {
            warning(said(txdmsg::kMipmapFlag, flagged ? "it has" : "it has no", count));
        }
        if (format == TexelFormat::kUnknown) {
            return;
        }
        // Only the first face's levels: a cube's other faces repeat their sizes.
        for (uint32_t level = 0; level < count && level < texture.levels.size(); ++level) {
            const uint32_t width = levelSide(record.width, level);
            const uint32_t height = levelSide(record.height, level);
            const uint64_t expected = levelSize(format, width, height, record.depth);
            const uint32_t stored = texture.levels[level].size;
            if (stored != expected) {
                error(said(txdmsg::kLevelSize, level, stored,
                           static_cast<unsigned>(std::min<uint64_t>(expected, UINT32_MAX)), width,
                           height, texelFormatName(format)));
            }
        }
    }

    void error(const std::string& text) { findings.push_back({true, prefix + text}); }
    void warning(const std::string& text) { findings.push_back({false, prefix + text}); }

    const RwTextureNativeSection& texture;
    const TextureNativeRecord& record;
    std::vector<RwFinding>& findings;
    const std::string prefix;
};

}  // namespace

void checkDictionary(const RwTextureDictionarySection& dictionary,
                     std::vector<RwFinding>& findings) {
    for (const TextureDictionaryProblem& problem : dictionary.problems) {
        const std::string name = rwSectionName(problem.sectionId);
        if (problem.texture >= 0) {
            findings.push_back({true, said(txdmsg::kNotRead, static_cast<unsigned>(problem.texture),
                                           problem.offset, problem.message.c_str())});
        } else if (!problem.message.empty()) {
            findings.push_back({true, said(txdmsg::kStoppedAt, name.c_str(), problem.sectionId,
                                           problem.offset, problem.message.c_str())});
        } else {
            findings.push_back({true, said(txdmsg::kOtherSection, name.c_str(), problem.sectionId,
                                           problem.offset)});
        }
    }
    if (dictionary.structSize != RwTextureDictionarySection::kStructSize) {
        findings.push_back({false, said(txdmsg::kDictionaryStructSize, dictionary.structSize)});
    }
    const bool allRead = dictionary.problems.empty();
    if (allRead && dictionary.storedCount != dictionary.textures.size()) {
        findings.push_back(
            {true, said(txdmsg::kCountDiffers, static_cast<unsigned>(dictionary.storedCount),
                        static_cast<unsigned>(dictionary.textures.size()))});
    }
    // Device 0, of older files, is any platform's.
    const uint16_t device = dictionary.deviceId;
    if (device != 0 && device != kTxdDeviceDirect3D8 && device != kTxdDeviceDirect3D9) {
        findings.push_back({false, said(txdmsg::kUnknownDevice, static_cast<unsigned>(device))});
    } else if (device != 0 && !dictionary.textures.empty()) {
        const uint32_t platform = dictionary.textures.front().record.platform;
        const uint16_t expected = platform == kTxdPlatformDirect3D8   ? kTxdDeviceDirect3D8
                                  : platform == kTxdPlatformDirect3D9 ? kTxdDeviceDirect3D9
                                                                      : device;
        if (expected != device) {
            findings.push_back(
                {false, said(txdmsg::kDeviceOfOtherPlatform, static_cast<unsigned>(device),
                             platformIdName(platform), static_cast<unsigned>(expected))});
        }
    }

    std::vector<std::string> seen;
    for (uint32_t i = 0; i < dictionary.textures.size(); ++i) {
        const RwTextureNativeSection& texture = dictionary.textures[i];
        TextureCheck(i, texture, findings).run();
        const std::string name = foldedName(texture.name());
        for (uint32_t j = 0; j < seen.size(); ++j) {
            if (!name.empty() && seen[j] == name) {
                findings.push_back(
                    {false, said(txdmsg::kCheckedTexture, i, quotedText(texture.name()).c_str()) +
                                said(txdmsg::kDuplicateName, j)});
                break;
            }
        }
        seen.push_back(name);
    }
}

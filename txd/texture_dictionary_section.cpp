#include "txd/texture_dictionary_section.h"

#include "core/messages.h"
#include "core/rs_string.h"
#include "rw/section_header.h"
#include "stream/input_file.h"

uint64_t RwTextureDictionarySection::totalSize() const {
    uint64_t size = uint64_t{kRwHeaderSize} * 3 + kStructSize;
    for (const RwTextureNativeSection& texture : textures) {
        size += texture.totalSize();
    }
    return size;
}

void RwTextureDictionarySection::write(RsOutStream& out, RwVersion version) const {
    if (textures.size() > kMostTextures) {
        throwMessage(msg::kWriteFailed, static_cast<unsigned>(textures.size()));
    }
    const uint64_t total = totalSize();
    writeTxdHeader(out, kSectionId, total - kRwHeaderSize, version);
    writeTxdHeader(out, kRwStructId, kStructSize, version);
    const TextureDictionaryRecord record{static_cast<uint16_t>(textures.size()), deviceId};
    out.write(&record, sizeof record);
    for (const RwTextureNativeSection& texture : textures) {
        texture.write(out, version);
    }
    writeTxdHeader(out, kRwExtensionId, 0, version);
}

// ---- Reading ------------------------------------------------------------------------------

void RwTextureDictionarySection::read(RwSectionInStream& in) {
    textures.clear();
    problems.clear();
    in.beginSection(kSectionId);
    stamp = in.sectionHeader.version;
    const uint32_t dictionaryEnd = in.sectionEnd;
    in.beginSection(kRwStructId);
    structSize = in.sectionHeader.size;
    if (structSize < kStructSize) {
        throwMessage(msg::kReadFailed, static_cast<unsigned>(kStructSize));
    }
    TextureDictionaryRecord record{};
    in.read(&record, sizeof record);
    storedCount = record.textureCount;
    deviceId = record.deviceId;
    in.endSection();

    int64_t textureIndex = 0;
    while (in.tell() < dictionaryEnd) {
        const uint32_t offset = in.tell();
        const uint32_t enclosingEnd = in.sectionEnd;
        const size_t enclosing = in.sectionEnds.size();
        uint32_t id = 0;
        try {
            in.readSectionHeader(0);
            id = in.sectionHeader.id;
            // A header may itself reach past the dictionary's end, where no room is left.
            if (in.tell() > dictionaryEnd || in.sectionHeader.size > dictionaryEnd - in.tell()) {
                throwMessage(msg::kCannotSkip, static_cast<unsigned>(in.sectionHeader.size),
                             static_cast<unsigned>(in.tell()));
            }
        } catch (const RsString& failure) {
            problems.push_back({offset, -1, id, failure.text()});
            return;
        }
        const uint32_t end = in.tell() + in.sectionHeader.size;
        if (id == kRwTextureNativeId) {
            in.seekChecked(offset);
            RwTextureNativeSection texture;
            try {
                texture.read(in);
                textures.push_back(std::move(texture));
            } catch (const RsString& failure) {
                problems.push_back({offset, textureIndex, id, failure.text()});
            }
            ++textureIndex;
        } else if (id != kRwExtensionId) {
            problems.push_back({offset, -1, id, std::string()});
        }
        // Whatever a read left unread, or stopped in, is behind its section's end.
        in.seekChecked(end);
        in.sectionEnd = enclosingEnd;
        in.sectionEnds.resize(enclosing);
    }
    in.endSection();
}

void readTextureDictionaryFile(const char* path, RwTextureDictionarySection& dictionary,
                               bool countsOnly) {
    RsInputFile file(path);
    requireRenderWareStream(file);
    RwSectionInStream in(file);
    in.countsOnly = countsOnly;
    in.idsInHex = true;
    dictionary.read(in);
}

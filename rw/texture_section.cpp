#include "rw/texture_section.h"

#include <utility>

void RwTextureSection::writeStruct(RsOutStream& out) {
    const StructRecord record{filterMode, addressing, mipLevels};
    out.write(&record, sizeof record);
}

// ---- Reading ------------------------------------------------------------------------------

namespace {

// The bytes of the string section just entered, of a size that is a multiple of 4.
void readString(RwSectionInStream& in, RwStringSection& string) {
    string.loaded = true;
    string.version = RwVersion::ofStamp(in.sectionHeader.version);
    const uint32_t size = in.sectionHeader.size;
    in.checkAvailable(size, 1);
    string.resize(size);  // zero-filled
    string.readData(in);
}

}  // namespace

void RwTexture::read(RwSectionInStream& in) {
    RwTextureSection section;
    section.loaded = true;
    in.beginSection(RwTextureSection::kSectionId);
    in.beginSection(kRwStructId);
    RwTextureSection::StructRecord record;
    in.read(&record, sizeof record);
    section.filterMode = record.filterMode > 6 ? 6 : record.filterMode;
    section.addressing = (record.addressing & 0x01) != 0 ? 0x11 : record.addressing;
    section.mipLevels = record.mipLevels > 1 ? 1 : record.mipLevels;

    section.version = RwVersion::ofStamp(in.sectionHeader.version);
    in.beginSection(RwStringSection::kSectionId);
    const uint32_t size = in.sectionHeader.size;
    if (size % 4 != 0) {
        throwMessage(msg::kBadStringSize, static_cast<unsigned>(size));
    }
    readString(in, section.name);
    in.endSection();  // the name
    // What follows the name is the mask name, unless the texture ends there.
    if (in.sectionEnd > in.tell() && in.sectionEnd - in.tell() >= sizeof(RwSectionHeader)) {
        in.readSectionHeader(0);
        const RwSectionHeader& mask = in.sectionHeader;
        if (mask.id == RwStringSection::kSectionId && mask.size % 4 == 0 &&
            mask.size <= in.sectionEnd - in.tell()) {
            readString(in, section.maskName);
        }
    }
    in.endSection();  // the texture, with its extension unread
    emplace(std::move(section));
}

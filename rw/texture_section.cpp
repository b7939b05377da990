/*
 * Writes a texture's four-byte Struct and reads a whole texture section back into its holder. The
 * read fills a local section and hands it over only at the end, so a failure on the way leaves the
 * held texture as it was.
 */
#include "rw/texture_section.h"

#include <utility>

RwStringSection RwTextureSection::emptyString;

void RwTextureSection::writeStruct(RsOutStream& out) {
    const StructRecord record{filterMode, addressing, mipLevels};
    out.write(&record, sizeof record);
}

// ---- Reading ------------------------------------------------------------------------------

void RwTexture::read(RwSectionInStream& in) {
    RwTextureSection section;
    section.loaded = true;
    in.beginSection(RwTextureSection::kSectionId);
    in.beginSection(kRwStructId);
    RwTextureSection::StructRecord record;
    in.read(&record, sizeof record);
    section.filterMode = record.filterMode > 6 ? 6 : record.filterMode;
    // 0x21 has bit 0 set and becomes 0x11, while 0x22 is kept as stored.
    section.addressing = (record.addressing & 0x01) != 0 ? 0x11 : record.addressing;
    section.mipLevels = record.mipLevels > 1 ? 1 : record.mipLevels;

    section.name.loaded = true;
    in.beginSection(RwStringSection::kSectionId);
    const uint32_t size = in.sectionHeader.size;
    if (size % 4 != 0) {
        throwMessage(msg::kBadStringSize, static_cast<unsigned>(size));
    }
    // Comes before the resize, so a size that fails here never reaches the allocation.
    in.checkAvailable(size, 1);
    section.name.resize(size);  // zero-filled
    section.name.readData(in);
    in.endSection();  // the name
    in.endSection();  // the texture, with its mask name and extension unread
    emplace(std::move(section));
}

#include "rw/texture_section.h"

RwStringSection RwTextureSection::emptyString = RwStringSection::zeroFilled(4);

void RwTextureSection::writeStruct(RsOutStream& out) {
    struct {
        uint8_t filterMode;
        uint8_t addressing;
        uint16_t mipLevels;
    } record{filterMode, addressing, mipLevels};
    static_assert(sizeof record == kStructSize);
    out.write(&record, sizeof record);
}

#include "rw/atomic_section.h"

void RwAtomicSection::writeStruct(RsOutStream& out) {
    const uint32_t record[4] = {values[0], values[1], kFlags, 0};
    static_assert(sizeof record == kStructSize);
    out.write(record, sizeof record);
}

void RwAtomicList::write(RsOutStream& out) {
    for (uint32_t i = 0; i < count; ++i) {
        data[i].write(out);
    }
}

int32_t RwAtomicList::getSize() {
    int32_t total = 0;
    for (uint32_t i = 0; i < count; ++i) {
        total = sumSizes(total, data[i].getSize());
    }
    return total;
}

// ---- Reading ------------------------------------------------------------------------------
// Not read back yet; the section reader fills these bodies.

void RwAtomicSection::readContent(RwSectionInStream&) {}

void RwAtomicList::read(RwSectionInStream&) {}

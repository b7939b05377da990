#include "rw/atomic_section.h"

#include "rw/section_in_stream.h"

void RwAtomicSection::writeStruct(RsOutStream& out) {
    const StructRecord record{values[0], values[1], kFlags, 0};
    out.write(&record, sizeof record);
}

void RwAtomicList::write(RsOutStream& out) {
    for (uint32_t i = 0; i < count; ++i) {
        data[i].write(out);
    }
}

int32_t RwAtomicList::getSize() {
    int32_t total = 0;
    for (uint32_t i = 0; i < count; ++i) {
        // sumSizes catches a total past the 32-bit bound instead of wrapping; two atomics without
        // plug-ins give 52 + 52 = 104.
        total = sumSizes(total, data[i].getSize());
    }
    return total;
}

void RwAtomicList::setVersion(RwVersion version) {
    for (uint32_t i = 0; i < count; ++i) {
        data[i].setVersion(version);
    }
}

// ---- Reading ------------------------------------------------------------------------------

void RwAtomicSection::readContent(RwSectionInStream& in) {
    // Only the two indices matter: the flags and the last word are the writer's own.
    StructRecord record;
    in.read(&record, sizeof record);
    values[0] = record.frameIndex;
    values[1] = record.geometryIndex;
    in.beginSection(kRwExtensionId);
    in.readExtensions({&rightToRender});
}

void RwAtomicList::read(RwSectionInStream& in) {
    for (uint32_t i = 0; i < count; ++i) {
        RwAtomicSection& atomic = data[i];
        // An atomic already marked loaded takes no bytes from the stream.
        if (!atomic.loaded) {
            atomic.readHeader(in);
            atomic.readContent(in);
        }
    }
}

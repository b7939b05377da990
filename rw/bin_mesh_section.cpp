#include "rw/bin_mesh_section.h"

int32_t RwBinMeshSection::computeContentSize() {
    // The splits' serialised sizes, added up here rather than by the list so that a sum past
    // the 32-bit bound is caught instead of wrapping.
    int32_t total = kHeadSize;
    for (uint32_t i = 0; i < count; ++i) {
        total = sumSizes(total, data[i].getSerializedSize());
    }
    return total;
}

void RwBinMeshSection::writeContent(RsOutStream& out) {
    // Fits: the content size, which counts every index, has been checked before writing.
    uint32_t indexCount = 0;
    for (uint32_t i = 0; i < count; ++i) {
        indexCount += data[i].getCount();
    }
    const uint32_t head[3] = {strips ? 1u : 0u, count, indexCount};
    static_assert(sizeof head == kHeadSize);
    out.write(head, sizeof head);
    writeData(out);
}

// ---- Reading ------------------------------------------------------------------------------
// Not read back yet; the section reader fills this body.

void RwBinMeshSection::readContent(RwSectionInStream&) {}

#include "rw/bin_mesh_section.h"

#include "rw/section_in_stream.h"
#include "rw/section_parts.h"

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
    const Head head{strips ? 1u : 0u, count, indexCount};
    out.write(&head, sizeof head);
    writeData(out);
}

// ---- Reading ------------------------------------------------------------------------------

void RwBinMeshSection::readContent(RwSectionInStream& in) {
    Head head;
    in.read(&head, sizeof head);

    // Every split is at least its index count and material index.
    in.checkAvailable(head.splitCount, sizeof(SplitHead));
    allocate(head.splitCount, nullptr);
    strips = head.flags != 0;
    for (uint32_t i = 0; i < count; ++i) {
        RsMaterialSplit<unsigned int>& split = data[i];
        SplitHead splitHead;
        in.read(&splitHead, sizeof splitHead);
        split.materialIndex = splitHead.materialIndex;
        readBulkPart(in, split, splitHead.indexCount);
    }
}

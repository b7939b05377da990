#include "rw/animation_section.h"

int32_t RwAnimationSection::computeContentSize() {
    if (hierarchy.getCount() == 0) {
        return 12;
    }
    return sumSizes(20, hierarchy.getDataSize());
}

void RwAnimationSection::writeContent(RsOutStream& out) {
    const uint32_t entryCount = hierarchy.getCount();
    struct {
        uint32_t version;
        int32_t nodeId;
        uint32_t entryCount;
        uint32_t flags;
        uint32_t keyFrameSize;
    } head{kVersion, nodeId, entryCount, 0, kKeyFrameSize};
    static_assert(sizeof head == 20);
    // Flags and key frame size belong to the hierarchy: a bone without one stops after its
    // count.
    out.write(&head, entryCount == 0 ? 12 : sizeof head);
    hierarchy.writeData(out);
}

// ---- Reading ------------------------------------------------------------------------------
// Not read back yet; the section reader fills this body.

void RwAnimation::load(RwSectionInStream&) {}

#include "rw/animation_section.h"

#include <utility>

#include "rw/section_in_stream.h"
#include "rw/section_parts.h"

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

void RwAnimation::load(RwSectionInStream& in) {
    struct {
        uint32_t version;  // not checked
        int32_t nodeId;
        uint32_t entryCount;
    } head;
    static_assert(sizeof head == 12);
    in.read(&head, sizeof head);
    // Node id -1 marks a frame that is not a bone.
    if (head.nodeId == -1) {
        return;
    }
    if (head.entryCount != 0) {
        in.skipChecked(8);  // flags and key frame size
    }
    RwAnimationSection section;
    section.nodeId = head.nodeId;
    readPart(in, section.hierarchy, head.entryCount);
    emplace(std::move(section));
}

#include "rw/animation_section.h"

#include <utility>

#include "rw/section_in_stream.h"
#include "rw/section_parts.h"

int32_t RwAnimationSection::computeContentSize() {
    if (hierarchy.getCount() == 0) {
        return sizeof(Head);
    }
    return sumSizes(sizeof(Head), sizeof(HierarchyHead), hierarchy.getDataSize());
}

void RwAnimationSection::writeContent(RsOutStream& out) {
    const Head head{kVersion, nodeId, hierarchy.getCount()};
    out.write(&head, sizeof head);
    // Flags and key frame size belong to the hierarchy: a bone without one stops after its
    // count.
    if (head.entryCount != 0) {
        const HierarchyHead hierarchyHead{0, kKeyFrameSize};
        out.write(&hierarchyHead, sizeof hierarchyHead);
    }
    hierarchy.writeData(out);
}

// ---- Reading ------------------------------------------------------------------------------

void RwAnimation::load(RwSectionInStream& in) {
    RwAnimationSection::Head head;  // the version is not checked
    in.read(&head, sizeof head);
    // Node id -1 marks a frame that is not a bone.
    if (head.nodeId == -1) {
        return;
    }
    if (head.entryCount != 0) {
        in.skipChecked(sizeof(RwAnimationSection::HierarchyHead));
    }
    RwAnimationSection section;
    section.nodeId = head.nodeId;
    readPart(in, section.hierarchy, head.entryCount);
    emplace(std::move(section));
}

/*
 * Places every frame in one forward pass, composing each local matrix with the finished result of
 * its parent in the same vector.
 */
#include "render/frame_hierarchy.h"

#include "rw/frame_list_section.h"

FrameHierarchy::FrameHierarchy(const RwFrameListSection& frames) {
    const uint32_t frameCount = frames.frames.getCount();
    worlds.reserve(frameCount);
    parents.reserve(frameCount);
    for (uint32_t i = 0; i < frameCount; ++i) {
        const NodeData& frame = frames.frames.at(i);
        const Transform local = Transform::of(frame);
        // At this point worlds holds i entries, so only a smaller index can be read.
        const bool placed = frame.parent >= 0 && static_cast<uint32_t>(frame.parent) < i;
        parents.push_back(placed ? frame.parent : -1);
        worlds.push_back(placed ? worlds[static_cast<uint32_t>(frame.parent)].after(local) : local);
    }
}

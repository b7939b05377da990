// The frames of a clump placed in the world: each frame's matrix after its parent's, parents
// first, in one pass over the list.
//
// A parent index that is not an earlier frame (past the list, the frame itself, a later
// frame, or negative but not -1) is what `dffinfo --check` reports as an error; such a frame
// is placed as a root, so a hostile list can neither index outside itself nor make a walk
// go round in circles.
#pragma once

#include <cstdint>
#include <vector>

#include "render/transform.h"

class RwFrameListSection;

class FrameHierarchy {
  public:
    explicit FrameHierarchy(const RwFrameListSection& frames);

    uint32_t count() const { return static_cast<uint32_t>(worlds.size()); }
    // Where the frame lies in the world. Not finite when its matrix, or a parent's, is not.
    const Transform& world(uint32_t frame) const { return worlds[frame]; }
    // The parent that placed the frame, or -1 for a frame placed as a root.
    int32_t parent(uint32_t frame) const { return parents[frame]; }

  private:
    std::vector<Transform> worlds;
    std::vector<int32_t> parents;
};

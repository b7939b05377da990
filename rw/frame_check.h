// What `dffinfo --check` (rw/clump_check.h) finds in the frame list, a frame at a time as it
// is read: parents and roots, matrices and their flags words, the names of bones and the bone
// hierarchies; and, once the frames are in, the skins' inverse bind matrices against the
// frames' world matrices.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/data_container.h"
#include "core/element_types.h"
#include "rw/finding.h"
#include "rw/frame_extension_section.h"
#include "rw/skin_section.h"

// What it keeps grows with the frames by each frame's parent, and with the bones by a hash of
// each bone's name (two names of one 64-bit hash are taken for the same; no real pair of
// names is), the frame of each bone id and the ids of the hierarchies' entries, all of them
// a few bytes each; and the world matrices of the frames while a skin is checked.
class RwFrameCheck {
  public:
    void frame(uint32_t index, const NodeData& record, const RwFrameExtensionSection& extension);

    // The bones of `skin` whose inverse bind matrix does not invert the world matrix of its
    // frame, with `records` the clump's frames: a bone is the entry of its index in the first
    // hierarchy with entries, and its frame the one that carries that entry's id. The first
    // is a bone index, its value the frame. Bones without such a frame, and matrices that are
    // not finite, are told of elsewhere and left out.
    RwTally bindMismatches(const RwSkinSection& skin, const DataContainer<NodeData>& records);

    // After the last of `count` frames.
    void finish(uint32_t count, std::vector<RwFinding>& findings) const;

    // Whether the frames' matrix flags words are checked: only engines read them.
    bool flagsWords = true;

  private:
    static constexpr size_t kRootsShown = 8;

    // A frame's matrix, and the world matrices made of them: the rows right, up, at and
    // position of an affine map of row vectors.
    using Affine = std::array<float, 12>;

    struct HierarchyEntry {
        uint32_t frame;
        uint32_t entry;
        uint32_t id;
    };

    void hierarchy(uint32_t index, const DataArray<StaticVector<unsigned int, 3>>& entries);
    const std::vector<Affine>& worlds(const DataContainer<NodeData>& records);
    // The entries whose bone's frame is not the hierarchy's frame or below it (first: the
    // hierarchy's frame, value: the entry), with the first entry's bone id and frame.
    RwTally bonesOutsideTheirHierarchy(uint32_t& firstId, uint32_t& firstFrame) const;

    std::vector<int32_t> parents;  // of every frame so far
    RwTally badParents;            // value: the parent index
    RwTally nonFinite;
    RwTally badFlags;            // value: the flags claimed
    uint32_t firstDeserved = 0;  // the flags of the first such frame's matrix
    uint64_t rootCount = 0;
    std::vector<std::string> roots;                    // the first kRootsShown + 2
    std::unordered_map<uint64_t, uint32_t> boneNames;  // name hash: the first bone's frame
    RwTally sameNames;                                 // value: the earlier bone's frame
    std::string firstSameName;

    std::unordered_map<uint32_t, uint32_t> boneFrames;  // bone id: the first frame with it
    std::vector<HierarchyEntry> entries;                // of every hierarchy, in order
    std::vector<uint32_t> skeleton;  // the ids of the first hierarchy with entries
    // Entries at or past their hierarchy's count (first: frame, value: entry), and of an id
    // that an earlier entry of theirs has (first: frame, value: entry).
    RwTally pastEntries;
    uint32_t firstPastIndex = 0;
    RwTally idsTwice;
    uint32_t firstEarlierEntry = 0;
    uint32_t firstIdTwice = 0;

    std::vector<Affine> worldMatrices;  // filled for the first skin
    bool worldsMade = false;
};

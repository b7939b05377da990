// What `dffinfo --check` finds in a file, beyond what the section walk finds in its headers.
//
// Errors are what is wrong in the model: indices that point past what they index, counts
// that disagree, a used-bone list that misses a bone. Warnings are what is legal in the
// stream but known to trip readers: an empty used-bone list, several root frames, weights
// that do not sum to 1, numbers that are not finite, bone names given twice. Findings about
// many elements of one array are one line, with how many and the first of them.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "rw/clump_section.h"
#include "rw/geometry_section.h"
#include "tools/dffinfo/dffinfo_description.h"

// Geometry `index` as read, with its layout as stored.
void checkGeometry(uint32_t index, const RwGeometrySection& geometry,
                   const DffGeometryLayout& layout, std::vector<DffFinding>& findings);

// Elements of one array that share a fault: how many, and the first with its value.
struct DffTally {
    uint64_t count = 0;
    uint32_t first = 0;
    uint32_t value = 0;

    void add(uint32_t element, uint32_t what = 0) {
        if (count++ == 0) {
            first = element;
            value = what;
        }
    }
};

// The frame list, a frame at a time as it is read: parents, roots, matrices and the names
// of bones. What it keeps does not grow with the frames, but for a hash of each bone's name
// (two names of one 64-bit hash are taken for the same; no real pair of names is).
class DffFrameCheck {
  public:
    void frame(uint32_t index, const NodeData& record, const RwFrameExtensionSection& extension);
    // After the last of `count` frames.
    void finish(uint32_t count, std::vector<DffFinding>& findings) const;

  private:
    static constexpr size_t kRootsShown = 8;

    DffTally badParents;  // value: the parent index
    DffTally nonFinite;
    uint64_t rootCount = 0;
    std::vector<std::string> roots;                    // the first kRootsShown + 1
    std::unordered_map<uint64_t, uint32_t> boneNames;  // name hash: the first bone's frame
    DffTally sameNames;                                // value: the earlier bone's frame
    std::string firstSameName;
};

// The atomics' and lights' frame and geometry indices.
void checkClumpIndices(RwClumpSection& clump, uint32_t geometryCount,
                       std::vector<DffFinding>& findings);

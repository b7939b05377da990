// What is wrong in a clump as read, or known to trip its readers: the rules of
// `dffinfo --check` beyond what its section walk finds in the headers, and what the glTF
// writer refuses, so that both say the same of one file.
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

// How far the weights of a skin vertex may miss 1 before it is worth a word.
inline constexpr float kRwWeightTolerance = 1e-3f;

// Something that is legal in the stream but is known to trip readers (a warning), or that is
// wrong in the model (an error).
struct RwFinding {
    bool error = false;
    std::string text;
};

// A geometry's Struct and first plug-ins as the bytes store them, found by the section walk:
// the readers keep what they read, not the counts they read it by.
struct RwGeometryLayout {
    bool hasHead = false;  // false when the geometry has no readable Struct
    uint16_t formatFlags = 0;
    uint8_t textureSetCount = 0;
    uint8_t nativeFlags = 0;
    uint32_t triangleCount = 0;
    uint32_t vertexCount = 0;
    uint32_t morphTargetCount = 0;
    // The Struct's content size, and whether it is what the counts and the morph targets'
    // flags make (left true for native geometries, whose data only their platform knows).
    uint32_t structSize = 0;
    bool structSizeMatches = true;

    bool hasBinMesh = false;
    uint32_t binMeshIndexTotal = 0;  // as stored in the bin mesh's head

    bool hasSkin = false;
    uint32_t skinSize = 0;  // content size
    uint8_t skinBoneCount = 0;
    uint8_t skinUsedBoneCount = 0;  // the stored count: readers complete an empty list
    uint8_t skinMaxWeights = 0;
    // Whether the content size is what the skin's counts and the geometry's vertex count
    // make (left true when that cannot be told).
    bool skinSizeMatches = true;
};

// Geometry `index` as read, with its layout as stored. A reader that has not walked the
// headers gives a default layout: the vertex count is then that of the positions, and the
// stored sizes are not looked at.
void checkGeometry(uint32_t index, const RwGeometrySection& geometry,
                   const RwGeometryLayout& layout, std::vector<RwFinding>& findings);

// Elements of one array that share a fault: how many, and the first with its value.
struct RwTally {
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
class RwFrameCheck {
  public:
    void frame(uint32_t index, const NodeData& record, const RwFrameExtensionSection& extension);
    // After the last of `count` frames.
    void finish(uint32_t count, std::vector<RwFinding>& findings) const;

  private:
    static constexpr size_t kRootsShown = 8;

    RwTally badParents;  // value: the parent index
    RwTally nonFinite;
    uint64_t rootCount = 0;
    std::vector<std::string> roots;                    // the first kRootsShown + 1
    std::unordered_map<uint64_t, uint32_t> boneNames;  // name hash: the first bone's frame
    RwTally sameNames;                                // value: the earlier bone's frame
    std::string firstSameName;
};

// The atomics' and lights' frame and geometry indices.
void checkClumpIndices(RwClumpSection& clump, uint32_t geometryCount,
                       std::vector<RwFinding>& findings);

// What is wrong in a clump as read, or known to trip its readers: what `dffinfo --check`
// finds in a geometry and in the clump's indices, beyond what its section walk finds in the
// headers and the frame check in the frames (rw/frame_check.h). The glTF writer refuses what
// these call errors, so that both say the same of one file, in the same words.
//
// Errors are what is wrong in the model: indices that point past what they index, counts
// that disagree, a used-bone list that misses a bone, a skin of more weights than readers
// take. Warnings are what is legal in the stream but known to trip readers: an empty
// used-bone list, weights that do not sum to 1, numbers that are not finite, bind matrices
// that disagree with the frames. Findings about many elements of one array are one line,
// with how many and the first of them. The texts are in rw/check_messages.h.
#pragma once

#include <cstdint>
#include <vector>

#include "rw/clump_section.h"
#include "rw/finding.h"
#include "rw/frame_check.h"
#include "rw/geometry_section.h"

// How far the weights of a skin vertex may miss 1 before it is worth a word.
inline constexpr float kRwWeightTolerance = 1e-3f;
// How far past its bounding sphere a vertex may lie, as a part of the radius (of 1 for a
// sphere smaller than that): what floats round away.
inline constexpr double kRwSphereTolerance = 1e-3;

// A geometry's Struct and first plug-ins as the bytes store them, found by dffinfo's section
// walk: the readers keep what they read, not the counts they read it by. A reader without
// the walk gives a default layout: the vertex count is then that of the positions, and the
// stored sizes are not looked at.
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
    // Whether readers take it for the older layout (a word before each matrix, no used
    // bones, no trailer): by its stamp, or by its size when it is exactly that layout's.
    bool skinOlderLayout = false;
};

// Geometry `index` as read, with its layout as stored, once `frames` has seen the frames,
// whose records are `records`.
void checkGeometry(uint32_t index, const RwGeometrySection& geometry,
                   const RwGeometryLayout& layout, RwFrameCheck& frames,
                   const DataContainer<NodeData>& records, std::vector<RwFinding>& findings);

// The atomics' and lights' frame and geometry indices.
void checkClumpIndices(RwClumpSection& clump, uint32_t geometryCount,
                       std::vector<RwFinding>& findings);

// All of the above for a clump that was built, not read: each geometry with the default
// layout, as dffinfo --check finds it once written, but for what only its section walk sees
// (the stored sizes, stamps and layouts, which the writer makes right).
std::vector<RwFinding> checkBuiltClump(RwClumpSection& clump);

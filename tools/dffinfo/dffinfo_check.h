// What `dffinfo --check` finds in a geometry and in the clump's indices, beyond what the
// section walk finds in the headers (dffinfo_inspect.cpp) and the frame check in the frames
// (dffinfo_frame_check.h).
//
// Errors are what is wrong in the model: indices that point past what they index, counts
// that disagree, a used-bone list that misses a bone, a skin of more weights than readers
// take. Warnings are what is legal in the stream but known to trip readers: an empty
// used-bone list, weights that do not sum to 1, numbers that are not finite, bind matrices
// that disagree with the frames. Findings about many elements of one array are one line,
// with how many and the first of them. The texts are in dffinfo_messages.h.
#pragma once

#include <cstdint>
#include <vector>

#include "rw/clump_section.h"
#include "rw/geometry_section.h"
#include "tools/dffinfo/dffinfo_description.h"
#include "tools/dffinfo/dffinfo_frame_check.h"

// Geometry `index` as read, with its layout as stored, once `frames` has seen the frames,
// whose records are `records`.
void checkGeometry(uint32_t index, const RwGeometrySection& geometry,
                   const DffGeometryLayout& layout, DffFrameCheck& frames,
                   const DataContainer<NodeData>& records, std::vector<DffFinding>& findings);

// The atomics' and lights' frame and geometry indices.
void checkClumpIndices(RwClumpSection& clump, uint32_t geometryCount,
                       std::vector<DffFinding>& findings);

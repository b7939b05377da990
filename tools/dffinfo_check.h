// What `dffinfo --check` finds in a file, beyond what the section walk finds in its headers.
//
// Errors are what is wrong in the model: indices that point past what they index, counts
// that disagree, a used-bone list that misses a bone. Warnings are what is legal in the
// stream but known to trip readers: an empty used-bone list, several root frames, weights
// that do not sum to 1, numbers that are not finite, bone names given twice. Findings about
// many elements of one array are one line, with how many and the first of them.
#pragma once

#include <cstdint>
#include <vector>

#include "rw/clump_section.h"
#include "rw/geometry_section.h"
#include "tools/dffinfo_description.h"

// Geometry `index` as read, with its layout as stored.
void checkGeometry(uint32_t index, const RwGeometrySection& geometry,
                   const DffGeometryLayout& layout, std::vector<DffFinding>& findings);

// The frame list: parents, roots, matrices and the names of bones.
void checkFrames(const RwFrameListSection& frames, std::vector<DffFinding>& findings);

// The atomics' and lights' frame and geometry indices.
void checkClumpIndices(RwClumpSection& clump, uint32_t geometryCount,
                       std::vector<DffFinding>& findings);

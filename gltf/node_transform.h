// Where a frame lies in its parent, as a glTF node holds it.
//
// RenderWare stores a frame as four rows, right, up, at and position, each point p going to
// p.x right + p.y up + p.z at + position; glTF's matrices are those rows as columns
// (column-major, with the last row 0 0 0 1). A frame that is a rotation and a translation
// (orthonormal, to float precision) is written as those: nodes that engines animate want them
// so. Any other is written as its matrix, as stored, never decomposed. glTF wants every node
// matrix to be a translation, a rotation and a scale: one that shears or flattens its axes
// cannot be a node at all.
#pragma once

#include <cstdint>
#include <vector>

#include "core/element_types.h"

struct NodeTransform {
    std::vector<double> translation;  // x, y, z; empty: none
    std::vector<double> rotation;     // a unit quaternion x, y, z, w; empty: none
    std::vector<double> matrix;       // 16 values, column after column; empty: none
};

// The transform of frame `index`. Fails with "frame %u: its matrix is not finite, which glTF
// cannot hold" or "frame %u: its matrix shears or flattens its axes, which a glTF node
// cannot hold".
NodeTransform nodeTransformOf(uint32_t index, const NodeData& record);

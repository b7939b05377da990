// Where a frame lies in its parent, as a glTF node holds it.
//
// RenderWare stores a frame as four rows, right, up, at and position, each point p going to
// p.x right + p.y up + p.z at + position; glTF's matrices are those rows as columns. A glTF
// node holds only a translation, a rotation and a scale along its own axes, T R S; a frame's
// matrix may also shear or flatten its axes, or drift from a rotation as float arithmetic
// leaves it. Each frame's 3 x 3 part B (after what its parent's node could not hold, below)
// is split by its polar decomposition B = Q P, Q the rotation nearest to B (a reflection for
// a mirroring B, which the scale then undoes along x) and P its stretch, symmetric:
//
//   node      R = Q (or Q diag(-1, 1, 1)), S = the diagonal of P (the first negated for a
//             mirror; an axis that P collapses keeps the largest scale instead), T as stored
//   residual  K = S^-1 Q^T B, so that B = (R S) K exactly: the identity when B is a rotation
//             with a scale along each axis, a unit-diagonal shear otherwise
//
// The residual goes on down: it is baked into the vertices of the meshes on the frame, and
// applied to the matrices of its children before theirs are split, so that each node's world
// matrix times its frame's residual is the frame's world matrix as RenderWare composes it.
// A residual within kFloatPrecision of the identity is the rounding of the file's floats,
// and is dropped.
#pragma once

#include <cstdint>
#include <vector>

#include "core/element_types.h"

// A linear map of 3-space, column after column, as glTF stores its matrices.
struct Linear3 {
    double m[3][3];  // m[column][row]

    static Linear3 identity();
    Linear3 operator*(const Linear3& other) const;
    void apply(const double in[3], double out[3]) const;
    // The cofactor matrix, det(K) K^-T where K is invertible: what normals are carried by so
    // that they stay at right angles to their surfaces, also where K flattens.
    Linear3 cofactors() const;
    // The largest difference of an element from the identity's.
    double fromIdentity() const;
};

// A linear map and a translation: x -> linear x + translation.
struct Affine3 {
    Linear3 linear = Linear3::identity();
    double translation[3] = {0, 0, 0};

    Affine3 operator*(const Affine3& other) const;
    // The inverse map; the identity when `linear` has no inverse.
    Affine3 inverse() const;
};

// The node's own matrix, T R S, as a map.
struct NodeTransform;
Affine3 affineOf(const NodeTransform& node);

// The rounding of a file's floats: a frame whose residual is this close to the identity holds
// in its node exactly enough.
inline constexpr double kFloatPrecision = 1e-6;
// Float drift: a rotation whose axes miss unit length and right angles by this much is what
// exporters' float arithmetic leaves; a residual beyond it is a shear or a flattening.
inline constexpr double kOrthonormalTolerance = 1e-4;

struct NodeTransform {
    double translation[3] = {0, 0, 0};
    double rotation[4] = {0, 0, 0, 1};  // a unit quaternion x, y, z, w
    double scale[3] = {1, 1, 1};
    // The node's matrix times this is the frame's (its parent's residual included); the
    // identity when nothing is left.
    Linear3 residual = Linear3::identity();
    bool hasResidual = false;
};

// The node of a frame whose matrix is `record`, finite, under a parent whose residual is
// `carried`.
NodeTransform nodeTransformOf(const NodeData& record, const Linear3& carried);

// Whether the first 12 floats of the record (its rows) are all finite.
bool finiteMatrix(const NodeData& record);

// The type flags of a frame's matrix, as RenderWare's matrix optimisation sets them: the word
// of the frame record (rw/frame_list_section.h) that engines trust. An engine inverts a
// matrix flagged orthonormal by transposing it, so a flag the matrix does not deserve puts
// whatever hangs below the frame in the wrong place.
//
//   0x00001  normal: the right, up and at axes are of unit length
//   0x00002  orthogonal: the three axes are mutually perpendicular
//   0x20000  identity (the word's high half 2): the identity rotation at the origin
//
// A rotation, mirrored or not, is therefore 3; a scaled axis takes the 1 away, a shear the 2.
#pragma once

#include <cstdint>

inline constexpr uint32_t kRwMatrixNormal = 0x1;
inline constexpr uint32_t kRwMatrixOrthogonal = 0x2;
inline constexpr uint32_t kRwMatrixIdentity = 0x20000;

// How far a matrix may stray and still be taken for what it nearly is: on each axis's
// squared length from 1, on the cosine of the angle between two axes from 0, on each element
// from the identity's. An engine's transposed inverse of a nearly orthonormal matrix is off by
// about that much, as a fraction of the distances it maps: the 1e-3 to which the check of
// inverse bind matrices holds an inverse. Rotations stored as single-precision floats stray by
// about 1e-6, and those of 12-bit fixed-point data by a few 1e-4, so all of them keep their 3.
inline constexpr double kRwMatrixTolerance = 1e-3;

// The normal and orthogonal flags the rows right, up, at (the first three of `matrix`, which
// has the position as its fourth) deserve; 0 when a number is not finite.
uint32_t rwMatrixFlags(const float (&matrix)[4][3]);

// Whether the matrix is the identity rotation at the origin.
bool rwIsIdentity(const float (&matrix)[4][3]);

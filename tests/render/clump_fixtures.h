// Clumps built in code for the tests of the pictures: frames, geometries of triangles in one
// material each, and atomics that put them on frames. Everything a writer needs is filled in,
// so the clumps can also be written as files (tests/rw/section_bytes.h: written()).
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/element_types.h"
#include "rw/clump_section.h"

// A frame record translated by (x, y, z), placed by `parent` (-1: a root).
NodeData translatedFrame(float x, float y, float z, int32_t parent = -1);

// A geometry of triangles, each three corners one triangle and each corner a vertex of its
// own, all in one untextured material of `colour` (or textured with `texture`), in the
// triangle list and in the bin mesh alike. No normals, no prelit colours.
RwGeometrySection triangleGeometry(const std::vector<Vertex>& corners, ColorRGBA colour,
                                   const std::string& texture = "");

// The triangles of an axis-aligned square of side `side` around (x, y, z), facing +z.
std::vector<Vertex> squareFacingZ(float x, float y, float z, float side);

// A clump of the frames and geometries with an atomic for each (frame, geometry) pair.
RwClumpSection clumpOf(const std::vector<NodeData>& frames,
                       const std::vector<RwGeometrySection>& geometries,
                       const std::vector<std::pair<uint32_t, uint32_t>>& atomics);

// One root frame at the origin, the geometry on it.
RwClumpSection singleGeometryClump(const RwGeometrySection& geometry);

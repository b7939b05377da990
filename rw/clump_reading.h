// Reading a whole clump back from a stream. The clump section itself only enters its header
// and Struct (its readContent reads nothing), so the order of what follows lives here:
//
//   {16, size}
//     {1, 12}  atomic count, light count, camera count (older streams: {1, 4}, atomics only)
//     the frame list
//     the geometry list, its geometries one after another
//     the atomics and the lights, as many as the Struct counts
//     per camera, a Struct with its frame and a camera section (id 5): skipped
//     {3, e}   the opaque clump data, when present
#pragma once

#include <cstdint>
#include <functional>

#include "rw/clump_section.h"
#include "rw/geometry_section.h"
#include "rw/section_in_stream.h"

// Called with each geometry as soon as it has been read, with its index in the list.
using RwGeometryVisitor = std::function<void(uint32_t index, RwGeometrySection& geometry)>;

// Reads a clump section, at whose header the stream stands, with everything in it. Cameras
// are skipped; their count is returned in `cameraCount`. Throws the readers' messages; what
// was read before a failure stays in `clump`.
//
// With a visitor, the geometries are not kept: each is read on its own, handed to `visit` and
// dropped, and clump.geometryList stays empty. What is held at any time is then the rest of
// the clump and one geometry.
void readClump(RwSectionInStream& in, RwClumpSection& clump, uint32_t& cameraCount,
               const RwGeometryVisitor& visit = {});

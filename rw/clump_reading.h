// Reading a whole clump back from a stream. The clump section itself only enters its header
// and Struct (its readContent reads nothing), so the order of what follows lives here:
//
//   {16, size}
//     {1, 12}  atomic count, light count, camera count (up to 3.3.0.0: {1, 4}, atomics only)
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
// Called with each frame as soon as its extension has been read: its index, its record and
// its extension (name and bone data).
using RwFrameVisitor =
    std::function<void(uint32_t index, const NodeData& record, RwFrameExtensionSection& extension)>;

// Reads a clump section, at whose header the stream stands, with everything in it. Cameras
// are skipped; their count is returned in `cameraCount`. Throws the readers' messages; what
// was read before a failure stays in `clump`.
//
// With visitors, what they are given is not kept. Each geometry is read on its own, handed
// to `visitGeometry` and dropped, and clump.geometryList stays empty. The frame records stay
// in clump.frameList.frames, but each frame's extension is read on its own, handed to
// `visitFrame` with its record and dropped, and the list holds no extensions. What is held
// at any time is then the records, the atomics and lights, and one geometry or extension.
void readClump(RwSectionInStream& in, RwClumpSection& clump, uint32_t& cameraCount,
               const RwGeometryVisitor& visitGeometry = {}, const RwFrameVisitor& visitFrame = {});

// Reads, from the clump's header on, only as far as the end of its frame list, handing each
// frame to `visit` as readClump() does; the records are left in list.frames. For reading the
// frames of a clump again, one at a time.
void readClumpFrames(RwSectionInStream& in, RwFrameListSection& list, const RwFrameVisitor& visit);

// Reads, from the clump's header on, only as far as the end of its geometry list, skipping
// the frame list and handing each geometry to `visit` as readClump() does. For reading the
// geometries of a clump again, one at a time.
void readClumpGeometries(RwSectionInStream& in, const RwGeometryVisitor& visit);

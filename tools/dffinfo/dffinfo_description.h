// What dffinfo tells about one file: the description that the inspection builds and the two
// reports print.
//
// It holds what the reports need and no more. The section tree is not in it: the walk hands
// each header to the report as it goes. Atomics, lights and the clump's own data are small
// and are kept as read. A geometry is the one large thing in a file, so each is read,
// checked and summarised on its own, and only the summary is kept: counts, flags, materials,
// split sizes, skin counts, never a vertex array. Frames are small one by one but a file
// may hold millions of them, several times its size once read: each is checked as it is
// read and dropped, and the reports read them again from the file, one at a time.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "rw/clump_check.h"
#include "rw/clump_reading.h"
#include "rw/clump_section.h"
#include "rw/geometry_section.h"
#include "rw/material_list_section.h"
#include "txd/texture_dictionary_section.h"

struct DffSplit {
    uint32_t materialIndex = 0;
    uint32_t indexCount = 0;
};

struct DffGeometry {
    RwGeometryLayout layout;

    // As read.
    uint32_t vertexCount = 0;
    uint32_t triangleCount = 0;
    uint8_t textureSets = 0;
    bool positions = false;
    bool normals = false;
    bool prelitColours = false;
    RwGeometrySection::BoundingSphere boundingSphere;
    RwMaterialListSection materials;
    bool strips = false;
    std::vector<DffSplit> splits;

    bool skinned = false;
    uint32_t skinBones = 0;
    // The list as stored: empty when its count is 0, whatever the reader made of it.
    std::vector<uint8_t> usedBones;
    uint32_t maxWeightsPerVertex = 0;

    bool extraColours = false;
    uint32_t extraColourTag = 0;
    uint32_t extraColourCount = 0;

    bool breakable = false;
    uint32_t breakableVertices = 0;
    uint32_t breakableTriangles = 0;
    std::vector<std::string> breakableEntries;

    bool opaqueData = false;
    uint32_t opaqueDataSize = 0;
};

struct DffDescription {
    uint32_t fileSize = 0;

    // The geometries' layouts in the order the walk met them, and the geometries read, in
    // list order.
    std::vector<RwGeometryLayout> layouts;
    std::deque<DffGeometry> geometries;
    // The rest of the clump as read: atomics, lights and its opaque data; its frame list and
    // geometry list stay empty.
    RwClumpSection clump;
    uint32_t frameCount = 0;   // the frame records read
    uint32_t cameraCount = 0;  // cameras are skipped, only counted
    // Reads the frames again and hands each to the visitor, in order; only for a clump that
    // read (`read`), while the file it came from is still there. Throws what the readers
    // throw, which they did not the first time.
    std::function<void(const RwFrameVisitor&)> readFrames;
    // The same for the geometries, each with all its arrays.
    std::function<void(const RwGeometryVisitor&)> readGeometries;

    // A texture dictionary instead of a clump: its textures with the sizes of their levels,
    // never their bytes. The clump and the parts above stay empty.
    std::optional<RwTextureDictionarySection> dictionary;

    // Whether the clump (or the whole dictionary) read; when it did not, `error` holds the
    // message and the parts above what was read before the failure.
    bool read = false;
    std::string error;

    std::vector<RwFinding> findings;
};

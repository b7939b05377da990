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
#include <string>
#include <vector>

#include "rw/clump_reading.h"
#include "rw/clump_section.h"
#include "rw/geometry_section.h"
#include "rw/material_list_section.h"

// Something that is legal in the stream but is known to trip readers (a warning), or that is
// wrong in the model (an error).
struct DffFinding {
    bool error = false;
    std::string text;
};

// Elements of one array that share a fault: how many, and the first with its value. Findings
// about many elements are one line made from it, so that a hostile file cannot print
// millions of lines.
struct DffTally {
    uint64_t count = 0;
    uint32_t first = 0;
    uint32_t value = 0;

    void add(uint32_t element, uint32_t what = 0) {
        if (count++ == 0) {
            first = element;
            value = what;
        }
    }
};

// A geometry's Struct and first plug-ins as the bytes store them, found by the section walk:
// the readers keep what they read, not the counts they read it by.
struct DffGeometryLayout {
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
    uint32_t skinSize = 0;   // content size
    uint32_t skinStamp = 0;  // the library stamp of its header
    uint8_t skinBoneCount = 0;
    uint8_t skinUsedBoneCount = 0;  // the stored count: readers complete an empty list
    uint8_t skinMaxWeights = 0;
    // Whether the content size is what the skin's counts and the geometry's vertex count
    // make (left true when that cannot be told).
    bool skinSizeMatches = true;
    // Whether it is the size of the older layout: a word before each matrix, no trailer.
    bool skinOlderLayoutSize = false;
};

struct DffSplit {
    uint32_t materialIndex = 0;
    uint32_t indexCount = 0;
};

struct DffGeometry {
    DffGeometryLayout layout;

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
    std::vector<DffGeometryLayout> layouts;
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

    // Whether the clump read; when it did not, `error` holds the message and the parts above
    // what was read before the failure.
    bool read = false;
    std::string error;

    std::vector<DffFinding> findings;
};

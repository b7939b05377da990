// What dffinfo learns from one file: the tree of section headers as the bytes lay it out, and
// the clump as the section readers read it.
//
// The tree is walked from the headers alone, so it shows every section, known or not, and
// goes as far as the bytes go even when the readers fail: that is what one looks at when a
// file does not read. Containers (clump, frame list, geometry list, geometry, material list,
// material, texture, atomic, light, extension and, inside an extension, UV animation) are
// entered; every other section is a leaf.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "rw/clump_section.h"
#include "rw/section_in_stream.h"
#include "stream/buffer_stream.h"

// One header of the tree, in the order of the file (a parent before its children).
struct DffSectionEntry {
    uint32_t offset = 0;  // of the header
    uint32_t id = 0;
    uint32_t size = 0;  // content size, as the header says
    uint32_t stamp = 0;
    uint32_t depth = 0;  // 0 for the top level
    // The content runs past its parent or the end of the file; what follows it in the parent
    // cannot be found.
    bool cut = false;
    // Not a header: `size` bytes at `offset` that are too few for one.
    bool stray = false;
    // String sections and frame names: the text up to its first zero, at most kPreviewLength
    // bytes of it.
    bool hasText = false;
    std::string text;
};

// The counts at the start of a geometry's Struct, as stored.
struct DffGeometryHead {
    bool known = false;  // false when the geometry has no readable Struct
    uint16_t formatFlags = 0;
    uint8_t textureSetCount = 0;
    uint8_t nativeFlags = 0;
    uint32_t triangleCount = 0;
    uint32_t vertexCount = 0;
    uint32_t morphTargetCount = 0;
};

struct DffInspection {
    static constexpr uint32_t kPreviewLength = 64;

    uint32_t fileSize = 0;
    std::vector<DffSectionEntry> sections;
    // One per geometry of the clump's geometry list, in order.
    std::vector<DffGeometryHead> geometryHeads;

    // Whether the clump read; when it did not, `error` holds the message and `clump` what was
    // read before the failure.
    bool read = false;
    std::string error;
    RwClumpSection clump;
    uint32_t cameraCount = 0;  // cameras are skipped, only counted
};

// Walks and reads the whole buffer. Never throws: a failure of the readers ends in `error`.
DffInspection inspectDff(BufferStream& file, bool fullMaterialEffects = true);

// Reads a clump section, which the stream stands at, with everything in it: the clump's own
// readContent reads nothing, so its frame list, geometry list, atomics, lights and extension
// are read here. Cameras are skipped; their count is returned in `cameraCount`. Throws the
// readers' messages.
void readClump(RwSectionInStream& in, RwClumpSection& clump, uint32_t& cameraCount);

// The name of a section id ("clump", "frame list", ...), or "unknown".
const char* sectionName(uint32_t id);

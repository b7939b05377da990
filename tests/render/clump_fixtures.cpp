/*
 * Fills clump structures in memory from plain lists: corners become a geometry, and frames,
 * geometries and index pairs become a clump. An array is given its size first and its elements are
 * set through at() afterwards, except where the source data is handed over with the size.
 * singleGeometryClump goes through clumpOf with one default frame.
 */
#include "tests/render/clump_fixtures.h"

// The translation sits in row 3 of the matrix; the other rows keep NodeData's defaults.
NodeData translatedFrame(float x, float y, float z, int32_t parent) {
    NodeData frame;
    frame.matrix[3][0] = x;
    frame.matrix[3][1] = y;
    frame.matrix[3][2] = z;
    frame.parent = parent;
    return frame;
}

// Corners beyond the last multiple of three become vertices but belong to no triangle: 8 corners
// give 2 triangles and 6 indices.
RwGeometrySection triangleGeometry(const std::vector<Vertex>& corners, ColorRGBA colour,
                                   const std::string& texture) {
    RwGeometrySection geometry;
    const auto count = static_cast<uint32_t>(corners.size());
    geometry.positions.allocate(count, corners.data());
    geometry.triangles.allocate(count / 3, nullptr);
    geometry.binMesh.allocate(1, nullptr);
    RsMaterialSplit<unsigned int>& split = geometry.binMesh.at(0);
    split.allocate(count / 3 * 3, nullptr);
    for (uint32_t t = 0; t < count / 3; ++t) {
        const auto first = static_cast<uint16_t>(3 * t);
        // The second corner comes before the first in a MeshFace, so triangle 1 is {4, 3, 0, 5},
        // while the bin mesh below lists it as 3, 4, 5.
        geometry.triangles.at(t) =
            MeshFace{static_cast<uint16_t>(first + 1), first, 0, static_cast<uint16_t>(first + 2)};
        for (uint32_t k = 0; k < 3; ++k) {
            split.at(3 * t + k) = 3 * t + k;
        }
    }
    geometry.materialList.allocate(1, nullptr);
    geometry.materialList.at(0).colour = colour;
    if (!texture.empty()) {
        geometry.materialList.at(0).texture.emplace(texture.c_str());
    }
    geometry.materialList.instances.allocate(1, nullptr);
    geometry.materialList.instances.at(0) = -1;
    return geometry;
}

// Both triangles share the diagonal from the lower left to the upper right corner and run
// counter-clockwise seen from +z. A side of 2 around the origin puts the corners at -1 and 1.
std::vector<Vertex> squareFacingZ(float x, float y, float z, float side) {
    const float h = side / 2;
    return {{x - h, y - h, z}, {x + h, y - h, z}, {x + h, y + h, z},
            {x - h, y - h, z}, {x + h, y + h, z}, {x - h, y + h, z}};
}

RwClumpSection clumpOf(const std::vector<NodeData>& frames,
                       const std::vector<RwGeometrySection>& geometries,
                       const std::vector<std::pair<uint32_t, uint32_t>>& atomics) {
    RwClumpSection clump;
    const auto frameCount = static_cast<uint32_t>(frames.size());
    clump.frameList.frames.allocate(frameCount, frames.data());
    clump.frameList.allocate(frameCount, nullptr);
    clump.geometryList.allocate(static_cast<uint32_t>(geometries.size()), geometries.data());
    clump.atomics.allocate(static_cast<uint32_t>(atomics.size()), nullptr);
    // The indices are stored as given and not checked against the lists.
    for (uint32_t a = 0; a < atomics.size(); ++a) {
        clump.atomics.at(a).frameIndex() = atomics[a].first;
        clump.atomics.at(a).geometryIndex() = atomics[a].second;
    }
    return clump;
}

RwClumpSection singleGeometryClump(const RwGeometrySection& geometry) {
    return clumpOf({NodeData{}}, {geometry}, {{0, 0}});
}

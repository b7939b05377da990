// RwClumpSection: one model, the single top-level section of a file (section id 16).
//
//   {16, size}
//     {1, 12}  0  uint32  atomic count
//              4  uint32  light count        (after 3.3 only: up to 3.3.0.0 the Struct is
//              8  uint32  camera count, 0     the atomic count alone, {1, 4})
//     the frame list section
//     the geometry list section
//     the atomic sections, one after another
//     per light, its Struct and light sections (76 bytes); none up to 3.3.0.0
//     {3, e}   the opaque clump data section when present (e = 12 + its length), else e = 0
//
// An empty clump is 104 bytes (96 up to 3.3.0.0).
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "core/container.h"
#include "rw/atomic_section.h"
#include "rw/binary_data_section.h"
#include "rw/frame_list_section.h"
#include "rw/geometry_list_section.h"
#include "rw/light_list.h"
#include "rw/section.h"

struct QvrNode;
struct QvrMeshEntry;

class RwClumpSection final : public RwExtendableContainerSection<kRwClumpId> {
  public:
    // The Struct, as stored. Older streams store the atomic count alone.
    struct StructRecord {
        uint32_t atomicCount;
        uint32_t lightCount;
        uint32_t cameraCount;
    };
    static_assert(sizeof(StructRecord) == 12);
    static constexpr int32_t kStructSize = sizeof(StructRecord);
    static constexpr int32_t kOlderStructSize = sizeof(uint32_t);
    static constexpr bool countsLightsAndCameras(RwVersion version) {
        return version.library() > 0x33000;
    }

    // An empty clump: no frames, geometries, atomics or lights.
    RwClumpSection() = default;
    // The clump of one model: frame i from node i, geometry i from mesh i, atomic i from pair
    // i (node index, mesh index). Everything is copied; the model may go afterwards. Built
    // with the model reader, in convert/, so that this library does not depend on it.
    RwClumpSection(const std::vector<QvrNode>& nodes, const std::vector<QvrMeshEntry>& meshes,
                   const std::vector<std::pair<uint32_t, uint32_t>>& atomicPairs);
    // The same clump from meshes it is given: the vertex arrays of a mesh that no other entry
    // holds move into its geometry rather than being copied, and each entry lets its mesh go
    // once its geometry is built, so that the model's arrays and the clump's are never all
    // in memory at once.
    RwClumpSection(const std::vector<QvrNode>& nodes, std::vector<QvrMeshEntry>&& meshes,
                   const std::vector<std::pair<uint32_t, uint32_t>>& atomicPairs);

    int32_t getStructSize() override {
        return countsLightsAndCameras(version) ? kStructSize : kOlderStructSize;
    }
    void writeStruct(RsOutStream& out) override;
    // Up to 3.3.0.0 a clump has no light count, and so no lights: readers would take the
    // first for the extension.
    PtrArray<RwContent> getChildren() override {
        if (!countsLightsAndCameras(version)) {
            return {&frameList, &geometryList, &atomics};
        }
        return {&frameList, &geometryList, &atomics, &lights};
    }
    PtrArray<RwContent> getExtensions() override { return {&binaryData}; }

    RwFrameListSection frameList;
    RwGeometryListSection geometryList;
    RwAtomicList atomics;
    RwLightList lights;
    RwOptionalBinaryDataSection<kRwClumpDataId> binaryData;
};

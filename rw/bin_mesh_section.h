// RwBinMeshSection: a geometry's triangles grouped by material (section id 1294, 0x50E), the
// first plug-in of every geometry's extension.
//
//   {1294, 12 + splits}
//      0  uint32  flags: 1 when the splits are triangle strips, 0 for triangle lists
//      4  uint32  split count
//      8  uint32  total index count of all splits
//     12  per split: uint32 index count, uint32 material index, then the uint32 indices
//
// The splits are the RsMaterialSplitList base; the strips flag also sets format flag 0x01 of
// the owning geometry.
#pragma once

#include <cstdint>

#include "core/material_split.h"
#include "rw/section.h"

class RwSectionInStream;

class RwBinMeshSection final : public RwSizedSection<kRwBinMeshId>,
                               public RsMaterialSplitList<unsigned int> {
  public:
    // The head of the content, as stored.
    struct Head {
        uint32_t flags;
        uint32_t splitCount;
        uint32_t indexCount;  // only a summary of the splits: readers do not use it
    };
    static_assert(sizeof(Head) == 12);
    // What precedes each split's indices.
    struct SplitHead {
        uint32_t indexCount;
        uint32_t materialIndex;
    };
    static_assert(sizeof(SplitHead) == 8);

    static constexpr int32_t kHeadSize = sizeof(Head);

    int32_t computeContentSize() override;
    void writeContent(RsOutStream& out) override;
    void readContent(RwSectionInStream& in) override;
};

// RwMaterialListSection: the materials of a geometry (section id 8).
//
//   {8, 16 + 4k + materials}
//     {1, 4 + 4k}  uint32 slot count k, then k int32 instance entries: -1 for a material
//                  written as the next child; any other value points at an earlier slot whose
//                  material the slot shares
//     one material section per -1 entry, in order
#pragma once

#include <cstdint>
#include <vector>

#include "core/data_container.h"
#include "rw/list_section.h"
#include "rw/material_section.h"

class RwSectionInStream;

class RwMaterialListSection final : public RwListSection<RwMaterialSection, kRwMaterialListId> {
  public:
    using InstanceList = DataContainer<int>;

    int32_t getStructSize() override { return sumSizes(instances.getSerializedSize()); }
    void writeStruct(RsOutStream& out) override { instances.serialize(out); }
    void readStruct(RwSectionInStream& in) override;

    // true when some material's colour is not opaque white: the geometry then asks readers to
    // modulate by the material colour.
    bool hasTintedMaterial() const;

    // The material of each slot, as its index among the list's materials: a slot marked -1
    // has the next material of the list; any other value names an earlier slot, whose
    // material it shares. A slot that has none (it names itself, a later slot, or a material
    // past the list) gets the list's material count.
    std::vector<uint32_t> slotMaterials() const;

    InstanceList instances;
};

/*
 * Maps a geometry's material slots to the materials actually stored: reading counts the -1 entries
 * to size the array that the base class then fills, and slotMaterials resolves slots to indices
 * into that array.
 */
#include "rw/material_list_section.h"

#include <algorithm>

#include "rw/section_in_stream.h"
#include "rw/section_parts.h"

bool RwMaterialListSection::hasTintedMaterial() const {
    for (uint32_t i = 0; i < count; ++i) {
        if (!data[i].colour.isOpaqueWhite()) {
            return true;
        }
    }
    return false;
}

// Entries {-1, -1, 0, -1} with three materials give {0, 1, 0, 2}. One forward pass is enough
// because a sharing slot may only name an earlier one, already resolved; if that one has no
// material, the list's count is passed on.
std::vector<uint32_t> RwMaterialListSection::slotMaterials() const {
    const uint32_t slots = instances.getCount();
    const uint32_t none = count;
    std::vector<uint32_t> materials(slots, none);
    uint32_t next = 0;
    for (uint32_t i = 0; i < slots; ++i) {
        const int instance = instances.getData()[i];
        if (instance == -1) {
            materials[i] = std::min(next++, none);
        } else if (instance >= 0 && static_cast<uint32_t>(instance) < i) {
            materials[i] = materials[static_cast<uint32_t>(instance)];
        }
    }
    return materials;
}

// ---- Reading ------------------------------------------------------------------------------

void RwMaterialListSection::readStruct(RwSectionInStream& in) {
    const uint32_t slotCount = in.readUInt32();
    readPart(in, instances, slotCount);
    // Only the slots marked -1 have a material section of their own.
    uint32_t materialCount = 0;
    for (uint32_t i = 0; i < slotCount; ++i) {
        if (instances.getData()[i] == -1) {
            ++materialCount;
        }
    }
    // Comes before the allocation, so that the array is not sized from a count the remaining bytes
    // cannot satisfy.
    in.checkAvailable(materialCount, kRwMinimumReadSize<RwMaterialSection>);
    allocate(materialCount, nullptr);
}

#include "rw/material_list_section.h"

bool RwMaterialListSection::hasTintedMaterial() const {
    for (uint32_t i = 0; i < count; ++i) {
        if (!data[i].colour.isOpaqueWhite()) {
            return true;
        }
    }
    return false;
}

// ---- Reading ------------------------------------------------------------------------------
// Not read back yet; the section reader fills this body.

void RwMaterialListSection::readStruct(RwSectionInStream&) {}

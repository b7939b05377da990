// Fully populated sections shared by the section tests.
#pragma once

#include <cstdint>

#include "rw/clump_section.h"
#include "rw/geometry_section.h"
#include "rw/material_section.h"
#include "rw/texture_section.h"
#include "tests/rw/section_bytes.h"

// Fully populated sections: every array filled and every optional plug-in present, so that
// a copy that shares anything with its source shows up.
RwMaterialSection fullMaterial();
RwGeometrySection fullGeometry(uint32_t vertexCount = 3);
RwClumpSection fullClump();

// The two fixed-record plug-ins of a material, carried as stored:
//
//   reflection data  {0x253F2FC, 24}  RwReflectionData, 24 bytes
//   specular data    {0x253F2F6, 28}  RwSpecularData, 28 bytes
//
// This system does not interpret their fields.
#pragma once

#include <cstdint>

#include "rw/fixed_section.h"

struct RwReflectionData {
    uint8_t bytes[24] = {};
};
static_assert(sizeof(RwReflectionData) == 24);

struct RwSpecularData {
    uint8_t bytes[28] = {};
};
static_assert(sizeof(RwSpecularData) == 28);

using RwReflectionSection = RwFixedSection<RwReflectionData, kRwReflectionId>;
using RwSpecularSection = RwFixedSection<RwSpecularData, kRwSpecularId>;
using RwOptionalReflection = RwOptionalFixedSection<RwReflectionData, kRwReflectionId>;
using RwOptionalSpecular = RwOptionalFixedSection<RwSpecularData, kRwSpecularId>;

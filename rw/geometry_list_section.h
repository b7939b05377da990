// RwGeometryListSection: the geometries of a clump (section id 26); an atomic names a
// geometry by its index here.
//
//   {26, 16 + geometries}
//     {1, 4}  uint32 geometry count
//     the geometry sections, in array order
#pragma once

#include "rw/geometry_section.h"
#include "rw/list_section.h"

class RwGeometryListSection final : public RwListSection<RwGeometrySection, kRwGeometryListId> {};

// The right-to-render plug-in (section id 31, 0x1F): which plug-in renders the object.
//
//   {31, 8}
//     0  uint32  plug-in id of the renderer
//     4  uint32  extra data for it
//
// Atomics and materials both hold one, but only an atomic writes it: a material's exists for
// reading.
#pragma once

#include <cstdint>

#include "rw/fixed_section.h"
#include "rw/optional_section.h"

class RwSectionInStream;

struct RwRightToRenderData {
    uint32_t pluginId = 0;
    uint32_t extraData = 0;
};
static_assert(sizeof(RwRightToRenderData) == 8);

class RwRightToRenderSection final
    : public RwFixedSection<RwRightToRenderData, kRwRightToRenderId> {
  public:
    using RwFixedSection::RwFixedSection;
};

class RwRightToRender : public RwOptionalSection<RwRightToRenderSection> {
  public:
    explicit RwRightToRender(bool inMaterial = false) : forMaterial(inMaterial) {}

    void load(RwSectionInStream& in) override;
    // Also accepts a record only when its plug-in id suits the holder's owner.
    bool tryRead(RwSectionInStream& in) override;

    // false in an atomic, true in a material; it decides which plug-in ids are accepted when
    // reading.
    bool forMaterial;
};

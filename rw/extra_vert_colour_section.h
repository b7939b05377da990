// RwExtraVertColourSection: a second set of vertex colours for a geometry (section id
// 0x253F2F9), one per vertex.
//
//   {0x253F2F9, 4 + 4n}
//     0  uint32     tag, not 0 (readers take a 0 for "no colours")
//     4  n x 4      colours: red, green, blue, alpha bytes
//
// The colours are the DataContainer base; the size is not cached.
#pragma once

#include <cstdint>

#include "core/data_container.h"
#include "core/element_types.h"
#include "rw/section.h"

class RwExtraVertColourSection final : public RwSection<kRwExtraVertColourId>,
                                       public DataContainer<ColorRGBA> {
  public:
    RwExtraVertColourSection() = default;
    // `vertexCount` opaque white colours.
    RwExtraVertColourSection(uint32_t tag, uint32_t vertexCount)
        : DataContainer<ColorRGBA>(vertexCount, nullptr), colourTag(tag) {}

    int32_t getContentSize() override { return sumSizes(4, getDataSize()); }
    void writeContent(RsOutStream& out) override {
        out.writeUInt32(colourTag);
        writeData(out);
    }

    uint32_t colourTag = 1;
};

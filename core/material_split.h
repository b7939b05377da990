// Vertex index lists per material, shared by the model file's meshes (16-bit indices) and
// the RenderWare bin mesh (32-bit indices).
//
// RsMaterialSplit<T> serialises as
//   0  uint32  index count
//   4  uint32  material index
//   8  T[]     the indices (2 or 4 bytes each)
// RsMaterialSplitList<T> serialises as its split count, then each split; the strips flag is
// not part of it.
#pragma once

#include <cstdint>

#include "core/data_container.h"

template <typename T>
class MaterialSplit : public DataContainer<T> {
  public:
    uint32_t materialIndex = 0;
};

template <typename T>
class RsMaterialSplit : public MaterialSplit<T> {
  public:
    void writeCountHeader(RsOutStream& out) const override {
        out.writeUInt32(this->count);
        out.writeUInt32(this->materialIndex);
    }

    void readCountHeader(RsInStream& in) override {
        this->release();
        uint32_t newCount = in.readUInt32();
        this->allocate(newCount, nullptr);
        this->materialIndex = in.readUInt32();
    }

    uint32_t getCountHeaderSize() const override { return 8; }
};

template <typename T>
class RsMaterialSplitList : public ContainerList<RsMaterialSplit<T>> {
  public:
    // false: every split is a triangle list; true: every split is a triangle strip. The
    // model file's meshes turn them into faces (mdl/mesh.h), the pictures into triangles to
    // draw, both through forEachSplitTriangle().
    bool strips = false;
};

// The triangles of one split's `count` indices, as visit(a, b, c, odd), in their order.
//
// A list: every three indices are a triangle (one or two left over give none); `odd` is
// false. A strip: every window of three indices is a triangle, and `odd` tells those at odd
// positions, whose winding is the other way round; windows that repeat an index are the
// degenerate joints between strips and give none.
template <typename T, typename Visit>
void forEachSplitTriangle(const T* indices, uint32_t count, bool strip, Visit visit) {
    const uint32_t step = strip ? 1 : 3;
    for (uint32_t j = 0; j + 3 <= count; j += step) {
        const T a = indices[j];
        const T b = indices[j + 1];
        const T c = indices[j + 2];
        if (!strip) {
            visit(a, b, c, false);
        } else if (a != b && b != c && a != c) {
            visit(a, b, c, j % 2 != 0);
        }
    }
}

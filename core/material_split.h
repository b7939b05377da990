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
    // model file's meshes turn them into faces (mdl/mesh.h).
    bool strips = false;
};

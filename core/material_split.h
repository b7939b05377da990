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
#include <cstring>

#include "core/data_container.h"
#include "core/element_types.h"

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
    // false: every split is a triangle list; true: every split is a triangle strip.
    bool strips = false;

    // Turns the splits into triangles, each held as (b, a, material, c).
    //
    // Lists: the face array gets `triangleCount` faces, numbered on from one split to the
    // next; a split whose index count is not a multiple of 3 fails with the empty message,
    // and more triangles than `triangleCount` fail with the index message. Faces that no
    // split reaches are zero rather than whatever the heap held.
    //
    // Strips: every window of three indices is a triangle, with the winding flipped on odd
    // positions so that all face the same way; windows that repeat an index are the
    // degenerate joints between strips and give no face. The array gets exactly the faces
    // found; `triangleCount` is not used.
    void toFaces(DataContainer<MeshFace>& faces, uint32_t triangleCount) const {
        if (strips) {
            stripsToFaces(faces);
        } else {
            listsToFaces(faces, triangleCount);
        }
    }

  private:
    void listsToFaces(DataContainer<MeshFace>& faces, uint32_t triangleCount) const {
        faces.allocate(triangleCount, nullptr);
        if (triangleCount != 0) {
            std::memset(static_cast<void*>(faces.getData()), 0, sizeof(MeshFace) * triangleCount);
        }
        uint32_t faceNumber = 0;
        for (uint32_t s = 0; s < this->count; ++s) {
            const RsMaterialSplit<T>& split = this->data[s];
            uint32_t indexCount = split.getCount();
            if (indexCount % 3 != 0) {
                throwEmptyMessage();
            }
            const T* indices = split.getData();
            for (uint32_t i = 0; i < indexCount; i += 3) {
                faces.at(faceNumber++) =
                    makeFace(indices[i], indices[i + 1], indices[i + 2], split.materialIndex);
            }
        }
    }

    void stripsToFaces(DataContainer<MeshFace>& faces) const {
        uint32_t found = 0;
        forEachStripFace([&found](const MeshFace&) { ++found; });
        faces.allocate(found, nullptr);
        MeshFace* out = faces.getData();
        forEachStripFace([&out](const MeshFace& face) { *out++ = face; });
    }

    template <typename Visit>
    void forEachStripFace(Visit visit) const {
        for (uint32_t s = 0; s < this->count; ++s) {
            const RsMaterialSplit<T>& split = this->data[s];
            uint32_t indexCount = split.getCount();
            const T* indices = split.getData();
            for (uint32_t j = 0; j + 3 <= indexCount; ++j) {
                T a = indices[j];
                T b = indices[j + 1];
                T c = indices[j + 2];
                if (a == b || b == c || a == c) {
                    continue;
                }
                if (j % 2 == 0) {
                    visit(makeFace(a, b, c, split.materialIndex));
                } else {
                    visit(makeFace(b, a, c, split.materialIndex));
                }
            }
        }
    }

    // The RenderWare order of the triangle (a, b, c): b, a, material, c.
    static MeshFace makeFace(T a, T b, T c, uint32_t material) {
        return MeshFace{static_cast<uint16_t>(b), static_cast<uint16_t>(a),
                        static_cast<uint16_t>(material), static_cast<uint16_t>(c)};
    }
};

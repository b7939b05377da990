#include "mdl/mesh.h"

#include <cstring>

namespace {

using Splits = RsMaterialSplitList<unsigned short>;
using Split = RsMaterialSplit<unsigned short>;

// The RenderWare order of the triangle (a, b, c): b, a, material, c.
MeshFace makeFace(unsigned short a, unsigned short b, unsigned short c, uint32_t material) {
    return MeshFace{b, a, static_cast<uint16_t>(material), c};
}

void listsToFaces(const Splits& splits, DataContainer<MeshFace>& faces, uint32_t triangleCount) {
    faces.allocate(triangleCount, nullptr);
    if (triangleCount != 0) {
        std::memset(static_cast<void*>(faces.getData()), 0, sizeof(MeshFace) * triangleCount);
    }
    uint32_t faceNumber = 0;
    for (uint32_t s = 0; s < splits.getCount(); ++s) {
        const Split& split = splits.getData()[s];
        uint32_t indexCount = split.getCount();
        if (indexCount % 3 != 0) {
            throwEmptyMessage();
        }
        const unsigned short* indices = split.getData();
        for (uint32_t i = 0; i < indexCount; i += 3) {
            faces.at(faceNumber++) =
                makeFace(indices[i], indices[i + 1], indices[i + 2], split.materialIndex);
        }
    }
}

template <typename Visit>
void forEachStripFace(const Splits& splits, Visit visit) {
    for (uint32_t s = 0; s < splits.getCount(); ++s) {
        const Split& split = splits.getData()[s];
        uint32_t indexCount = split.getCount();
        const unsigned short* indices = split.getData();
        for (uint32_t j = 0; j + 3 <= indexCount; ++j) {
            unsigned short a = indices[j];
            unsigned short b = indices[j + 1];
            unsigned short c = indices[j + 2];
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

void stripsToFaces(const Splits& splits, DataContainer<MeshFace>& faces) {
    uint32_t found = 0;
    forEachStripFace(splits, [&found](const MeshFace&) { ++found; });
    faces.allocate(found, nullptr);
    MeshFace* out = faces.getData();
    forEachStripFace(splits, [&out](const MeshFace& face) { *out++ = face; });
}

}  // namespace

void toFaces(const RsMaterialSplitList<unsigned short>& splits, DataContainer<MeshFace>& faces,
             uint32_t triangleCount) {
    if (splits.strips) {
        stripsToFaces(splits, faces);
    } else {
        listsToFaces(splits, faces, triangleCount);
    }
}

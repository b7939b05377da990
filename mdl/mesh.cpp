#include "mdl/mesh.h"

#include <cstring>

#include "core/rs_failure.h"

namespace {

using Splits = RsMaterialSplitList<unsigned short>;
using Split = RsMaterialSplit<unsigned short>;

// The RenderWare order of the triangle (a, b, c): b, a, material, c.
MeshFace makeFace(unsigned short a, unsigned short b, unsigned short c, uint32_t material) {
    return MeshFace{b, a, static_cast<uint16_t>(material), c};
}

void listsToFaces(const Splits& splits, DataContainer<MeshFace>& faces, uint32_t triangleCount,
                  uint32_t vertexCount) {
    faces.allocate(triangleCount, nullptr);
    if (triangleCount != 0) {
        std::memset(static_cast<void*>(faces.getData()), 0, sizeof(MeshFace) * triangleCount);
    }
    uint32_t faceNumber = 0;
    for (uint32_t s = 0; s < splits.getCount(); ++s) {
        const Split& split = splits.getData()[s];
        uint32_t indexCount = split.getCount();
        if (indexCount % 3 != 0) {
            // The message is the empty text; the command line says what it means.
            throw RsFailure(RsString(), InputDamage{InputDamage::kModelDataDamaged, 0, 0});
        }
        forEachSplitTriangle(split.getData(), indexCount, false,
                             [&](unsigned short a, unsigned short b, unsigned short c, bool) {
                                 if (namesOwnVertices(a, b, c, vertexCount)) {
                                     faces.at(faceNumber++) =
                                         makeFace(a, b, c, split.materialIndex);
                                 }
                             });
    }
}

// Strip triangles at odd positions are flipped, so that all face the same way.
template <typename Visit>
void forEachStripFace(const Splits& splits, Visit visit) {
    for (uint32_t s = 0; s < splits.getCount(); ++s) {
        const Split& split = splits.getData()[s];
        forEachSplitTriangle(split.getData(), split.getCount(), true,
                             [&](unsigned short a, unsigned short b, unsigned short c, bool odd) {
                                 // For the strip 0 1 2 3, the even window gives (1, 0, material,
                                 // 2) and the odd one, swapped, (1, 2, material, 3).
                                 visit(odd ? makeFace(b, a, c, split.materialIndex)
                                           : makeFace(a, b, c, split.materialIndex));
                             });
    }
}

void stripsToFaces(const Splits& splits, DataContainer<MeshFace>& faces) {
    uint32_t found = 0;
    // Both passes must visit the same faces, as the second writes through a bare pointer with no
    // check against the count.
    forEachStripFace(splits, [&found](const MeshFace&) { ++found; });
    faces.allocate(found, nullptr);
    MeshFace* out = faces.getData();
    forEachStripFace(splits, [&out](const MeshFace& face) { *out++ = face; });
}

}  // namespace

void toFaces(const RsMaterialSplitList<unsigned short>& splits, DataContainer<MeshFace>& faces,
             uint32_t triangleCount, uint32_t vertexCount) {
    if (splits.strips) {
        stripsToFaces(splits, faces);
    } else {
        listsToFaces(splits, faces, triangleCount, vertexCount);
    }
}

SplitTriangles countSplitTriangles(const RsMaterialSplitList<unsigned short>& splits,
                                   uint32_t vertexCount) {
    SplitTriangles counts;
    for (uint32_t s = 0; s < splits.getCount(); ++s) {
        const Split& split = splits.getData()[s];
        forEachSplitTriangle(
            split.getData(), split.getCount(), false,
            [&](unsigned short a, unsigned short b, unsigned short c, bool) {
                ++(namesOwnVertices(a, b, c, vertexCount) ? counts.kept : counts.stray);
            });
    }
    return counts;
}

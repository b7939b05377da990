#include "rw/geometry_section.h"

#include "rw/section_parts.h"

uint8_t RwGeometrySection::getTextureSetCount() const {
    if (uvMap1.getCount() == 0) {
        return 0;
    }
    return uvMap2.getCount() == 0 ? 1 : 2;
}

uint16_t RwGeometrySection::getFormatFlags() const {
    uint16_t flags = kPositions | kLit;
    if (binMesh.strips) {
        flags |= kTriangleStrips;
    }
    switch (getTextureSetCount()) {
        case 1:
            flags |= kTextured;
            break;
        case 2:
            flags |= kTextured2;
            break;
        default:
            break;
    }
    if (prelitColours.getCount() != 0) {
        flags |= kPrelit;
    }
    if (normals.getCount() != 0) {
        flags |= kNormals;
    }
    if (materialList.hasTintedMaterial()) {
        flags |= kModulateMaterialColour;
    }
    return flags;
}

PtrArray<SerializableObject> RwGeometrySection::faceParts() {
    // A second set without a first is not written, so it is not counted either.
    switch (getTextureSetCount()) {
        case 0:
            return {&prelitColours, &triangles};
        case 1:
            return {&prelitColours, &uvMap1, &triangles};
        default:
            return {&prelitColours, &uvMap1, &uvMap2, &triangles};
    }
}

PtrArray<SerializableObject> RwGeometrySection::vertexParts() {
    return {&positions, &normals};
}

int32_t RwGeometrySection::getStructSize() {
    if (structSize != 0) {
        return static_cast<int32_t>(structSize);
    }
    const int32_t total = addDataSizes(addDataSizes(kFixedStructSize, faceParts()), vertexParts());
    structSize = static_cast<uint32_t>(total);
    return total;
}

void RwGeometrySection::writeStruct(RsOutStream& out) {
    struct {
        uint16_t formatFlags;
        uint8_t textureSetCount;
        uint8_t nativeFlags;
        uint32_t triangleCount;
        uint32_t vertexCount;
        uint32_t morphTargetCount;
    } head{getFormatFlags(),     getTextureSetCount(), 0,
           triangles.getCount(), positions.getCount(), 1};
    static_assert(sizeof head == 16);
    out.write(&head, sizeof head);

    writeDataOf(faceParts(), out);

    struct {
        BoundingSphere sphere;
        uint32_t hasPositions;
        uint32_t hasNormals;
    } middle{boundingSphere, positions.getCount() != 0 ? 1u : 0u,
             normals.getCount() != 0 ? 1u : 0u};
    static_assert(sizeof head + sizeof middle == kFixedStructSize);
    out.write(&middle, sizeof middle);

    writeDataOf(vertexParts(), out);
}

// ---- Reading ------------------------------------------------------------------------------
// Not read back yet; the section reader fills these bodies.

void RwGeometrySection::readContent(RwSectionInStream&) {}

void RwGeometrySection::RwSkin::readSection(RwSectionInStream&) {}

void RwGeometrySection::RwExtraVertColour::readSection(RwSectionInStream&) {}

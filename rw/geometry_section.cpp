#include "rw/geometry_section.h"

#include <utility>

#include "rw/section_in_stream.h"
#include "rw/section_parts.h"

uint8_t RwGeometrySection::getTextureSetCount() const {
    if (uvMap1.getCount() == 0) {
        return 0;
    }
    return uvMap2.getCount() == 0 ? 1 : 2;
}

// Derived from the arrays at each call; the flags of a geometry that was read are not kept. One
// texture set and normals, without strips, colours or tint, give 0x02 + 0x20 + 0x04 + 0x10 = 0x36.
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
    const int32_t fixed = kFixedStructSize + (storesLighting(version) ? kLightingSize : 0);
    const int32_t total = addDataSizes(addDataSizes(fixed, faceParts()), vertexParts());
    structSize = static_cast<uint32_t>(total);
    return total;
}

void RwGeometrySection::writeStruct(RsOutStream& out) {
    const StructHead head{getFormatFlags(),     getTextureSetCount(), 0,
                          triangles.getCount(), positions.getCount(), 1};
    out.write(&head, sizeof head);
    if (storesLighting(version)) {
        // What the lighting floats default to: the material's own surface properties then
        // light the geometry as they do in later releases.
        const Lighting lighting{1.0f, 1.0f, 1.0f};
        out.write(&lighting, sizeof lighting);
    }

    writeDataOf(faceParts(), out);

    const MorphTargetHead morphTarget{boundingSphere, positions.getCount() != 0 ? 1u : 0u,
                                      normals.getCount() != 0 ? 1u : 0u};
    out.write(&morphTarget, sizeof morphTarget);

    writeDataOf(vertexParts(), out);
}

// ---- Reading ------------------------------------------------------------------------------

namespace {

constexpr uint8_t kMaxTextureSets = 2;

}  // namespace

bool RwGeometrySection::holdsLighting(const StructHead& head, uint32_t size, RwVersion version) {
    const uint64_t n = head.vertexCount;
    const uint64_t perTarget =
        sizeof(MorphTargetHead) + sizeof(Vertex) * n * ((head.formatFlags & kNormals) ? 2 : 1);
    const uint64_t without =
        sizeof head + ((head.formatFlags & kPrelit) ? sizeof(ColorRGBA) * n : 0) +
        sizeof(FloatVector<2>) * n * storedTextureSets(head) +
        sizeof(MeshFace) * uint64_t{head.triangleCount} + perTarget * head.morphTargetCount;
    return holdsLayout(storesLighting(version), without + kLightingSize, without, size);
}

uint32_t RwGeometrySection::storedTextureSets(const StructHead& head) {
    if (head.textureSetCount != 0) {
        return head.textureSetCount;
    }
    // The flag for two sets wins over the flag for one, so 0x84 gives 2; otherwise the comparison
    // itself yields 1 or 0.
    return (head.formatFlags & kTextured2) != 0 ? 2 : (head.formatFlags & kTextured) != 0;
}

void RwGeometrySection::readContent(RwSectionInStream& in) {
    StructHead head;
    in.read(&head, sizeof head);

    const uint32_t setCount = storedTextureSets(head);
    if (holdsLighting(head, in.sectionHeader.size, version)) {
        in.skipChecked(kLightingSize);
    }
    if (head.textureSetCount > kMaxTextureSets) {
        throwMessage(msg::kTooManyUvMaps);
    }

    const bool native = head.nativeFlags != 0;
    if (!native) {
        if ((head.formatFlags & kPrelit) != 0) {
            readBulkPart(in, prelitColours, head.vertexCount);
        }
        const PtrArray<DataArray<FloatVector<2>>> sets{&uvMap1, &uvMap2};
        for (uint32_t set = 0; set < setCount; ++set) {
            readBulkPart(in, sets.required(set), head.vertexCount);
        }
        readBulkPart(in, triangles, head.triangleCount);
    }

    MorphTargetHead morphTarget;
    in.read(&morphTarget, sizeof morphTarget);
    boundingSphere = morphTarget.sphere;
    if (morphTarget.hasPositions != 0) {
        readBulkPart(in, positions, head.vertexCount);
    }
    if (morphTarget.hasNormals != 0) {
        readBulkPart(in, normals, head.vertexCount);
    }
    // Further morph targets are not kept, but the material list only follows them.
    in.skipToSectionEnd();

    if (!materialList.loaded) {
        materialList.readHeader(in);
        materialList.readContent(in);
    }

    if (native) {
        // Platform data that only its own platform reads: skip the extension whole, so that
        // whatever follows the geometry is read from its start.
        in.skipSection(kRwExtensionId);
        return;
    }
    in.beginSection(kRwExtensionId);
    if (!binMesh.loaded) {
        binMesh.readHeader(in);
        binMesh.readContent(in);
    }
    in.endSection();
    skin.vertexCount = head.vertexCount;
    extraVertColour.vertexCount = head.vertexCount;
    in.readExtensions({&skin, &extraVertColour, &binaryData, &breakable});
}

void RwGeometrySection::RwSkin::readSection(RwSectionInStream& in) {
    const RwSectionHeader header = in.sectionHeader;
    RwSkinSection::Head head;
    in.read(&head, sizeof head);
    const bool older = holdsLayout(RwSkinSection::olderLayout(RwVersion::ofStamp(header.version)),
                                   RwSkinSection::olderLayoutSize(head, vertexCount),
                                   RwSkinSection::laterLayoutSize(head, vertexCount), header.size);
    emplace(vertexCount, head, older, in);
}

void RwGeometrySection::RwExtraVertColour::readSection(RwSectionInStream& in) {
    const uint32_t tag = in.readUInt32();
    // With a tag of 0 no colours are read, and the holder gets no section.
    if (tag == 0) {
        return;
    }
    RwExtraVertColourSection section(tag, 0);
    readBulkPart(in, section, vertexCount);
    emplace(std::move(section));
}

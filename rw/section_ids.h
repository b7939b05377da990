// The section ids of RenderWare binary streams that this system writes, reads or names, and
// what each section is: its name as people who work with .dff files call it, whether its
// content is a sequence of sections, and whether it is a plug-in, found in extensions.
//
// Cameras and texture dictionaries are never written: clumps may hold cameras, which the
// readers skip, and texture dictionaries are the files that sit beside models.
#pragma once

#include <cstdint>

inline constexpr uint32_t kRwStructId = 1;  // fixed data of a container section
inline constexpr uint32_t kRwStringId = 2;
inline constexpr uint32_t kRwExtensionId = 3;  // plug-in sections of a container
inline constexpr uint32_t kRwCameraId = 5;
inline constexpr uint32_t kRwTextureId = 6;
inline constexpr uint32_t kRwMaterialId = 7;
inline constexpr uint32_t kRwMaterialListId = 8;
inline constexpr uint32_t kRwFrameListId = 14;
inline constexpr uint32_t kRwGeometryId = 15;
inline constexpr uint32_t kRwClumpId = 16;
inline constexpr uint32_t kRwLightId = 18;
inline constexpr uint32_t kRwAtomicId = 20;
inline constexpr uint32_t kRwTextureDictionaryId = 22;
inline constexpr uint32_t kRwGeometryListId = 26;
inline constexpr uint32_t kRwRightToRenderId = 0x1F;
inline constexpr uint32_t kRwSkinId = 0x116;
inline constexpr uint32_t kRwBoneHierarchyId = 0x11E;
inline constexpr uint32_t kRwMaterialEffectsId = 0x120;
inline constexpr uint32_t kRwUvAnimationId = 0x135;
inline constexpr uint32_t kRwBinMeshId = 0x50E;
inline constexpr uint32_t kRwSpecularId = 0x253F2F6;
inline constexpr uint32_t kRwGeometryDataId = 0x253F2F8;
inline constexpr uint32_t kRwExtraVertColourId = 0x253F2F9;
inline constexpr uint32_t kRwClumpDataId = 0x253F2FA;
inline constexpr uint32_t kRwReflectionId = 0x253F2FC;
inline constexpr uint32_t kRwBreakableId = 0x253F2FD;
inline constexpr uint32_t kRwFrameNameId = 0x253F2FE;

struct RwSectionKind {
    uint32_t id;
    const char* name;
    bool holdsSections;
    bool plugIn;
};

inline constexpr RwSectionKind kRwSectionKinds[] = {
    {kRwStructId, "Struct", false, false},
    {kRwStringId, "string", false, false},
    {kRwExtensionId, "extension", true, false},
    {kRwCameraId, "camera", false, false},
    {kRwTextureId, "texture", true, false},
    {kRwMaterialId, "material", true, false},
    {kRwMaterialListId, "material list", true, false},
    {kRwFrameListId, "frame list", true, false},
    {kRwGeometryId, "geometry", true, false},
    {kRwClumpId, "clump", true, false},
    {kRwLightId, "light", true, false},
    {kRwAtomicId, "atomic", true, false},
    {kRwTextureDictionaryId, "texture dictionary", true, false},
    {kRwGeometryListId, "geometry list", true, false},
    {kRwRightToRenderId, "right to render", false, true},
    {kRwSkinId, "skin", false, true},
    {kRwBoneHierarchyId, "bone hierarchy", false, true},
    {kRwMaterialEffectsId, "material effects", false, true},
    // The one plug-in whose content is a section: its record sits in a Struct.
    {kRwUvAnimationId, "UV animation", true, true},
    {kRwBinMeshId, "bin mesh", false, true},
    {kRwSpecularId, "specular material data", false, true},
    {kRwGeometryDataId, "opaque geometry data", false, true},
    {kRwExtraVertColourId, "extra vertex colours", false, true},
    {kRwClumpDataId, "opaque clump data", false, true},
    {kRwReflectionId, "reflection material data", false, true},
    {kRwBreakableId, "breakable geometry data", false, true},
    {kRwFrameNameId, "frame name", false, true},
};

// The kind of `id`, or null for an id not in the table.
constexpr const RwSectionKind* rwSectionKind(uint32_t id) {
    for (const RwSectionKind& kind : kRwSectionKinds) {
        if (kind.id == id) {
            return &kind;
        }
    }
    return nullptr;
}

// The name of `id`, or "unknown".
constexpr const char* rwSectionName(uint32_t id) {
    const RwSectionKind* kind = rwSectionKind(id);
    return kind != nullptr ? kind->name : "unknown";
}

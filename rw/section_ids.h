// The section ids of RenderWare binary streams that this system writes, reads or names, and
// what each section is: its name in our words and in those of people who work with .dff
// files, whether its content is a sequence of sections, and whether it is a plug-in, found
// in extensions.
//
// Cameras are never written: clumps may hold cameras, which the readers skip. Texture
// dictionaries and their texture natives are the .txd files that sit beside models (txd/).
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
inline constexpr uint32_t kRwTextureNativeId = 21;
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

// `name` is ours, in the words of this system; `commonName` the one that modders' tools and
// writings use, where there is one (the opaque data blocks have none that all agree on).
struct RwSectionKind {
    uint32_t id;
    const char* name;
    const char* commonName;
    bool holdsSections;
    bool plugIn;
};

inline constexpr RwSectionKind kRwSectionKinds[] = {
    {kRwStructId, "Struct", "Struct", false, false},
    {kRwStringId, "string", "String", false, false},
    {kRwExtensionId, "extension", "Extension", true, false},
    {kRwCameraId, "camera", "Camera", false, false},
    {kRwTextureId, "texture", "Texture", true, false},
    {kRwMaterialId, "material", "Material", true, false},
    {kRwMaterialListId, "material list", "Material List", true, false},
    {kRwFrameListId, "frame list", "Frame List", true, false},
    {kRwGeometryId, "geometry", "Geometry", true, false},
    {kRwClumpId, "clump", "Clump", true, false},
    {kRwLightId, "light", "Light", true, false},
    {kRwAtomicId, "atomic", "Atomic", true, false},
    {kRwTextureNativeId, "texture native", "Texture Native", true, false},
    {kRwTextureDictionaryId, "texture dictionary", "Texture Dictionary", true, false},
    {kRwGeometryListId, "geometry list", "Geometry List", true, false},
    {kRwRightToRenderId, "right to render", "Right To Render", false, true},
    {kRwSkinId, "skin", "Skin PLG", false, true},
    {kRwBoneHierarchyId, "bone hierarchy", "HAnim PLG", false, true},
    {kRwMaterialEffectsId, "material effects", "Material Effects PLG", false, true},
    // The one plug-in whose content is a section: its record sits in a Struct.
    {kRwUvAnimationId, "UV animation", "UV Animation PLG", true, true},
    {kRwBinMeshId, "bin mesh", "Bin Mesh PLG", false, true},
    {kRwSpecularId, "specular material data", "Specular Material", false, true},
    {kRwGeometryDataId, "opaque geometry data", nullptr, false, true},
    {kRwExtraVertColourId, "extra vertex colours", "Extra Vert Colour", false, true},
    {kRwClumpDataId, "opaque clump data", nullptr, false, true},
    {kRwReflectionId, "reflection material data", "Reflection Material", false, true},
    {kRwBreakableId, "breakable geometry data", "Breakable", false, true},
    {kRwFrameNameId, "frame name", "Node Name", false, true},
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

// The name modders use for `id`, or null when there is none.
constexpr const char* rwSectionCommonName(uint32_t id) {
    const RwSectionKind* kind = rwSectionKind(id);
    return kind != nullptr ? kind->commonName : nullptr;
}

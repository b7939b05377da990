// RwMaterialSection: one material of a geometry's material list (section id 7).
//
//   {7, 52 + texture + plug-ins}
//     {1, 28}  Struct:
//                0  uint32     flags, 0
//                4  4 x uint8  colour: red, green, blue, alpha
//                8  uint32     unused, 0x00FEA3DC
//               12  uint32     texture present: 1 when the texture section follows, else 0
//               16  float      ambient        (from 3.0.4 on, so in every release that
//               20  float      specular        streams are written for; before it the
//               24  float      diffuse         Struct ends at 16)
//     the texture section, when present
//     {3, e}   the plug-ins present, in this order: material effects, reflection data,
//              specular data, UV animation
//
// A material may hold a right-to-render section (one can be read), but never writes it.
#pragma once

#include <cstdint>

#include "core/container.h"
#include "core/element_types.h"
#include "rw/material_data_sections.h"
#include "rw/material_effects_section.h"
#include "rw/right_to_render_section.h"
#include "rw/section.h"
#include "rw/texture_section.h"
#include "rw/uv_animation_section.h"

class RwSectionInStream;

class RwMaterialSection final : public RwExtendableContainerSection<kRwMaterialId> {
  public:
    // The Struct, as stored.
    struct StructRecord {
        uint32_t flags;
        ColorRGBA colour;
        uint32_t unused;
        uint32_t textured;
        float ambient;
        float specular;
        float diffuse;
    };
    static_assert(sizeof(StructRecord) == 28);
    static constexpr int32_t kStructSize = sizeof(StructRecord);
    static constexpr int32_t kOlderStructSize = 16;
    static constexpr bool storesSurfaceProperties(RwVersion version) {
        return version.library() >= 0x30400;
    }
    // Readers ignore the field; it always carries this fixed value so that a material's
    // bytes never depend on anything but its members.
    static constexpr uint32_t kUnusedWord = 0x00FEA3DC;

    int32_t getStructSize() override { return kStructSize; }
    void writeStruct(RsOutStream& out) override;
    PtrArray<RwContent> getChildren() override { return {&texture}; }
    PtrArray<RwContent> getExtensions() override {
        return {&materialEffects, &reflection, &specularData, &uvAnimation};
    }
    void readContent(RwSectionInStream& in) override;

    ColorRGBA colour;  // opaque white
    float ambient = 1.0f;
    float specular = 1.0f;
    float diffuse = 1.0f;
    RwTexture texture;
    RwMaterialEffects materialEffects;
    RwOptionalReflection reflection;
    RwOptionalSpecular specularData;
    RwUVAnimation uvAnimation;
    RwRightToRender rightToRender{true};
};

// A material that reads is at least its header, its Struct and its extension header.
template <>
inline constexpr uint32_t kRwMinimumReadSize<RwMaterialSection> =
    kRwHeaderSize + kRwHeaderSize + RwMaterialSection::kStructSize + kRwHeaderSize;

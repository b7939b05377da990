// RwGeometrySection: the vertices, triangles and materials of one mesh (section id 15).
//
//   {15, 12 + s + materials + 12 + e}
//     {1, s}  Struct:
//                0  uint16   format flags (below)
//                2  uint8    texture coordinate set count: 0, 1 or 2
//                3  uint8    native flags, 0
//                4  uint32   triangle count
//                8  uint32   vertex count
//               12  uint32   morph target count, 1
//                   12       releases before 3.4 only: ambient, specular, diffuse floats, 1.0
//               16  4n       prelit colours (red, green, blue, alpha), when there are any
//                   8n/set   texture coordinates (u, v floats): uvMap1, then uvMap2
//                   8t       triangles: uint16 second vertex, first vertex, material, third
//                   16       bounding sphere: x, y, z, radius floats
//                   4        uint32 has positions, 1 or 0
//                   4        uint32 has normals, 1 or 0
//                   12n      positions, when there are any
//                   12n      normals, when there are any
//     the material list section
//     {3, e}  the bin mesh section, then those present of: skin, breakable, extra vertex
//             colours, opaque data
//
// Format flags:
//   0x01 triangle strips (the bin mesh's flag)   0x10 has normals
//   0x02 has positions, always                   0x20 lit, always
//   0x04 one texture coordinate set              0x40 modulate by a material colour that is
//   0x08 prelit colours                               not opaque white
//                                                0x80 two texture coordinate sets
#pragma once

#include <cstdint>

#include "core/container.h"
#include "core/data_container.h"
#include "core/element_types.h"
#include "core/serializable.h"
#include "rw/bin_mesh_section.h"
#include "rw/binary_data_section.h"
#include "rw/breakable_section.h"
#include "rw/extra_vert_colour_section.h"
#include "rw/material_list_section.h"
#include "rw/optional_section.h"
#include "rw/section.h"
#include "rw/section_in_stream.h"
#include "rw/skin_section.h"

class RwGeometrySection final : public RwExtendableContainerSection<kRwGeometryId> {
  public:
    // A geometry plug-in whose reading needs the vertex count.
    template <typename T>
    class RwOptionalGeoSection : public RwOptionalSection<T> {
      public:
        void load(RwSectionInStream& in) override;
        // Creates the held section from the stream with the vertex count.
        virtual void readSection(RwSectionInStream& in) = 0;

        // 0: not known.
        uint32_t vertexCount = 0;
    };

    class RwSkin : public RwOptionalGeoSection<RwSkinSection> {
      public:
        void readSection(RwSectionInStream& in) override;
    };

    class RwExtraVertColour : public RwOptionalGeoSection<RwExtraVertColourSection> {
      public:
        void readSection(RwSectionInStream& in) override;
    };

    struct BoundingSphere {
        float x = 0.0f;
        float y = 0.0f;
        float z = 0.0f;
        float radius = 0.0f;
    };
    static_assert(sizeof(BoundingSphere) == 16);

    enum FormatFlags : uint16_t {
        kTriangleStrips = 0x01,
        kPositions = 0x02,
        kTextured = 0x04,
        kPrelit = 0x08,
        kNormals = 0x10,
        kLit = 0x20,
        kModulateMaterialColour = 0x40,
        kTextured2 = 0x80,
    };
    // What people who work with .dff files call each flag, in bit order.
    struct FormatFlagName {
        uint16_t flag;
        const char* name;
    };
    static constexpr FormatFlagName kFormatFlagNames[] = {
        {kTriangleStrips, "tristrip"},
        {kPositions, "positions"},
        {kTextured, "textured"},
        {kPrelit, "prelit"},
        {kNormals, "normals"},
        {kLit, "light"},
        {kModulateMaterialColour, "modulate material colour"},
        {kTextured2, "textured2"},
    };

    // The counts that open the Struct, as stored.
    struct StructHead {
        uint16_t formatFlags;
        uint8_t textureSetCount;
        uint8_t nativeFlags;
        uint32_t triangleCount;
        uint32_t vertexCount;
        uint32_t morphTargetCount;
    };
    static_assert(sizeof(StructHead) == 16);

    // What opens each morph target, behind the triangles.
    struct MorphTargetHead {
        BoundingSphere sphere;
        uint32_t hasPositions;
        uint32_t hasNormals;
    };
    static_assert(sizeof(MorphTargetHead) == 24);

    // Counts, bounding sphere and the two has-flags.
    static constexpr int32_t kFixedStructSize = sizeof(StructHead) + sizeof(MorphTargetHead);

    // Releases before 3.4 store three lighting floats (ambient, specular, diffuse) behind
    // the counts, in this many bytes.
    struct Lighting {
        float ambient;
        float specular;
        float diffuse;
    };
    static_assert(sizeof(Lighting) == 12);
    static constexpr uint32_t kLightingSize = sizeof(Lighting);
    static constexpr bool storesLighting(RwVersion version) { return version.library() < 0x34000; }
    // Whether a Struct of `structSize` bytes whose stamp is `version` holds the lighting
    // floats (holdsLayout). `head` is its head; each morph target is taken to hold what the
    // format flags name.
    static bool holdsLighting(const StructHead& head, uint32_t structSize, RwVersion version);
    // The texture coordinate sets that a Struct with this head holds: its count, or, from
    // writers that leave the count at 0, the sets the flags name.
    static uint32_t storedTextureSets(const StructHead& head);

    // 0, 1 or 2: the sets written. uvMap2 counts only behind uvMap1.
    uint8_t getTextureSetCount() const;
    uint16_t getFormatFlags() const;

    // Computed once, like the content size.
    int32_t getStructSize() override;
    void setVersion(RwVersion newVersion) override {
        RwExtendableContainerSection::setVersion(newVersion);
        structSize = 0;
    }
    void writeStruct(RsOutStream& out) override;
    PtrArray<RwContent> getChildren() override { return {&materialList}; }
    PtrArray<RwContent> getExtensions() override {
        return {&binMesh, &skin, &breakable, &extraVertColour, &binaryData};
    }
    // Reads the Struct data, the material list and the plug-ins; the extension must start with
    // the bin mesh. Only the first morph target is kept. A native geometry (native flags not 0)
    // keeps only its bounding sphere, positions, normals and materials: its extension is
    // skipped unread.
    void readContent(RwSectionInStream& in) override;

    // The Struct's content size; 0 until first computed.
    uint32_t structSize = 0;
    DataArray<ColorRGBA> prelitColours;
    DataArray<FloatVector<2>> uvMap1;
    DataArray<FloatVector<2>> uvMap2;
    DataArray<MeshFace> triangles;
    // Its count is the vertex count; the other per-vertex arrays are empty or of that count.
    DataArray<Vertex> positions;
    DataArray<Vertex> normals;
    BoundingSphere boundingSphere;
    RwMaterialListSection materialList;
    RwBinMeshSection binMesh;
    RwSkin skin;
    RwExtraVertColour extraVertColour;
    RwOptionalBinaryDataSection<kRwGeometryDataId> binaryData;
    RwBreakable breakable;

  private:
    // The arrays of the Struct, in write order, before and after the bounding sphere.
    PtrArray<SerializableObject> faceParts();
    PtrArray<SerializableObject> vertexParts();
};

// A geometry that reads is at least its header, the Struct with the counts, bounding sphere and
// has-flags (12 + 40), an empty material list (12 + 16) and the extension header (12).
template <>
inline constexpr uint32_t kRwMinimumReadSize<RwGeometrySection> =
    kRwHeaderSize + kRwHeaderSize + RwGeometrySection::kFixedStructSize + kRwHeaderSize + 16 +
    kRwHeaderSize;

// ---- Reading ------------------------------------------------------------------------------

template <typename T>
void RwGeometrySection::RwOptionalGeoSection<T>::load(RwSectionInStream& in) {
    if (vertexCount == 0) {
        throwMessage(msg::kUnknownVertexCount);
    }
    readSection(in);
}

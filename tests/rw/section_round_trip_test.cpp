// Every section the writer produces, written, read back, compared member by member and written
// again to the same bytes.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <utility>

#include "fixtures/rw_sections.h"
#include "rw/animation_section.h"
#include "rw/atomic_section.h"
#include "rw/bin_mesh_section.h"
#include "rw/binary_data_section.h"
#include "rw/breakable_section.h"
#include "rw/frame_list_section.h"
#include "rw/geometry_list_section.h"
#include "rw/geometry_section.h"
#include "rw/light_list.h"
#include "rw/material_list_section.h"
#include "rw/material_section.h"
#include "rw/texture_section.h"
#include "tests/rw/section_bytes.h"
#include "tests/rw/section_reading.h"

namespace {

using Hierarchy = DataArray<StaticVector<unsigned int, 3>>;

std::string bytesOf(const DataContainer<char>& text) {
    return std::string(text.getData(), text.getCount());
}

Bytes recordBytes(const void* record, size_t size) {
    const uint8_t* bytes = static_cast<const uint8_t*>(record);
    return Bytes(bytes, bytes + size);
}

void expectSameTexture(const RwTexture& original, const RwTexture& copy) {
    ASSERT_EQ(copy.isPresent(), original.isPresent());
    if (!original.isPresent()) {
        return;
    }
    EXPECT_EQ(copy->filterMode, original->filterMode);
    EXPECT_EQ(copy->addressing, original->addressing);
    EXPECT_EQ(copy->mipLevels, original->mipLevels);
    EXPECT_EQ(bytesOf(copy->name), bytesOf(original->name));
    EXPECT_TRUE(copy->loaded);
}

void expectSameEffect(const RwMaterialEffect& original, const RwMaterialEffect& copy) {
    EXPECT_EQ(copy.type, original.type);
    EXPECT_EQ(copy.coefficient, original.coefficient);
    EXPECT_EQ(copy.frameBufferAlpha, original.frameBufferAlpha);
    EXPECT_EQ(copy.sourceBlend, original.sourceBlend);
    EXPECT_EQ(copy.destinationBlend, original.destinationBlend);
    expectSameTexture(original.texture, copy.texture);
    expectSameTexture(original.secondTexture, copy.secondTexture);
}

void expectSameMaterial(RwMaterialSection& original, RwMaterialSection& copy) {
    EXPECT_EQ(recordBytes(&copy.colour, 4), recordBytes(&original.colour, 4));
    EXPECT_EQ(copy.ambient, original.ambient);
    EXPECT_EQ(copy.specular, original.specular);
    EXPECT_EQ(copy.diffuse, original.diffuse);
    expectSameTexture(original.texture, copy.texture);
    ASSERT_EQ(copy.materialEffects.isPresent(), original.materialEffects.isPresent());
    if (original.materialEffects.isPresent()) {
        expectSameEffect(original.materialEffects->firstEffect, copy.materialEffects->firstEffect);
        expectSameEffect(original.materialEffects->secondEffect,
                         copy.materialEffects->secondEffect);
    }
    ASSERT_EQ(copy.reflection.isPresent(), original.reflection.isPresent());
    if (original.reflection.isPresent()) {
        EXPECT_EQ(recordBytes(&copy.reflection->record, 24),
                  recordBytes(&original.reflection->record, 24));
    }
    ASSERT_EQ(copy.specularData.isPresent(), original.specularData.isPresent());
    if (original.specularData.isPresent()) {
        EXPECT_EQ(recordBytes(&copy.specularData->record, 28),
                  recordBytes(&original.specularData->record, 28));
    }
    ASSERT_EQ(copy.uvAnimation.isPresent(), original.uvAnimation.isPresent());
    if (original.uvAnimation.isPresent()) {
        EXPECT_EQ(recordBytes(&copy.uvAnimation->record, 36),
                  recordBytes(&original.uvAnimation->record, 36));
    }
    // A material never writes its right-to-render section, so none comes back.
    EXPECT_FALSE(copy.rightToRender.isPresent());
}

// ---- Textures

struct TextureCase {
    std::string name;
    const char* text;
    uint8_t filterMode;
    uint8_t addressing;
    uint16_t mipLevels;
};

void PrintTo(const TextureCase& row, std::ostream* out) {
    *out << row.name;
}

class TextureRoundTrip : public ::testing::TestWithParam<TextureCase> {};

TEST_P(TextureRoundTrip, ReadsModesAndNameAndWritesTheSameBytes) {
    RwTexture original;
    RwTextureSection& texture = original.emplace(GetParam().text);
    texture.filterMode = GetParam().filterMode;
    texture.addressing = GetParam().addressing;
    texture.mipLevels = GetParam().mipLevels;
    const Bytes bytes = written(original);

    MemoryInStream source(bytes);
    RwSectionInStream in(source);
    RwTexture copy;
    copy.read(in);
    EXPECT_EQ(in.tell(), bytes.size());
    expectSameTexture(original, copy);
    EXPECT_TRUE(copy->name.loaded);
    EXPECT_BYTES(written(copy), bytes);
}

INSTANTIATE_TEST_SUITE_P(
    TextureSection, TextureRoundTrip,
    ::testing::Values(TextureCase{"EmptyName", "", 6, 0x11, 1},
                      TextureCase{"ThreeCharacters", "abc", 0, 0x00, 0},
                      TextureCase{"FourCharacters", "abcd", 2, 0x22, 1},
                      TextureCase{"LongName", "a_texture_name_of_31_characters", 6, 0x42, 0}),
    CaseName());

// ---- Materials and their plug-ins

struct MaterialCase {
    std::string name;
    std::function<void(RwMaterialSection&)> build;
};

void PrintTo(const MaterialCase& row, std::ostream* out) {
    *out << row.name;
}

class MaterialRoundTrip : public ::testing::TestWithParam<MaterialCase> {};

TEST_P(MaterialRoundTrip, ReadsEveryMemberAndWritesTheSameBytes) {
    RwMaterialSection original;
    GetParam().build(original);
    RwMaterialSection copy;
    expectRoundTrip(original, copy);
    expectSameMaterial(original, copy);
}

RwMaterialEffectsSection& effects(RwMaterialSection& material, uint32_t first, uint32_t second) {
    RwMaterialEffectsSection& section = material.materialEffects.emplace();
    section.firstEffect.type = first;
    section.secondEffect.type = second;
    return section;
}

INSTANTIATE_TEST_SUITE_P(
    MaterialSection, MaterialRoundTrip,
    ::testing::Values(
        MaterialCase{"Plain", [](RwMaterialSection&) {}},
        MaterialCase{"TintedAndTextured",
                     [](RwMaterialSection& m) {
                         m.colour = ColorRGBA{1, 2, 3, 4};
                         m.ambient = 0.25f;
                         m.specular = 0.5f;
                         m.diffuse = 0.75f;
                         m.texture.emplace("skin");
                     }},
        MaterialCase{"BumpMapWithBothTextures",
                     [](RwMaterialSection& m) {
                         RwMaterialEffect& bump = effects(m, 1, 0).firstEffect;
                         bump.coefficient = 0.5f;
                         bump.texture.emplace("bump");
                         bump.secondTexture.emplace("bump2");
                     }},
        MaterialCase{"BumpMapWithoutTextures",
                     [](RwMaterialSection& m) { effects(m, 1, 0).firstEffect.coefficient = 2; }},
        MaterialCase{"EnvironmentMapWithAlpha",
                     [](RwMaterialSection& m) {
                         RwMaterialEffect& environment = effects(m, 2, 0).firstEffect;
                         environment.coefficient = 0.125f;
                         environment.frameBufferAlpha = true;
                         environment.texture.emplace("chrome");
                     }},
        MaterialCase{"EnvironmentMapWithoutTexture",
                     [](RwMaterialSection& m) { effects(m, 2, 0); }},
        MaterialCase{"BumpAndEnvironment",
                     [](RwMaterialSection& m) {
                         RwMaterialEffectsSection& section = effects(m, 1, 2);
                         section.firstEffect.texture.emplace("bump");
                         section.secondEffect.coefficient = 3;
                         section.secondEffect.texture.emplace("env");
                     }},
        MaterialCase{"DualTexture",
                     [](RwMaterialSection& m) {
                         RwMaterialEffect& dual = effects(m, 4, 0).firstEffect;
                         dual.sourceBlend = 2;
                         dual.destinationBlend = 5;
                         dual.texture.emplace("detail");
                     }},
        MaterialCase{"UvTransform", [](RwMaterialSection& m) { effects(m, 5, 0); }},
        MaterialCase{"DualAndUvTransform",
                     [](RwMaterialSection& m) { effects(m, 4, 5).firstEffect.sourceBlend = 9; }},
        MaterialCase{"Reflection",
                     [](RwMaterialSection& m) {
                         RwReflectionData& record = m.reflection.emplace().record;
                         for (uint8_t i = 0; i < 24; ++i) {
                             record.bytes[i] = i;
                         }
                     }},
        MaterialCase{"Specular",
                     [](RwMaterialSection& m) {
                         RwSpecularData& record = m.specularData.emplace().record;
                         for (uint8_t i = 0; i < 28; ++i) {
                             record.bytes[i] = static_cast<uint8_t>(100 + i);
                         }
                     }},
        MaterialCase{"UvAnimation",
                     [](RwMaterialSection& m) {
                         RwUVAnimationData& record = m.uvAnimation.emplace().record;
                         for (uint8_t i = 0; i < 36; ++i) {
                             record.bytes[i] = static_cast<uint8_t>(200 + i);
                         }
                     }},
        MaterialCase{"Everything", [](RwMaterialSection& m) { m = fullMaterial(); }}),
    CaseName());

TEST(MaterialListSection, RoundTripsSharedSlots) {
    RwMaterialListSection original;
    const int slots[3] = {-1, 0, -1};
    original.instances.allocate(3, slots);
    original.allocate(2, nullptr);
    original.at(1).colour = ColorRGBA{9, 9, 9, 9};
    original.at(1).texture.emplace("second");

    RwMaterialListSection copy;
    expectRoundTrip(original, copy);
    EXPECT_EQ(dataBytes(copy.instances), dataBytes(original.instances));
    ASSERT_EQ(copy.getCount(), 2u) << "one material per slot marked -1";
    expectSameMaterial(original.at(0), copy.at(0));
    expectSameMaterial(original.at(1), copy.at(1));
}

TEST(RightToRender, RoundTripsInEitherOwner) {
    const std::pair<bool, uint32_t> owners[] = {{false, 0x116}, {false, 0x120}, {true, 0x131}};
    for (const auto& [forMaterial, pluginId] : owners) {
        RwRightToRender original(forMaterial);
        original.emplace(RwRightToRenderData{pluginId, 7});
        RwRightToRender copy(forMaterial);
        expectPluginRoundTrip(original, copy);
        EXPECT_EQ(copy->record.pluginId, pluginId);
        EXPECT_EQ(copy->record.extraData, 7u);
    }
}

// ---- Frames, atomics and lights

TEST(FrameListSection, RoundTripsRecordsNamesAndBoneHierarchies) {
    RwFrameListSection original;
    original.frames.allocate(3, nullptr);
    original.frames.at(1).parent = 0;
    original.frames.at(2).parent = 1;
    original.frames.at(2).matrix[3][0] = 5.5f;
    original.frames.at(2).flagsHigh = 0;
    original.allocate(3, nullptr);
    const StaticVector<unsigned int, 3> bones[2] = {{{0, 0, 3}}, {{1, 1, 1}}};
    original.at(0).name.emplace("root");
    original.at(0).animation.emplace(0, Hierarchy(2, bones));
    original.at(1).animation.emplace(1, Hierarchy());
    // frame 2: no plug-ins

    RwFrameListSection copy;
    expectRoundTrip(original, copy);
    EXPECT_EQ(dataBytes(copy.frames), dataBytes(original.frames));
    ASSERT_EQ(copy.getCount(), 3u);
    EXPECT_EQ(bytesOf(*copy.at(0).name), "root");
    EXPECT_EQ(copy.at(0).animation->nodeId, 0);
    EXPECT_EQ(dataBytes(copy.at(0).animation->hierarchy), dataBytes(Hierarchy(2, bones)));
    EXPECT_FALSE(copy.at(1).name.isPresent());
    EXPECT_EQ(copy.at(1).animation->nodeId, 1);
    EXPECT_EQ(copy.at(1).animation->hierarchy.getCount(), 0u);
    EXPECT_FALSE(copy.at(2).name.isPresent());
    EXPECT_FALSE(copy.at(2).animation.isPresent());
}

TEST(AtomicList, RoundTripsIndicesAndRightToRender) {
    RwAtomicList original;
    original.allocate(2, nullptr);
    original.at(0).frameIndex() = 3;
    original.at(0).geometryIndex() = 1;
    original.at(1).rightToRender.emplace(RwRightToRenderData{0x120, 2});
    const Bytes bytes = written(original);

    RwAtomicList copy;
    copy.allocate(2, nullptr);
    MemoryInStream source(bytes);
    RwSectionInStream in(source);
    copy.read(in);
    EXPECT_EQ(in.tell(), bytes.size());
    EXPECT_EQ(copy.at(0).frameIndex(), 3u);
    EXPECT_EQ(copy.at(0).geometryIndex(), 1u);
    EXPECT_FALSE(copy.at(0).rightToRender.isPresent());
    EXPECT_EQ(copy.at(1).rightToRender->record.pluginId, 0x120u);
    EXPECT_TRUE(copy.at(1).loaded);
    EXPECT_BYTES(written(copy), bytes);

    copy.read(in);  // every atomic is read: nothing more is
    EXPECT_EQ(in.tell(), bytes.size());
}

TEST(LightList, RoundTripsFramesAndRecords) {
    RwLightList original;
    original.allocate(2, nullptr);
    original.at(0).frameIndex = 4;
    original.at(1).record.radius = 2.5f;
    original.at(1).record.type = 0x81;
    const Bytes bytes = written(original);

    RwLightList copy;
    copy.allocate(2, nullptr);
    MemoryInStream source(bytes);
    RwSectionInStream in(source);
    copy.read(in);
    EXPECT_EQ(in.tell(), bytes.size());
    for (uint32_t i = 0; i < 2; ++i) {
        EXPECT_EQ(copy.at(i).frameIndex, original.at(i).frameIndex);
        EXPECT_EQ(recordBytes(&copy.at(i).record, 24), recordBytes(&original.at(i).record, 24));
        EXPECT_TRUE(copy.at(i).loaded);
    }
    EXPECT_BYTES(written(copy), bytes);
}

TEST(ClumpOpaqueData, RoundTrips) {
    RwOptionalBinaryDataSection<kRwClumpDataId> original;
    original.emplace("\x01\x00\x02", 3u);
    RwOptionalBinaryDataSection<kRwClumpDataId> copy;
    expectPluginRoundTrip(original, copy);
    EXPECT_EQ(bytesOf(*copy), std::string("\x01\x00\x02", 3));
}

// ---- Geometries and their plug-ins

void expectSameGeometry(RwGeometrySection& original, RwGeometrySection& copy) {
    EXPECT_EQ(dataBytes(copy.prelitColours), dataBytes(original.prelitColours));
    EXPECT_EQ(dataBytes(copy.uvMap1), dataBytes(original.uvMap1));
    EXPECT_EQ(dataBytes(copy.uvMap2), dataBytes(original.uvMap2));
    EXPECT_EQ(dataBytes(copy.triangles), dataBytes(original.triangles));
    EXPECT_EQ(dataBytes(copy.positions), dataBytes(original.positions));
    EXPECT_EQ(dataBytes(copy.normals), dataBytes(original.normals));
    EXPECT_EQ(recordBytes(&copy.boundingSphere, 16), recordBytes(&original.boundingSphere, 16));
    ASSERT_EQ(copy.materialList.getCount(), original.materialList.getCount());
    for (uint32_t i = 0; i < original.materialList.getCount(); ++i) {
        expectSameMaterial(original.materialList.at(i), copy.materialList.at(i));
    }
    EXPECT_EQ(copy.binMesh.strips, original.binMesh.strips);
    ASSERT_EQ(copy.binMesh.getCount(), original.binMesh.getCount());
    for (uint32_t i = 0; i < original.binMesh.getCount(); ++i) {
        EXPECT_EQ(copy.binMesh.at(i).materialIndex, original.binMesh.at(i).materialIndex);
        EXPECT_EQ(dataBytes(copy.binMesh.at(i)), dataBytes(original.binMesh.at(i)));
    }
    ASSERT_EQ(copy.skin.isPresent(), original.skin.isPresent());
    if (original.skin.isPresent()) {
        EXPECT_EQ(copy.skin->maxWeightsPerVertex, original.skin->maxWeightsPerVertex);
        EXPECT_EQ(dataBytes(copy.skin->usedBones), dataBytes(original.skin->usedBones));
        EXPECT_EQ(dataBytes(copy.skin->boneIndices), dataBytes(original.skin->boneIndices));
        EXPECT_EQ(dataBytes(copy.skin->boneWeights), dataBytes(original.skin->boneWeights));
        EXPECT_EQ(dataBytes(copy.skin->inverseBoneMatrices),
                  dataBytes(original.skin->inverseBoneMatrices));
    }
    ASSERT_EQ(copy.extraVertColour.isPresent(), original.extraVertColour.isPresent());
    if (original.extraVertColour.isPresent()) {
        EXPECT_EQ(copy.extraVertColour->colourTag, original.extraVertColour->colourTag);
        EXPECT_EQ(dataBytes(*copy.extraVertColour), dataBytes(*original.extraVertColour));
    }
    ASSERT_EQ(copy.binaryData.isPresent(), original.binaryData.isPresent());
    if (original.binaryData.isPresent()) {
        EXPECT_EQ(bytesOf(*copy.binaryData), bytesOf(*original.binaryData));
    }
    ASSERT_EQ(copy.breakable.isPresent(), original.breakable.isPresent());
}

struct GeometryCase {
    std::string name;
    std::function<RwGeometrySection()> build;
};

void PrintTo(const GeometryCase& row, std::ostream* out) {
    *out << row.name;
}

class GeometryRoundTrip : public ::testing::TestWithParam<GeometryCase> {};

TEST_P(GeometryRoundTrip, ReadsEveryMemberAndWritesTheSameBytes) {
    RwGeometrySection original = GetParam().build();
    RwGeometrySection copy;
    expectRoundTrip(original, copy);
    expectSameGeometry(original, copy);
}

RwGeometrySection oneSetWithNormals() {
    RwGeometrySection geometry;
    geometry.positions.allocate(3, nullptr);
    geometry.normals.allocate(3, nullptr);
    geometry.uvMap1.allocate(3, nullptr);
    geometry.uvMap1.at(2) = FloatVector<2>{0.5f, 1.0f};
    geometry.triangles.allocate(1, nullptr);
    geometry.triangles.at(0) = MeshFace{1, 0, 0, 2};
    geometry.materialList.allocate(1, nullptr);
    geometry.materialList.instances.allocate(1, nullptr);
    geometry.materialList.instances.at(0) = -1;
    geometry.binMesh.allocate(1, nullptr);
    const unsigned int indices[3] = {0, 1, 2};
    geometry.binMesh.at(0).allocate(3, indices);
    return geometry;
}

INSTANTIATE_TEST_SUITE_P(
    GeometrySection, GeometryRoundTrip,
    ::testing::Values(GeometryCase{"Empty", [] { return RwGeometrySection(); }},
                      GeometryCase{"OneSetWithNormals", oneSetWithNormals},
                      GeometryCase{"PrelitStrips",
                                   [] {
                                       RwGeometrySection geometry = oneSetWithNormals();
                                       geometry.prelitColours.allocate(3, nullptr);
                                       geometry.prelitColours.at(0) = ColorRGBA{1, 2, 3, 4};
                                       geometry.binMesh.strips = true;
                                       return geometry;
                                   }},
                      GeometryCase{"EveryPlugIn", [] { return fullGeometry(); }}),
    CaseName());

TEST(GeometryListSection, GeometriesWhoseExtensionEndsWithTheBinMeshAllRead) {
    // The bin mesh is the last plug-in of each extension and ends with its geometry: leaving
    // it must not leave the geometry list too.
    RwGeometryListSection original;
    original.allocate(3, nullptr);
    original.at(1) = oneSetWithNormals();
    original.at(2) = fullGeometry(2);

    RwGeometryListSection copy;
    expectRoundTrip(original, copy);
    ASSERT_EQ(copy.getCount(), 3u);
    for (uint32_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        expectSameGeometry(original.at(i), copy.at(i));
    }
}

TEST(BinMeshSection, RoundTripsSplitsAndTheStripsFlag) {
    RwBinMeshSection original;
    original.strips = true;
    original.allocate(3, nullptr);
    const unsigned int indices[5] = {4, 3, 2, 1, 0};
    original.at(0).allocate(5, indices);
    original.at(1).materialIndex = 7;  // no indices
    original.at(2).allocate(2, indices);
    original.at(2).materialIndex = 1;

    RwBinMeshSection copy;
    expectRoundTrip(original, copy);
    EXPECT_TRUE(copy.strips);
    ASSERT_EQ(copy.getCount(), 3u);
    for (uint32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(copy.at(i).materialIndex, original.at(i).materialIndex);
        EXPECT_EQ(dataBytes(copy.at(i)), dataBytes(original.at(i)));
    }
}

TEST(SkinSection, RoundTripsThroughTheGeometrysHolder) {
    RwGeometrySection geometry = fullGeometry(4);
    RwGeometrySection::RwSkin copy;
    copy.vertexCount = 4;
    expectPluginRoundTrip(geometry.skin, copy);
    EXPECT_EQ(copy->maxWeightsPerVertex, 4u);
    EXPECT_EQ(dataBytes(copy->usedBones), fromHex("01 02"));
    EXPECT_EQ(dataBytes(copy->boneIndices), dataBytes(geometry.skin->boneIndices));
    EXPECT_EQ(dataBytes(copy->boneWeights), dataBytes(geometry.skin->boneWeights));
    EXPECT_EQ(dataBytes(copy->inverseBoneMatrices), dataBytes(geometry.skin->inverseBoneMatrices));
}

TEST(ExtraVertColourSection, RoundTripsTagAndColours) {
    RwGeometrySection::RwExtraVertColour original;
    RwExtraVertColourSection& colours = original.emplace(9u, 2u);
    colours.at(1) = ColorRGBA{10, 20, 30, 40};
    RwGeometrySection::RwExtraVertColour copy;
    copy.vertexCount = 2;
    expectPluginRoundTrip(original, copy);
    EXPECT_EQ(copy->colourTag, 9u);
    EXPECT_EQ(dataBytes(*copy), dataBytes(colours));
}

TEST(BreakableSection, RoundTripsHeaderMeshAndEntries) {
    RwBreakable original;
    RwBreakableSection& breakable = original.emplace();
    breakable.tag = 0x55;
    breakable.headerFlag = true;
    for (uint32_t i = 0; i < 3; ++i) {
        breakable.headerWords1[i] = 10 + i;
    }
    breakable.headerWords2[1] = 20;
    breakable.headerWords3[3] = 30;
    breakable.vertices.allocate(2, nullptr);
    breakable.vertices.at(1) = Vertex{1, 2, 3};
    breakable.texCoords.allocate(2, nullptr);
    breakable.colours.allocate(2, nullptr);
    breakable.faces.allocate(1, nullptr);
    breakable.faces.at(0) = Face<unsigned short>{{0, 1, 1}};
    breakable.faceValues.allocate(1, nullptr);
    breakable.faceValues.at(0) = 6;
    breakable.entryNames.resize(2);
    breakable.entryNames.at(0) = "glass";
    breakable.entryNames.at(1) = "a name that is longer than thirty-one characters";
    breakable.entryVectors.allocate(2, nullptr);
    breakable.entryVectors.at(1) = StaticVector<float, 3>{{4, 5, 6}};

    RwBreakable copy;
    expectPluginRoundTrip(original, copy);
    const RwBreakableSection& read = *copy;
    EXPECT_EQ(read.tag, 0x55u);
    EXPECT_TRUE(read.headerFlag);
    EXPECT_EQ(recordBytes(read.headerWords1, 12), recordBytes(breakable.headerWords1, 12));
    EXPECT_EQ(recordBytes(read.headerWords2, 8), recordBytes(breakable.headerWords2, 8));
    EXPECT_EQ(recordBytes(read.headerWords3, 16), recordBytes(breakable.headerWords3, 16));
    EXPECT_EQ(dataBytes(read.vertices), dataBytes(breakable.vertices));
    EXPECT_EQ(dataBytes(read.texCoords), dataBytes(breakable.texCoords));
    EXPECT_EQ(dataBytes(read.colours), dataBytes(breakable.colours));
    EXPECT_EQ(dataBytes(read.faces), dataBytes(breakable.faces));
    EXPECT_EQ(dataBytes(read.faceValues), dataBytes(breakable.faceValues));
    ASSERT_EQ(read.entryNames.getCount(), 2u);
    EXPECT_EQ(read.entryNames.at(0), "glass");
    EXPECT_EQ(read.entryNames.at(1), "a name that is longer than thir") << "as it was written";
    EXPECT_EQ(dataBytes(read.entryVectors), dataBytes(breakable.entryVectors));
}

TEST(GeometryOpaqueData, RoundTrips) {
    RwOptionalBinaryDataSection<kRwGeometryDataId> original;
    original.emplace("opaque", 6u);
    RwOptionalBinaryDataSection<kRwGeometryDataId> copy;
    expectPluginRoundTrip(original, copy);
    EXPECT_EQ(bytesOf(*copy), "opaque");
}

}  // namespace

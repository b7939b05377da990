// Every scene and material section the writer produces, written, read back, compared member by
// member and written again to the same bytes.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "fixtures/rw_sections.h"
#include "rw/animation_section.h"
#include "rw/atomic_section.h"
#include "rw/binary_data_section.h"
#include "rw/frame_list_section.h"
#include "rw/light_list.h"
#include "rw/material_list_section.h"
#include "rw/material_section.h"
#include "rw/texture_section.h"
#include "tests/rw/section_bytes.h"
#include "tests/rw/section_reading.h"

namespace {

using Hierarchy = DataArray<StaticVector<unsigned int, 3>>;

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

// The bytes are compared as well as the members: writing the copy again must give what was read,
// which also catches differences in padding or headers that no member shows.
TEST_P(TextureRoundTrip, ReadsModesAndNameAndWritesTheSameBytes) {
    RwTexture original;
    RwTextureSection& texture = original.emplace(GetParam().text);
    texture.filterMode = GetParam().filterMode;
    texture.addressing = GetParam().addressing;
    texture.mipLevels = GetParam().mipLevels;
    const Bytes bytes = written(original);

    RsMemoryInStream source(bytes);
    RwSectionInStream in(source);
    RwTexture copy;
    copy.read(in);
    EXPECT_EQ(in.tell(), bytes.size());
    expectSameTexture(original, copy);
    EXPECT_TRUE(copy->name.loaded);
    EXPECT_BYTES(written(copy), bytes);
}

// The names probe the padding of strings to multiples of 4. Counting a terminator, "abc" fills 4
// bytes exactly, "abcd" spills into a second group of 4, and 31 characters fill 32 bytes. The
// modes are values that reading leaves unchanged; a mip count of 3, for instance, would come back
// as 1 and break the comparison.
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
    // A function instead of a finished material, so that each run of the test fills a fresh
    // section inside the test body.
    std::function<void(RwMaterialSection&)> build;
};

void PrintTo(const MaterialCase& row, std::ostream* out) {
    *out << row.name;
}

class MaterialRoundTrip : public ::testing::TestWithParam<MaterialCase> {};

// `expectRoundTrip` fills `copy` from what `original` writes, so it has to run before the member
// comparison.
TEST_P(MaterialRoundTrip, ReadsEveryMemberAndWritesTheSameBytes) {
    RwMaterialSection original;
    GetParam().build(original);
    RwMaterialSection copy;
    expectRoundTrip(original, copy);
    expectSameMaterial(original, copy);
}

// Gives the material an effects plug-in with the two types set and returns a reference into the
// material, so callers can go on filling the effects in place. Type 0 stands for no effect. The
// overall type is not set here, just the two single ones.
RwMaterialEffectsSection& effects(RwMaterialSection& material, uint32_t first, uint32_t second) {
    RwMaterialEffectsSection& section = material.materialEffects.emplace();
    section.firstEffect.type = first;
    section.secondEffect.type = second;
    return section;
}

// Rows with and without textures are both needed, because a texture is an optional part of an
// effect and its absence has to survive the round trip too. The pairs (1, 2) and (4, 5) are the
// ones that fill the second effect.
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
                         // Refers to the effect stored inside the material; a copy here would
                         // leave the material unchanged and the row would test an empty bump map.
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
                         // The two blend factors differ from each other, so swapping them in the
                         // reader or the writer would be noticed by the member comparison.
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
                         // Each byte holds its own index, so a shifted, swapped or missing byte
                         // changes the record. The three opaque records use separate ranges, 0 to
                         // 23, 100 to 127 and 200 to 235, which also exposes data that lands in
                         // the wrong plug-in.
                         for (uint8_t i = 0; i < 24; ++i) {
                             record.bytes[i] = i;
                         }
                     }},
        MaterialCase{"Specular",
                     [](RwMaterialSection& m) {
                         RwSpecularData& record = m.specularData.emplace().record;
                         for (uint8_t i = 0; i < 28; ++i) {
                             // The sum is computed as an int, hence the cast. The largest value is
                             // 100 + 27 = 127.
                             record.bytes[i] = static_cast<uint8_t>(100 + i);
                         }
                     }},
        MaterialCase{"UvAnimation",
                     [](RwMaterialSection& m) {
                         RwUVAnimationData& record = m.uvAnimation.emplace().record;
                         for (uint8_t i = 0; i < 36; ++i) {
                             // The largest value is 200 + 35 = 235, which still fits a uint8_t, so
                             // no two bytes of the record become equal by wrapping.
                             record.bytes[i] = static_cast<uint8_t>(200 + i);
                         }
                     }},
        MaterialCase{"Everything", [](RwMaterialSection& m) { m = fixture::fullMaterial(); }}),
    CaseName());

TEST(MaterialListSection, RoundTripsSharedSlots) {
    RwMaterialListSection original;
    // A slot of -1 has a material of its own and any other value names an earlier slot to share.
    // Slots {-1, 0, -1} therefore need two materials: slot 0 uses the first, slot 1 shares it, and
    // slot 2 uses the second.
    const int slots[3] = {-1, 0, -1};
    original.instances.allocate(3, slots);
    // This count has to match the number of -1 slots above, not the number of slots.
    original.allocate(2, nullptr);
    // Just the second material is changed, so the two differ and reading them in the wrong order
    // would be caught.
    original.at(1).colour = ColorRGBA{9, 9, 9, 9};
    original.at(1).texture.emplace("second");

    RwMaterialListSection copy;
    expectRoundTrip(original, copy);
    EXPECT_EQ(dataBytes(copy.instances), dataBytes(original.instances));
    ASSERT_EQ(copy.getCount(), 2u) << "one material per slot marked -1";
    expectSameMaterial(original.at(0), copy.at(0));
    expectSameMaterial(original.at(1), copy.at(1));
}

struct RightToRenderCase {
    const char* name;
    // Passed to the constructor of the plug-in, where it decides which renderer ids are accepted
    // on reading.
    bool forMaterial;
    uint32_t pluginId;
};

class RightToRenderRoundTrip : public testing::TestWithParam<RightToRenderCase> {};

TEST_P(RightToRenderRoundTrip, KeepsItsPluginAndExtraData) {
    const RightToRenderCase& row = GetParam();
    // Both sides must be built for the same owner. A copy made for an atomic would refuse id 0x131
    // when reading, and `copy->record` below would have nothing to refer to.
    RwRightToRender original(row.forMaterial);
    original.emplace(RwRightToRenderData{row.pluginId, 7});
    RwRightToRender copy(row.forMaterial);
    expectPluginRoundTrip(original, copy);
    EXPECT_EQ(copy->record.pluginId, row.pluginId);
    EXPECT_EQ(copy->record.extraData, 7u);
}

INSTANTIATE_TEST_SUITE_P(Owners, RightToRenderRoundTrip,
                         testing::Values(RightToRenderCase{"AtomicForTheSkin", false, 0x116},
                                         RightToRenderCase{"AtomicForMaterialEffects", false,
                                                           0x120},
                                         RightToRenderCase{"Material", true, 0x131}),
                         CaseName());

// ---- Frames, atomics and lights

TEST(FrameListSection, RoundTripsRecordsNamesAndBoneHierarchies) {
    RwFrameListSection original;
    original.frames.allocate(3, nullptr);
    // The parents form a chain, 2 under 1 under 0, while frame 0 keeps the parent that allocation
    // gave it.
    original.frames.at(1).parent = 0;
    original.frames.at(2).parent = 1;
    original.frames.at(2).matrix[3][0] = 5.5f;
    original.frames.at(2).flagsHigh = 0;
    // The list's own elements are the frame extensions, held apart from the frame records in
    // `frames`. There is one extension per frame, so both counts have to be 3.
    original.allocate(3, nullptr);
    const StaticVector<unsigned int, 3> bones[2] = {{{0, 0, 3}}, {{1, 1, 1}}};
    original.at(0).name.emplace("root");
    original.at(0).animation.emplace(0, Hierarchy(2, bones));
    // An animation with an empty hierarchy is not the same as no animation: frame 1 must come back
    // with node id 1 and 0 bones, frame 2 without the plug-in.
    original.at(1).animation.emplace(1, Hierarchy());
    // frame 2: no plug-ins

    RwFrameListSection copy;
    expectRoundTrip(original, copy);
    // Comparing the raw records covers parents, matrices and flags at once, including the members
    // not set above.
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
    // `frameIndex()` and `geometryIndex()` return references, so the same calls serve for setting
    // and for reading.
    original.at(0).frameIndex() = 3;
    original.at(0).geometryIndex() = 1;
    original.at(1).rightToRender.emplace(RwRightToRenderData{0x120, 2});
    const Bytes bytes = written(original);

    RwAtomicList copy;
    // Reading fills the atomics that are already there, so the list must be given its length
    // first, as the owner of the list would do from a count of its own.
    copy.allocate(2, nullptr);
    RsMemoryInStream source(bytes);
    RwSectionInStream in(source);
    copy.read(in);
    EXPECT_EQ(in.tell(), bytes.size());
    EXPECT_EQ(copy.at(0).frameIndex(), 3u);
    EXPECT_EQ(copy.at(0).geometryIndex(), 1u);
    // The first atomic has no right-to-render plug-in and the second has one, which shows that the
    // record stays with its atomic.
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
    // The lights differ in separate places, the first in its frame index and the second in its
    // record, so a mix-up of the two or of index and record is visible.
    original.at(0).frameIndex = 4;
    original.at(1).record.radius = 2.5f;
    original.at(1).record.type = 0x81;
    const Bytes bytes = written(original);

    RwLightList copy;
    // As with atomics, the length is set before reading; `read` goes through the allocated lights.
    copy.allocate(2, nullptr);
    RsMemoryInStream source(bytes);
    RwSectionInStream in(source);
    copy.read(in);
    EXPECT_EQ(in.tell(), bytes.size());
    for (uint32_t i = 0; i < 2; ++i) {
        EXPECT_EQ(copy.at(i).frameIndex, original.at(i).frameIndex);
        // Compares all 24 bytes of the record, so members left at their defaults are checked as
        // well as radius and type.
        EXPECT_EQ(recordBytes(&copy.at(i).record, 24), recordBytes(&original.at(i).record, 24));
        EXPECT_TRUE(copy.at(i).loaded);
    }
    EXPECT_BYTES(written(copy), bytes);
}

TEST(ClumpOpaqueData, RoundTrips) {
    RwOptionalBinaryDataSection<kRwClumpDataId> original;
    // The length is given explicitly because the data has a zero byte in the middle; measured as a
    // C string it would end after 1 byte. The expected std::string below needs its length of 3 for
    // the same reason.
    original.emplace("\x01\x00\x02", 3u);
    RwOptionalBinaryDataSection<kRwClumpDataId> copy;
    expectPluginRoundTrip(original, copy);
    EXPECT_EQ(bytesOf(*copy), std::string("\x01\x00\x02", 3));
}

}  // namespace

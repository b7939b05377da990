// Reading textures, materials, their plug-ins and frame plug-ins that our writer never
// produces: older layouts, other writers' choices and broken streams, built byte by byte.
#include "tests/rw/section_reading.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "rw/atomic_section.h"
#include "rw/frame_extension_section.h"
#include "rw/material_section.h"
#include "rw/texture_section.h"
#include "tests/rw/section_bytes.h"

namespace {

// A material without texture whose extension holds `plugIns`.
Bytes materialBytes(const Bytes& plugIns) {
    // The result is a whole material section: id 7 around a struct section (id 1) of 28 bytes,
    // four u32 and three floats, followed by the extension (id 3). `plugIns` must therefore
    // already carry its own section headers, one per plug-in, because the extension's payload is
    // taken as given.
    return sized(7, cat({
                        sized(1, cat({u32s({0, 0xFFFFFFFF, 0, 0}), f32s({1, 1, 1})})),
                        sized(3, plugIns),
                    }));
}

// ---- Textures

struct TextureModeCase {
    std::string name;
    Bytes modes;  // filter mode, addressing, mip levels as stored
    uint8_t filterMode;
    uint8_t addressing;
    uint16_t mipLevels;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of the row type. Without it a failing row would be shown as a dump of the struct's raw bytes.
void PrintTo(const TextureModeCase& row, std::ostream* out) {
    *out << row.name;
}

class TextureModes : public ::testing::TestWithParam<TextureModeCase> {};

// Two things are checked per row: the values after normalisation, and that the stream ends exactly
// behind the section, including the parts the texture does not keep. A reader that stopped early
// would leave the next section to be read from the wrong position.
TEST_P(TextureModes, AreBroughtIntoTheWritersRange) {
    const Bytes bytes = textureBytes(textBytes("wood"), GetParam().modes);
    RsMemoryInStream source(bytes);
    RwSectionInStream in(source);
    RwTexture texture;
    texture.read(in);
    EXPECT_EQ(in.tell(), bytes.size()) << "mask name and extension are skipped";
    EXPECT_EQ(texture->filterMode, GetParam().filterMode);
    EXPECT_EQ(texture->addressing, GetParam().addressing);
    EXPECT_EQ(texture->mipLevels, GetParam().mipLevels);
    EXPECT_EQ(bytesOf(texture->name), "wood");
}

// The four mode bytes are the filter mode, the addressing byte and a little-endian 16-bit mip
// count, so "02 13 0000" is filter 2, addressing 0x13 and no mips. Addressing 0x13 comes out as
// 0x11 while 0x22 is left alone, and the stored mip count 3 comes out as 1.
INSTANTIATE_TEST_SUITE_P(
    TextureSection, TextureModes,
    ::testing::Values(TextureModeCase{"KnownModesStay", fromHex("06 11 0100"), 6, 0x11, 1},
                      TextureModeCase{"FilterMode9Becomes6", fromHex("09 22 0000"), 6, 0x22, 0},
                      TextureModeCase{"Addressing13Becomes11", fromHex("02 13 0000"), 2, 0x11, 0},
                      TextureModeCase{"Addressing22Stays", fromHex("02 22 0000"), 2, 0x22, 0},
                      TextureModeCase{"MipLevels3Become1", fromHex("01 00 0300"), 1, 0x00, 1}),
    CaseName());

// "wood" gives 4 bytes and the two zeros make 6, which is no multiple of 4. The exception must
// also leave the texture absent, not present with half its members filled.
TEST(TextureSection, NameWhoseSizeIsNotAMultipleOf4Fails) {
    const Bytes bytes = textureBytes(cat({textBytes("wood"), Bytes(2, 0)}));
    RsMemoryInStream source(bytes);
    RwSectionInStream in(source);
    RwTexture texture;
    EXPECT_THROWS_MESSAGE(texture.read(in), "6 is incorect size for RWString");
    EXPECT_FALSE(texture.isPresent());
}

struct EmptyNameCase {
    const char* name;
    Bytes bytes;
};

class EmptyTextureName : public testing::TestWithParam<EmptyNameCase> {};

TEST_P(EmptyTextureName, ReadsAsTheEmptyTextAndKeepsItsBytes) {
    const Bytes& name = GetParam().bytes;
    const Bytes bytes = textureBytes(name);
    RsMemoryInStream source(bytes);
    RwSectionInStream in(source);
    RwTexture texture;
    texture.read(in);
    const RwStringSection& read = texture->name;
    // The count is tested first because the form without bytes has no first character to look at.
    EXPECT_TRUE(read.getCount() == 0 || read.getData()[0] == '\0') << "the empty text";
    // Both forms mean the same text but must stay distinguishable: the 0-byte name is not turned
    // into four zeros on reading.
    EXPECT_EQ(dataBytes(read), name);
}

// Ours and every other writer's four zeros, and the 0-byte form of older files.
INSTANTIATE_TEST_SUITE_P(Forms, EmptyTextureName,
                         testing::Values(EmptyNameCase{"FourZeros", Bytes(4, 0)},
                                         EmptyNameCase{"NoBytes", Bytes{}}),
                         CaseName());

// ---- Material plug-ins

TEST(MaterialSection, PlugInsAfterAUvAnimationAreReadToo) {
    RwMaterialSection material;
    // The UV animation (309) wraps its 36 bytes in an inner struct section, while the reflection
    // plug-in holds its 24 bytes directly. The reader has to consume both headers of the first one
    // to land on the header of the second.
    readSection(material, materialBytes(cat({
                              sized(309, sized(1, Bytes(36, 0x35))),
                              sized(0x253F2FC, Bytes(24, 0x24)),
                          })));
    EXPECT_TRUE(material.uvAnimation.isPresent());
    ASSERT_TRUE(material.reflection.isPresent());
    // Byte 23 is the last of the 24, so a record that was cut short or read from a shifted
    // position would show here.
    EXPECT_EQ(material.reflection->record.bytes[23], 0x24);
}

TEST(MaterialSection, UnknownPlugInsBetweenKnownOnesAreSkipped) {
    RwMaterialSection material;
    // The unknown plug-in has an odd size of 7 bytes, so it can be passed over correctly only by
    // the size in its header. Any rounding to 4 would misplace the reflection header behind it.
    readSection(material, materialBytes(cat({
                              sized(0x253F2F6, Bytes(28, 1)),
                              sized(0x12345, Bytes(7, 0xEE)),
                              sized(0x253F2FC, Bytes(24, 2)),
                          })));
    EXPECT_TRUE(material.specularData.isPresent());
    EXPECT_TRUE(material.reflection.isPresent());
}

TEST(RightToRender, RefusedRecordsAreConsumedAndDropped) {
    // An atomic takes the skin and material effects renderers only; the first record is
    // consumed, so the second is read as a header of its own.
    RwAtomicSection atomic;
    // The struct holds frame 2 and geometry 3 in its first two words. Of the two right-to-render
    // records, 0x131 with extra data 1 is refused and 0x116 with extra data 2 is kept, so the
    // extra data tells which record survived.
    readSection(atomic, sized(20, cat({
                                      sized(1, u32s({2, 3, 5, 0})),
                                      sized(3, cat({
                                                   sized(31, u32s({0x131, 1})),
                                                   sized(31, u32s({0x116, 2})),
                                               })),
                                  })));
    EXPECT_EQ(atomic.frameIndex(), 2u);
    EXPECT_EQ(atomic.geometryIndex(), 3u);
    ASSERT_TRUE(atomic.rightToRender.isPresent());
    EXPECT_EQ(atomic.rightToRender->record.extraData, 2u);

    // A material takes only 0x131.
    RwMaterialSection material;
    // 0x116, which the atomic above accepted, is refused here, so the accepted ids depend on the
    // owner. The same material is then read again, and the second read must fill the slot that the
    // first left empty.
    readSection(material, materialBytes(sized(31, u32s({0x116, 0}))));
    EXPECT_FALSE(material.rightToRender.isPresent());
    readSection(material, materialBytes(sized(31, u32s({0x131, 4}))));
    ASSERT_TRUE(material.rightToRender.isPresent());
    EXPECT_EQ(material.rightToRender->record.extraData, 4u);
}

TEST(MaterialEffects, OverallType0KeepsNothingAndConsumesBothEffectTypes) {
    RwMaterialSection material;
    // The payload is three words: the overall type and two effect types, all 0. If the reader
    // stopped after the overall type, the remaining 8 bytes would be taken for a section header
    // and the reflection plug-in would be missed.
    readSection(material, materialBytes(cat({
                              sized(288, u32s({0, 0, 0})),
                              sized(0x253F2FC, Bytes(24, 0)),
                          })));
    EXPECT_FALSE(material.materialEffects.isPresent());
    EXPECT_TRUE(material.reflection.isPresent());
}

TEST(MaterialEffects, ShortLayoutHoldsOneEnvironmentMap) {
    // The extra zero brings the 3-character name to 4 bytes, the multiple of 4 that a string
    // section needs. The count of 4 expected below therefore includes the terminator.
    const Bytes texture = textureBytes(cat({textBytes("env"), Bytes(1, 0)}));
    RwMaterialEffects effects;
    // The content is overall type 2, effect type 2, the coefficient, a flag that a texture
    // follows, and the texture itself. In this layout the word behind the coefficient is the
    // texture flag, which is why its value of 1 must not end up in `frameBufferAlpha`.
    readPlugins({&effects}, sized(288, cat({u32s({2, 2}), f32s({0.5f}), u32s({1}), texture})),
                /*fullMaterialEffects=*/false);
    ASSERT_TRUE(effects.isPresent());
    const RwMaterialEffect& environment = effects->firstEffect;
    EXPECT_EQ(environment.type, 2u);
    EXPECT_EQ(environment.coefficient, 0.5f);
    EXPECT_FALSE(environment.frameBufferAlpha);
    ASSERT_TRUE(environment.texture.isPresent());
    EXPECT_EQ(environment.texture->name.getCount(), 4u);
    EXPECT_EQ(effects->secondEffect.type, 0u);
    EXPECT_EQ(effects->getOverallType(), 2u);
}

struct EffectsFailureCase {
    std::string name;
    // Selects the layout the reader expects: true for the full one, false for the short one with a
    // single environment map.
    bool full;
    Bytes content;
    std::string message;
};

void PrintTo(const EffectsFailureCase& row, std::ostream* out) {
    *out << row.name;
}

class MaterialEffectsFailures : public ::testing::TestWithParam<EffectsFailureCase> {};

// The plug-in must stay absent after the exception, also when the error is found in the second
// effect, after the first has been read.
TEST_P(MaterialEffectsFailures, FailAndKeepNothing) {
    RwMaterialEffects effects;
    EXPECT_THROWS_MESSAGE(readPlugins({&effects}, sized(288, GetParam().content), GetParam().full),
                          GetParam().message);
    EXPECT_FALSE(effects.isPresent());
}

// A bad overall type has to be refused from the first word, since those rows hold nothing else.
// Further on, each effect type must fit the overall type: {2, 4, ...} announces type 2 but stores
// an effect of type 4, and {5, 5, 2} has the right first effect but a second one of type 2 where 0
// belongs.
INSTANTIATE_TEST_SUITE_P(
    MaterialEffects, MaterialEffectsFailures,
    ::testing::Values(EffectsFailureCase{"OverallTypeAbove6", true, u32s({7}),
                                         "unknown type 7 for material effect"},
                      EffectsFailureCase{"OverallTypeAbove6InShortLayout", false, u32s({9}),
                                         "unknown type 9 for material effect"},
                      EffectsFailureCase{"ShortLayoutWithoutEnvironmentMap", false, u32s({1, 1}),
                                         "unsuported effect type 1 for this version"},
                      EffectsFailureCase{"ShortLayoutEffectOfAnotherType", false,
                                         u32s({2, 4, 0, 0}), "wrong type"},
                      EffectsFailureCase{"FirstEffectOfAnotherType", true,
                                         u32s({3, 2, 0, 0, 0, 1, 0, 0}), "wrong type"},
                      EffectsFailureCase{"SecondEffectNotNone", true, u32s({5, 5, 2}),
                                         "wrong type"}),
    CaseName());

// ---- Frame plug-ins

TEST(FrameExtensionSection, BoneHierarchyWithNodeIdMinus1LeavesTheFrameWithoutOne) {
    RwFrameExtensionSection extension;
    // 0xFFFFFFFF is node id -1 as an unsigned word, and the last word is a bone count of 0. The
    // plug-in is read and dropped, yet the extension as a whole still counts as loaded.
    readSection(extension, sized(3, sized(286, u32s({0x100, 0xFFFFFFFF, 0}))));
    EXPECT_FALSE(extension.animation.isPresent());
    EXPECT_TRUE(extension.loaded);
}

}  // namespace

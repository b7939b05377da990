/*
 * Fills string, texture, material, material list, material effects and UV animation sections in
 * memory, writes them and compares the result with byte sequences spelled out by hand. Expected
 * streams are nested: header() takes a type and the size of what follows, sized() works that size
 * out from its content, and each header adds 12 bytes. Table rows supply a finished section, a
 * texture name or a function that fills a default section. Where getSize() is checked, it must
 * equal the number of bytes written, header included. Nothing is read back, so the hand-written
 * bytes are the measure of the layout.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "rw/material_effects_section.h"
#include "rw/material_list_section.h"
#include "rw/material_section.h"
#include "rw/string_section.h"
#include "rw/texture_section.h"
#include "rw/uv_animation_section.h"
#include "tests/rw/section_bytes.h"

namespace {

// ---- String sections

struct StringCase {
    std::string name;
    RwStringSection section;
    Bytes content;
};

void PrintTo(const StringCase& row, std::ostream* out) {
    *out << row.name;
}

class StringSectionBytes : public ::testing::TestWithParam<StringCase> {};

// The text ends at its first zero; one zero is added and the length rounded up to a multiple of 4.
// So 3 characters take 4 bytes, while 4 and 5 both take 8.
TEST_P(StringSectionBytes, PadsTheTextWithAtLeastOneZeroToAMultipleOf4) {
    RwStringSection section = GetParam().section;
    const Bytes& content = GetParam().content;
    EXPECT_BYTES(written(section), sized(2, content));
    EXPECT_EQ(section.getSize(), static_cast<int32_t>(12 + content.size()));
}

// Lengths given explicitly let zeros into the text. The letters abc with their terminator, length
// 4, stay at 4 bytes because that terminator counts as the one zero, and five zeros shrink to the
// empty text.
INSTANTIATE_TEST_SUITE_P(
    RwStringSection, StringSectionBytes,
    ::testing::Values(
        // Readers would read a 0-byte name as garbage: the empty text has four zeros.
        StringCase{"Empty", RwStringSection(""), fromHex("00000000")},
        StringCase{"Null", RwStringSection(nullptr), fromHex("00000000")},
        StringCase{"Default", RwStringSection(), fromHex("00000000")},
        StringCase{"OnlyAZero", RwStringSection("\0\0\0\0\0", 5), fromHex("00000000")},
        StringCase{"OneCharacter", RwStringSection("a"), fromHex("61 000000")},
        StringCase{"ThreeCharacters", RwStringSection("abc"), fromHex("616263 00")},
        StringCase{"FourCharacters", RwStringSection("wood"), fromHex("776f6f64 00000000")},
        StringCase{"FiveCharacters", RwStringSection("woods"), fromHex("776f6f6473 000000")},
        // Characters stored with their terminator, as material texture names are.
        StringCase{"StoredWithTerminator", RwStringSection("abc\0", 4), fromHex("616263 00")},
        StringCase{"CutAtFirstZero", RwStringSection("ab\0cd", 5), fromHex("6162 0000")}),
    CaseName());

TEST(RwStringSection, AssignPadsLikeConstruction) {
    RwStringSection section("first name");
    // Shorter than the first text, so the content must shrink from 12 bytes to 4.
    section.assign("xy");
    EXPECT_BYTES(written(section), cat({header(2, 4), fromHex("7879 0000")}));
    // Source and target are the same storage, so the old bytes must last until the new ones are
    // copied. The y has to be gone too: its place is padding now.
    section.assign(section.getData(), 1);  // from its own bytes
    EXPECT_BYTES(written(section), cat({header(2, 4), fromHex("78 000000")}));
}

TEST(RwStringSection, ResizedStringIsZeroFilled) {
    RwStringSection section("abcdefg");
    // The old text isn't kept. Room for 5 is rounded up to 8, all zeros.
    section.resize(5);
    EXPECT_BYTES(written(section), cat({header(2, 8), Bytes(8, 0)}));
}

// ---- Textures and materials

TEST(RwTextureSection, NamedTextureUsesLinearMipMappedWrappedModes) {
    // The 60 bytes are 16 for the modes' Struct, 16 for the name, 16 for the mask name and 12 for
    // the empty extension.
    RwTextureSection texture("abc");
    EXPECT_BYTES(written(texture), cat({
                                       header(6, 60),                        // texture
                                       header(1, 4), fromHex("06 11 0100"),  // modes
                                       header(2, 4), fromHex("616263 00"),   // name
                                       header(2, 4), u32s({0}),              // empty mask name
                                       header(3, 0),                         // no plug-ins
                                   }));
    RwTextureSection unnamed("");
    EXPECT_BYTES(written(unnamed.name), cat({header(2, 4), u32s({0})}))
        << "an empty name is four zero bytes, like the mask name";
}

// The 64 bytes of a material without texture or plug-ins.
Bytes plainMaterial(uint32_t colour) {
    // The colour is a little-endian word, red in the lowest byte. The Struct takes 40 bytes and
    // the extension 12, which makes 52 behind the first header and 64 in all.
    return cat({
        header(7, 52),                           // material
        header(1, 28), u32s({0, colour}),        // flags, colour
        u32s({0x00FEA3DC, 0}), f32s({1, 1, 1}),  // unused, no texture, lighting
        header(3, 0),                            // no plug-ins
    });
}

struct MaterialCase {
    std::string name;
    // An empty name isn't the same as null: it gives a texture section whose name is four zeros.
    const char* textureName;  // null: no texture
    Bytes nameBytes;
};

void PrintTo(const MaterialCase& row, std::ostream* out) {
    *out << row.name;
}

class MaterialBytes : public ::testing::TestWithParam<MaterialCase> {};

TEST_P(MaterialBytes, WritesStructTextureAndEmptyExtension) {
    RwMaterialSection material;
    material.colour = ColorRGBA{1, 2, 3, 4};
    // Ambient and diffuse differ and specular stays at 1, which pins down the stream order
    // ambient, specular, diffuse.
    material.ambient = 0.5f;
    material.diffuse = 0.25f;
    const bool textured = GetParam().textureName != nullptr;
    if (textured) {
        material.texture.emplace(GetParam().textureName);
    }
    // A whole texture section, header included. For the name abc it has 72 bytes, so the
    // material's header says 124 and getSize() gives 136.
    const Bytes texture = textured ? textureBytes(GetParam().nameBytes) : Bytes{};
    const Bytes expected = cat({
        header(7, static_cast<uint32_t>(52 + texture.size())),  // material
        header(1, 28), u32s({0}), fromHex("01 02 03 04"),       // flags, colour
        u32s({0x00FEA3DC, textured ? 1u : 0u}),                 // unused, texture present
        f32s({0.5f, 1.0f, 0.25f}),                              // ambient, specular, diffuse
        texture,                                                // texture section, if any
        header(3, 0),                                           // no plug-ins
    });
    EXPECT_BYTES(written(material), expected);
    EXPECT_EQ(material.getSize(), static_cast<int32_t>(expected.size()));
}

INSTANTIATE_TEST_SUITE_P(
    RwMaterialSection, MaterialBytes,
    ::testing::Values(MaterialCase{"WithoutTexture", nullptr, {}},
                      MaterialCase{"EmptyTextureName", "", fromHex("00000000")},
                      MaterialCase{"ThreeCharacterName", "abc", fromHex("616263 00")},
                      MaterialCase{"FourCharacterName", "wood", fromHex("776f6f64 00000000")}),
    CaseName());

TEST(RwMaterialSection, NeverWritesItsRightToRender) {
    RwMaterialSection material;
    // The plug-in is set, but neither the bytes nor the size may show it. Counting it in the size
    // alone would make the header promise more than follows.
    material.rightToRender.emplace(RwRightToRenderData{0x131, 0});
    EXPECT_BYTES(written(material), plainMaterial(0xFFFFFFFF));
    EXPECT_EQ(material.getSize(), 64);
}

TEST(RwMaterialSection, WritesPlugInsInExtensionOrder) {
    RwMaterialSection material;
    // Set in the reverse of the stream order, so the bytes show that the writer goes by its own
    // order. The extension has 36 + 40 + 60 = 136 bytes.
    material.uvAnimation.emplace().record.bytes[0] = 0x33;
    material.specularData.emplace().record.bytes[0] = 0x22;
    material.reflection.emplace().record.bytes[0] = 0x11;
    // The first byte marks the plug-in; the zeros behind it expect that a new record starts out
    // cleared.
    const auto record = [](uint8_t first, size_t size) {
        Bytes bytes(size, 0);
        bytes[0] = first;
        return bytes;
    };
    EXPECT_BYTES(written(material),
                 cat({
                     header(7, 188),                                       // material
                     header(1, 28), u32s({0, 0xFFFFFFFF, 0x00FEA3DC, 0}),  // Struct
                     f32s({1, 1, 1}),                                      // lighting
                     header(3, 136),                                       // extension
                     header(0x253F2FC, 24), record(0x11, 24),              // reflection
                     header(0x253F2F6, 28), record(0x22, 28),              // specular
                     header(309, 48), header(1, 36), record(0x33, 36),     // UV animation
                 }));
}

TEST(RwMaterialListSection, WritesInstancesThenMaterials) {
    RwMaterialListSection empty;
    EXPECT_BYTES(written(empty), cat({header(8, 16), header(1, 4), u32s({0})}));

    RwMaterialListSection list;
    list.allocate(2, nullptr);
    // Colouring just the second material shows that the order is kept. The size is 24 for the
    // Struct and 2 * 64 for the materials, together 152.
    list.at(1).colour = ColorRGBA{9, 9, 9, 9};
    list.instances.allocate(2, nullptr);
    list.instances.at(0) = -1;
    list.instances.at(1) = -1;
    EXPECT_BYTES(written(list), cat({
                                    header(8, 152),                  // material list
                                    header(1, 12), u32s({2}),        // two slots
                                    u32s({0xFFFFFFFF, 0xFFFFFFFF}),  // both -1: children
                                    plainMaterial(0xFFFFFFFF),       // material 0
                                    plainMaterial(0x09090909),       // material 1
                                }));
}

// ---- Material effects

RwMaterialEffect effect(uint32_t type) {
    // Everything but the type keeps its default, which comes out as 0 in the expected bytes unless
    // a builder sets it.
    RwMaterialEffect result;
    result.type = type;
    return result;
}

// An environment effect without a texture takes 16 bytes: type, coefficient, alpha word and
// texture word.
void environmentOnly(RwMaterialEffectsSection& s) {
    s.firstEffect = effect(2);
    s.firstEffect.coefficient = 0.5f;
    s.firstEffect.frameBufferAlpha = true;
}

void environmentWithTexture(RwMaterialEffectsSection& s) {
    s.firstEffect = effect(2);
    s.firstEffect.texture.emplace("env");
}

void bumpAndEnvironment(RwMaterialEffectsSection& s) {
    s.firstEffect = effect(1);
    s.firstEffect.coefficient = 0.25f;
    s.secondEffect = effect(2);
    s.secondEffect.coefficient = 1.0f;
}

// The overall type is 6 for effects 4 and 5, neither their sum nor their bits combined, though 1
// with 2 giving 3 may look like that. The 5 and 6 below are blend values, not types.
void dualAndUvTransform(RwMaterialEffectsSection& s) {
    s.firstEffect = effect(4);
    s.firstEffect.sourceBlend = 5;
    s.firstEffect.destinationBlend = 6;
    s.secondEffect = effect(5);
}

void dualWithTexture(RwMaterialEffectsSection& s) {
    s.firstEffect = effect(4);
    s.firstEffect.texture.emplace("d");
}

// Without textures the two presence words stand side by side, which makes the effect 16 bytes
// long.
void bumpWithoutTextures(RwMaterialEffectsSection& s) {
    s.firstEffect = effect(1);
    s.firstEffect.coefficient = 2.0f;
}

// Each texture comes right behind its own presence word, so the second word lies behind the whole
// first texture.
void bumpWithBothTextures(RwMaterialEffectsSection& s) {
    s.firstEffect = effect(1);
    s.firstEffect.texture.emplace("a");
    s.firstEffect.secondTexture.emplace("b");
}

// This type has no fields: its word is all that is written for it.
void uvTransformOnly(RwMaterialEffectsSection& s) {
    s.firstEffect = effect(5);
}

struct EffectsCase {
    std::string name;
    void (*build)(RwMaterialEffectsSection&);
    Bytes content;
};

void PrintTo(const EffectsCase& row, std::ostream* out) {
    *out << row.name;
}

class MaterialEffectsBytes : public ::testing::TestWithParam<EffectsCase> {};

TEST_P(MaterialEffectsBytes, WritesOverallTypeThenBothEffects) {
    RwMaterialEffectsSection effects;
    GetParam().build(effects);
    const Bytes& content = GetParam().content;
    EXPECT_BYTES(written(effects), sized(288, content));
    EXPECT_EQ(effects.getSize(), static_cast<int32_t>(12 + content.size()));
}

// The content leaves out the header of type 288. A missing second effect still takes a word of 0,
// so no row is shorter than 12 bytes: overall type, first type, second type.
const EffectsCase kEffectsCases[] = {
    {"EnvironmentOnly", environmentOnly,
     cat({
         u32s({2}),                              // overall type
         u32s({2}), f32s({0.5f}), u32s({1, 0}),  // alpha, no texture
         u32s({0}),                              // second effect: none
     })},
    {"EnvironmentWithTexture", environmentWithTexture,
     cat({
         u32s({2}),                           // overall type
         u32s({2}), f32s({0}), u32s({0, 1}),  // no alpha, texture follows
         textureBytes(fromHex("656e76 00")),  // "env"
         u32s({0}),                           // second effect: none
     })},
    {"BumpAndEnvironment", bumpAndEnvironment,
     cat({
         u32s({3}),                               // overall type
         u32s({1}), f32s({0.25f}), u32s({0, 0}),  // bump, no textures
         u32s({2}), f32s({1.0f}), u32s({0, 0}),   // environment
     })},
    {"DualAndUvTransform", dualAndUvTransform,
     cat({
         u32s({6}),           // overall type
         u32s({4, 5, 6, 0}),  // dual: blends, no texture
         u32s({5}),           // UV transform
     })},
    {"DualWithTexture", dualWithTexture,
     cat({
         u32s({4}),                           // overall type
         u32s({4, 0, 0, 1}),                  // dual: texture follows
         textureBytes(fromHex("64 000000")),  // "d"
         u32s({0}),                           // second effect: none
     })},
    {"BumpWithoutTextures", bumpWithoutTextures,
     cat({
         u32s({1}),                              // overall type
         u32s({1}), f32s({2.0f}), u32s({0, 0}),  // 16 bytes
         u32s({0}),                              // second effect: none
     })},
    {"BumpWithBothTextures", bumpWithBothTextures,
     cat({
         u32s({1}),                           // overall type
         u32s({1}), f32s({0}), u32s({1}),     // bump, texture follows
         textureBytes(fromHex("61 000000")),  // "a"
         u32s({1}),                           // second texture follows
         textureBytes(fromHex("62 000000")),  // "b"
         u32s({0}),                           // second effect: none
     })},
    {"UvTransformOnly", uvTransformOnly,
     cat({
         u32s({5}),  // overall type
         u32s({5}),  // UV transform
         u32s({0}),  // second effect: none
     })},
};

INSTANTIATE_TEST_SUITE_P(RwMaterialEffectsSection, MaterialEffectsBytes,
                         ::testing::ValuesIn(kEffectsCases),
                         CaseName());

TEST(RwUVAnimationSection, WritesAStructWithTheRecord) {
    RwUVAnimationSection animation;
    Bytes record(36);
    // Values 0 to 35 make every byte different, so a shifted or swapped one shows.
    for (size_t i = 0; i < record.size(); ++i) {
        record[i] = static_cast<uint8_t>(i);
        animation.record.bytes[i] = static_cast<uint8_t>(i);
    }
    EXPECT_BYTES(written(animation), cat({header(309, 48), header(1, 36), record}));
    EXPECT_EQ(animation.getSize(), 60);
}

}  // namespace

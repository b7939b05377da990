/*
 * Compares sections read back from bytes with the ones that were written, member by member, so
 * that a failure names the member. The material comparison calls the effect comparison, and both
 * call the texture one. Optional parts are checked for presence before they are dereferenced. A
 * failed ASSERT leaves only the function it stands in, so the caller carries on with its remaining
 * checks.
 */
#include "tests/rw/section_reading.h"

// Takes the length from getCount, so zero padding within the count is compared as well.
std::string bytesOf(const DataContainer<char>& text) {
    return std::string(text.getData(), text.getCount());
}

// Copies the raw memory, including any padding, into a byte vector that EXPECT_EQ can compare and
// print. The record must be at least `size` bytes long.
Bytes recordBytes(const void* record, size_t size) {
    const uint8_t* bytes = static_cast<const uint8_t*>(record);
    return Bytes(bytes, bytes + size);
}

void expectSameTexture(const RwTexture& original, const RwTexture& copy) {
    ASSERT_EQ(copy.isPresent(), original.isPresent());
    // Both are absent at this point, which counts as equal; going on would dereference an empty
    // holder.
    if (!original.isPresent()) {
        return;
    }
    EXPECT_EQ(copy->filterMode, original->filterMode);
    EXPECT_EQ(copy->addressing, original->addressing);
    EXPECT_EQ(copy->mipLevels, original->mipLevels);
    EXPECT_EQ(bytesOf(copy->name), bytesOf(original->name));
    // Only the copy is checked, since the original was built in memory and need not have been
    // loaded.
    EXPECT_TRUE(copy->loaded);
}

void expectSameEffect(const RwMaterialEffect& original, const RwMaterialEffect& copy) {
    EXPECT_EQ(copy.type, original.type);
    EXPECT_EQ(copy.coefficient, original.coefficient);
    EXPECT_EQ(copy.frameBufferAlpha, original.frameBufferAlpha);
    EXPECT_EQ(copy.sourceBlend, original.sourceBlend);
    EXPECT_EQ(copy.destinationBlend, original.destinationBlend);
    expectSameTexture(original.texture, copy.texture);
    // Compared whatever the effect's type is: a texture that appears or vanishes in reading fails
    // the presence check.
    expectSameTexture(original.secondTexture, copy.secondTexture);
}

void expectSameMaterial(RwMaterialSection& original, RwMaterialSection& copy) {
    EXPECT_EQ(recordBytes(&copy.colour, 4), recordBytes(&original.colour, 4));
    EXPECT_EQ(copy.ambient, original.ambient);
    EXPECT_EQ(copy.specular, original.specular);
    EXPECT_EQ(copy.diffuse, original.diffuse);
    expectSameTexture(original.texture, copy.texture);
    // Stops here when only one side has the effects, as the comparison below dereferences both.
    ASSERT_EQ(copy.materialEffects.isPresent(), original.materialEffects.isPresent());
    if (original.materialEffects.isPresent()) {
        expectSameEffect(original.materialEffects->firstEffect, copy.materialEffects->firstEffect);
        expectSameEffect(original.materialEffects->secondEffect,
                         copy.materialEffects->secondEffect);
    }
    ASSERT_EQ(copy.reflection.isPresent(), original.reflection.isPresent());
    if (original.reflection.isPresent()) {
        // The sizes 24, 28 and 36 are written out by hand here and below. If a record grows, its
        // number has to grow with it, or the new bytes go uncompared.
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

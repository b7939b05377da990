/*
 * Checks the containers, the strings built on them and the material splits at the level of bytes:
 * what a new element holds, what a stream receives, which counts and indices are refused. Values
 * are turned into Bytes by memoryOf and serialized and compared with expected bytes written out by
 * hand, so a changed layout or field order fails as surely as a changed value. Most tests then ask
 * for getCount and getData together, because an empty container must have both a count of 0 and a
 * null block. Failures are recognised by their message, which carries the index or count that was
 * asked for.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "core/data_container.h"
#include "core/element_types.h"
#include "core/material_split.h"
#include "core/strings.h"
#include "stream/buffer_stream.h"
#include "tests/support/test_support.h"

namespace {

// Copies the object's bytes as they lie in memory, so a comparison fixes the size of T as well as
// its values. Padding bytes would be compared too, so use it for types whose members fill them
// completely.
template <typename T>
Bytes memoryOf(const T& value) {
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&value);
    return Bytes(bytes, bytes + sizeof(T));
}

// Serialises into a stream of its own, so the result holds this one container's bytes and nothing
// written earlier.
template <typename T>
Bytes serialized(const T& container) {
    MemoryOutStream out;
    container.serialize(out);
    return out.bytes();
}

// A null source asks for a count of elements without giving their contents, and each then keeps
// what its constructor sets. Colours start as opaque white; the other element types start as
// zeros.
TEST(Containers, NewElementsGetTheirConstructionValues) {
    DataArray<ColorRGBA> colours(2, nullptr);
    DataArray<Vertex> vertices(2, nullptr);
    DataArray<FloatVector<2>> uvs(2, nullptr);
    DataArray<VertexBone<unsigned char>> bones(2, nullptr);
    DataContainer<VertexBone<float>> weights(2, nullptr);
    DataArray<NumericVector<unsigned int, 2>> pairs(2, nullptr);
    for (uint32_t i = 0; i < 2; ++i) {
        EXPECT_EQ(memoryOf(colours.at(i)), fromHex("ff ff ff ff"));
        EXPECT_EQ(memoryOf(vertices.at(i)), Bytes(12, 0));
        EXPECT_EQ(memoryOf(uvs.at(i)), Bytes(8, 0));
        EXPECT_EQ(memoryOf(bones.at(i)), Bytes(4, 0));
        EXPECT_EQ(memoryOf(weights.at(i)), Bytes(16, 0));
        EXPECT_EQ(memoryOf(pairs.at(i)), Bytes(8, 0));
    }
    // Twelve floats come first, the three unit axes and a zero position, then the parent as
    // 0xFFFFFFFF, which is -1 for no parent, then four more bytes: 48 + 4 + 4 = 56 bytes.
    NodeData node;
    EXPECT_EQ(memoryOf(node), cat({f32s({1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}), u32s({0xFFFFFFFFu}),
                                   fromHex("03 00 02 00")}));
}

TEST(Containers, EmptyContainersHaveNoBlock) {
    DataContainer<Vertex> empty;
    EXPECT_EQ(empty.getCount(), 0u);
    EXPECT_EQ(empty.getData(), nullptr);
    EXPECT_EQ(empty.getDataSize(), 0u);

    // Without a block there must be no write call at all, not one of length 0. The serialised form
    // still has its count, so a reader finds four zero bytes.
    MemoryOutStream out;
    empty.writeData(out);
    EXPECT_EQ(out.writeCalls(), 0u);
    EXPECT_EQ(serialized(empty), u32s({0}));

    RsMemoryInStream in(Bytes{});
    empty.readData(in);  // reads nothing, so an empty stream is enough
    // Sizing a filled container down to 0 must give its block up, so that it looks the same as one
    // that never had any.
    DataContainer<Vertex> sized(3, nullptr);
    sized.resize(0);
    EXPECT_EQ(sized.getData(), nullptr);
}

TEST(Containers, SerialisedFormIsTheCountThenTheMemoryImage) {
    Vertex source[2] = {{1, 2, 3}, {4, 5, 6}};
    DataContainer<Vertex> vertices(2, source);
    EXPECT_EQ(serialized(vertices), cat({u32s({2}), f32s({1, 2, 3, 4, 5, 6})}));
    // The size counts the header: 4 + 2 * 12 = 28.
    EXPECT_EQ(vertices.getSerializedSize(), 28u);

    MemoryOutStream dataOnly;
    vertices.writeData(dataOnly);
    EXPECT_EQ(dataOnly.bytes(), f32s({1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(dataOnly.writeCalls(), 1u) << "a block is written in one call";

    // Elements narrower than four bytes are not padded at the end: 4 + 5 * 2 = 14.
    DataContainer<unsigned short> five(5, nullptr);
    EXPECT_EQ(five.getSerializedSize(), 14u);
}

// The count in the stream replaces the 7 elements the container had. The further 0 behind the six
// floats shows that exactly 4 + 24 bytes were consumed, since it is read next as a count of its
// own.
TEST(Containers, DeserialiseSizesTheBlockFromTheCount) {
    RsMemoryInStream in(cat({u32s({2}), f32s({1, 2, 3, 4, 5, 6}), u32s({0})}));
    DataContainer<Vertex> vertices(7, nullptr);
    vertices.deserialize(in);
    ASSERT_EQ(vertices.getCount(), 2u);
    EXPECT_EQ(vertices.at(1).z, 6.0f);

    vertices.readCountHeader(in);  // a count of 0
    EXPECT_EQ(vertices.getCount(), 0u);
    EXPECT_EQ(vertices.getData(), nullptr);
}

// Skipping moves the stream past two vertices, 24 bytes, so the next number read is the 7.
// getCount drops to 0 because nothing is held, while storedCount keeps the 2 that the stream had.
// Code that loops over elements must go by getCount.
TEST(Containers, SkippedElementsAreCountedNotHeld) {
    RsMemoryInStream in(cat({f32s({1, 2, 3, 4, 5, 6}), u32s({7})}));
    DataArray<Vertex> vertices(3, nullptr);
    vertices.skipData(in, 2);
    EXPECT_EQ(vertices.getCount(), 0u);
    EXPECT_EQ(vertices.getData(), nullptr) << "an empty container has no block";
    EXPECT_EQ(vertices.storedCount(), 2u);
    EXPECT_EQ(in.readUInt32(), 7u) << "the stream is behind them";
    vertices.resize(1);
    EXPECT_EQ(vertices.storedCount(), 1u);
    vertices.resize(0);
    EXPECT_EQ(vertices.storedCount(), 0u) << "sizing forgets what was skipped";
}

TEST(Containers, AccessIsCheckedAgainstTheCount) {
    DataArray<Vertex> vertices(3, nullptr);
    // The first index refused is the count itself. The const overload and the fixed-size container
    // make the same check, and indices are unsigned, so 0xFFFFFFFF is reported as 4294967295 and
    // not as -1.
    EXPECT_THROWS_MESSAGE(vertices.at(3),
                          "Array index out of bounds: no index 3 in Array with 3 elements");
    const DataArray<Vertex>& constant = vertices;
    EXPECT_THROWS_MESSAGE(
        constant.at(0xFFFFFFFFu),
        "Array index out of bounds: no index 4294967295 in Array with 3 elements");
    StaticContainer<unsigned int, 2> pair;
    EXPECT_THROWS_MESSAGE(pair.at(2),
                          "Array index out of bounds: no index 2 in Array with 2 elements");
}

TEST(Containers, OversizedRequestsFailBeforeAnyElementIsTouched) {
    // 12-byte elements: the largest count that fits below 2^31 bytes, and one more.
    const uint32_t largest = 0x7FFFFFFFu / 12;
    DataArray<Vertex> vertices(2, nullptr);
    // 178956970 * 12 is 2147483640 and still fits; one element more makes 2147483652, past
    // 0x7FFFFFFF. The two old elements are gone after the failure, so a caller cannot go on with
    // them.
    EXPECT_THROWS_MESSAGE(vertices.resize(largest + 1),
                          "failed to alocate Array with 178956971 elements");
    EXPECT_EQ(vertices.getCount(), 0u);  // left empty and safe to destroy
    EXPECT_EQ(vertices.getData(), nullptr);

    ObjArray<RsString> texts;
    EXPECT_THROWS_MESSAGE(texts.allocate(0xFFFFFFFFu, nullptr),
                          "failed to alocate Array with 4294967295 elements");
    // A count that comes from a stream meets the same limit as one given by a caller. Even with
    // one-byte elements 4294967295 is too many, and the message appears although no element data
    // follows the count.
    RsMemoryInStream in(u32s({0xFFFFFFFFu}));
    DataContainer<char> bytes;
    EXPECT_THROWS_MESSAGE(bytes.readCountHeader(in),
                          "failed to alocate Array with 4294967295 elements");
}

// The original is changed and then deleted before the copies are read. Copies that shared its
// block would show the 99 or read freed memory.
TEST(Containers, CopiesAreIndependent) {
    unsigned short source[3] = {1, 2, 3};
    auto* original = new DataArray<unsigned short>(3, source);
    DataArray<unsigned short> copy(*original);
    DataArray<unsigned short> assigned;
    assigned = *original;
    original->at(0) = 99;
    delete original;
    EXPECT_EQ(copy.at(0), 1);
    EXPECT_EQ(assigned.at(2), 3);

    // For strings the elements themselves must be copied deeply: copying only their pointers would
    // let the change to words show through in copied.
    StringArray words("reading", "writing");
    StringArray copied(words);
    words.at(0) = "changed";
    EXPECT_STREQ(copied.at(0).text(), "reading");
}

// A copy and a block sized for overwriting leave out the construction values that every
// element would lose at once; what they hold is the source's, and their failures are those
// of any allocation.
TEST(Containers, BlocksOverwrittenWholeHoldOnlyWhatWasWritten) {
    const ColorRGBA source[2] = {{1, 2, 3, 4}, {5, 6, 7, 8}};
    DataArray<ColorRGBA> colours(2, source);
    DataArray<ColorRGBA> copied;
    copied = colours;
    DataArray<ColorRGBA> constructed(colours);
    // The loop runs over pointers, since listing the arrays themselves would make further copies
    // and test those instead.
    for (const DataArray<ColorRGBA>* array : {&colours, &copied, &constructed}) {
        EXPECT_EQ(memoryOf(array->at(0)), fromHex("01 02 03 04"));
        EXPECT_EQ(memoryOf(array->at(1)), fromHex("05 06 07 08"));
    }

    DataArray<Vertex> vertices(2, nullptr);
    // Only the count and the block are checked here. The elements have not been given their
    // construction values, so they must be written before anything reads them.
    vertices.resizeForOverwrite(3);
    EXPECT_EQ(vertices.getCount(), 3u);
    EXPECT_NE(vertices.getData(), nullptr);
    vertices.resizeForOverwrite(0);
    EXPECT_EQ(vertices.getData(), nullptr);
    EXPECT_THROWS_MESSAGE(vertices.resizeForOverwrite(0x7FFFFFFFu / 12 + 1),
                          "failed to alocate Array with 178956971 elements");
    EXPECT_EQ(vertices.getCount(), 0u);
    EXPECT_EQ(vertices.getData(), nullptr);
}

// An assignment that released its block before copying would copy from freed memory when both
// sides are the same object. The call to copyFrom is the same case by pointer: its source is the
// container's own block.
TEST(Containers, SelfAssignmentChangesNothing) {
    unsigned short source[2] = {7, 8};
    DataArray<unsigned short> numbers(2, source);
    DataArray<unsigned short>& alias = numbers;
    numbers = alias;
    EXPECT_EQ(numbers.at(1), 8);

    StringArray words("text", "binary");
    StringArray& sameWords = words;
    words = sameWords;
    words.copyFrom(words.getData());
    EXPECT_STREQ(words.at(0).text(), "text");
    EXPECT_STREQ(words.at(1).text(), "binary");
}

// Unlike std::vector, resize builds the elements anew even when the count stays the same, so red
// returns from 3 to 255 and the names become empty. Whoever needs the old contents has to copy
// them first.
TEST(Containers, ResizeDiscardsTheOldContents) {
    DataArray<ColorRGBA> colours(1, nullptr);
    colours.at(0).red = 3;
    colours.resize(1);
    EXPECT_EQ(colours.at(0).red, 255);

    StringArray names("a", "b");
    names.resize(2);
    EXPECT_TRUE(names.at(0).isEmpty());
}

// The parts are called through their common base, so containers of different element types can be
// written in one walk. Their data sizes add up to 0 + 12 + 3 * 8 = 36 bytes, without any counts.
TEST(Containers, PtrArrayWalksReportNullEntries) {
    DataContainer<char> empty;
    DataContainer<Vertex> one(1, nullptr);
    DataContainer<FloatVector<2>> three(3, nullptr);
    PtrArray<SerializableObject> parts({&empty, &one, &three});
    uint32_t total = 0;
    MemoryOutStream out;
    for (uint32_t i = 0; i < parts.getCount(); ++i) {
        total += parts.required(i).getDataSize();
        parts.required(i).writeData(out);
    }
    EXPECT_EQ(total, 36u);
    EXPECT_EQ(out.bytes(), Bytes(36, 0));
    EXPECT_EQ(out.writeCalls(), 2u) << "the empty part writes nothing";

    // Two failures are kept apart: an entry that exists but is null, and an index past the end.
    PtrArray<SerializableObject> withNull({&empty, nullptr});
    EXPECT_THROWS_MESSAGE(withNull.required(1), "null pointer exception");
    EXPECT_THROWS_MESSAGE(withNull.required(2),
                          "Array index out of bounds: no index 2 in Array with 2 elements");
    PtrArray<SerializableObject> none({});
    EXPECT_EQ(none.getCount(), 0u);
}

// A count asked for, and the count the string must hold afterwards.
struct FourCCCase {
    const char* name;
    uint32_t requested;
    uint32_t held;
};

class FourCCSize : public testing::TestWithParam<FourCCCase> {};

TEST_P(FourCCSize, RoundsUpToFourBytes) {
    FourCCString text;
    text.resize(GetParam().requested);
    EXPECT_EQ(text.getCount(), GetParam().held);
    // A block exists exactly when characters are held, so only the request for 0 leaves the
    // pointer null.
    EXPECT_EQ(text.getData() == nullptr, GetParam().held == 0);
}

INSTANTIATE_TEST_SUITE_P(Sizes, FourCCSize,
                         testing::Values(FourCCCase{"Five", 5, 8}, FourCCCase{"Eight", 8, 8},
                                         FourCCCase{"Zero", 0, 0}, FourCCCase{"One", 1, 4},
                                         FourCCCase{"Four", 4, 4}),
                         CaseName());

TEST(Strings, FourCCStringsReadTheirCountRoundedUpAndFailPastAnyArray) {
    FourCCString read;
    RsMemoryInStream in(u32s({6}));
    read.readCountHeader(in);
    EXPECT_EQ(read.getCount(), 8u);

    // Rounding 0xFFFFFFFE up to a multiple of four would wrap round to 0 in 32 bits and pass for
    // an empty string. The message names the count as requested, not a rounded one.
    FourCCString huge;
    EXPECT_THROWS_MESSAGE(huge.resize(0xFFFFFFFEu),
                          "failed to alocate Array with 4294967294 elements");
}

// The text is compared with memcmp and a length because no zero follows it. An empty and a null
// source both give a count of 0, and writeData puts out the characters without their count.
TEST(Strings, SizedStringsHoldTheCharactersWithoutAZero) {
    SizedString name("abc");
    ASSERT_EQ(name.getCount(), 3u);
    EXPECT_EQ(std::memcmp(name.getData(), "abc", 3), 0);
    EXPECT_EQ(SizedString("").getData(), nullptr);
    EXPECT_EQ(SerializableString(nullptr).getCount(), 0u);
    MemoryOutStream out;
    name.writeData(out);
    EXPECT_EQ(out.bytes(), textBytes("abc"));
}

// The size bounds the search, so a field filled to its last byte is not read beyond its end, and a
// null pointer is fine with a size of 0.
TEST(Strings, TextsInFieldsEndAtTheirFirstZeroOrWithTheField) {
    EXPECT_EQ(lengthUpToZero("ab\0cd", 5), 2u);
    EXPECT_EQ(lengthUpToZero("\0abc", 4), 0u);
    EXPECT_EQ(lengthUpToZero("abcd", 4), 4u) << "a full field has no terminator";
    EXPECT_EQ(lengthUpToZero("abc", 0), 0u);
    EXPECT_EQ(lengthUpToZero(nullptr, 0), 0u);
}

// Each split writes its index count, then its material, then the indices, so the material sits
// between a container's count and its data. That makes 8 + 3 * 2 = 14 bytes for the first split
// and 8 for the empty one, behind the 4 bytes of the list's own count.
TEST(MaterialSplits, SerialiseWithTheirMaterialIndex) {
    RsMaterialSplitList<unsigned short> list;
    list.resize(2);
    list.at(0).resize(3);
    list.at(0).materialIndex = 7;
    for (uint32_t i = 0; i < 3; ++i) {
        list.at(0).at(i) = static_cast<unsigned short>(10 + i);
    }
    list.at(1).materialIndex = 1;
    EXPECT_EQ(serialized(list),
              cat({u32s({2}),                                // split count
                   u32s({3, 7}), fromHex("0a00 0b00 0c00"),  // 3 indices, material 7
                   u32s({0, 1})}));                          // no indices, material 1
    EXPECT_EQ(list.getSerializedSize(), 4u + 14u + 8u);

    RsMemoryInStream in(serialized(list));
    RsMaterialSplitList<unsigned short> back;
    back.deserialize(in);
    ASSERT_EQ(back.getCount(), 2u);
    EXPECT_EQ(back.at(0).materialIndex, 7u);
    EXPECT_EQ(back.at(0).at(2), 12);
    EXPECT_EQ(back.at(1).getCount(), 0u);
}

}  // namespace

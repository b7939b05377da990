/*
 * Checks a fixed-size memory buffer that is both written and read through one shared position.
 * Each transfer must fit between that position and the capacity, or it throws and copies nothing.
 * Resizing or filling the buffer as a block puts the position back to 0. The zero-filled variant
 * used for inflating follows the same rules and is also tested for clearing old content.
 */
#include "stream/buffer_stream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "tests/support/test_support.h"

namespace {

TEST(BufferStreams, WritesAreBoundedByTheCapacity) {
    BufferStream buffer(16);
    buffer.seek(10);
    // From position 10 of 16 there is room for exactly 6 bytes, so this write ends at the capacity
    // and one of 7 must be refused.
    const char six[7] = "abcdef";
    buffer.write(six, 6);
    EXPECT_EQ(buffer.tell(), 16u);
    buffer.seek(10);
    EXPECT_THROWS_MESSAGE(
        buffer.write("abcdefg", 7),
        "going outside of buffer, unable to copy 7 bytes from 16 bytes position 10");
    EXPECT_EQ(buffer.tell(), 10u) << "a refused write does not move";
    buffer.seek(12);
    char out[8];
    EXPECT_THROWS_MESSAGE(
        buffer.read(out, 5),
        "going outside of buffer, unable to copy 5 bytes from 16 bytes position 12");
    std::vector<char> any(32);
    // 12 + 0xFFFFFFFF wraps to 11 in 32 bits and would seem to fit, so the bound has to be tested
    // against the remaining room instead of the sum.
    EXPECT_THROWS_MESSAGE(buffer.write(any.data(), 0xFFFFFFFFu),
                          "going outside of buffer, unable to copy 4294967295 bytes from 16 bytes "
                          "position 12");
}

TEST(BufferStreams, WrittenBytesReadBack) {
    BufferStream buffer(8);
    buffer.write("01234567", 8);
    EXPECT_EQ(buffer.tell(), buffer.size());
    buffer.seek(0);
    char out[8];
    buffer.read(out, 8);
    EXPECT_EQ(std::memcmp(out, "01234567", 8), 0);
    EXPECT_EQ(buffer.tell(), buffer.size());
    buffer.seek(2);
    // Bytes 2 to 5 are "2345", or 32 33 34 35 in hex, read as little-endian. The position is then
    // 6, which leaves room for 2.
    EXPECT_EQ(buffer.readUInt32(), 0x35343332u);
    EXPECT_EQ(buffer.room(), 2u);
}

TEST(BufferStreams, AnEmptyBufferRefusesEveryByte) {
    InflatorStream empty(0);
    EXPECT_EQ(empty.size(), 0u);
    EXPECT_EQ(empty.getData(), nullptr);
    char byte;
    EXPECT_THROWS_MESSAGE(
        empty.read(&byte, 1),
        "going outside of buffer, unable to copy 1 bytes from 0 bytes position 0");
    EXPECT_THROWS_MESSAGE(
        empty.write(&byte, 1),
        "going outside of buffer, unable to copy 1 bytes from 0 bytes position 0");
    // Zero bytes are accepted even though the buffer has no memory.
    empty.writeIfAny(&byte, 0);
}

TEST(BufferStreams, ResizeStartsOver) {
    BufferStream buffer(4);
    buffer.write("abcd", 4);
    buffer.resize(6);
    EXPECT_EQ(buffer.size(), 6u);
    EXPECT_EQ(buffer.tell(), 0u);
    buffer.resize(0);
    EXPECT_EQ(buffer.getData(), nullptr);
}

// The decoder's buffer comes from the system zeroed: what the data never writes reads as 0,
// also after the buffer has been used and sized again.
TEST(BufferStreams, AnInflatorBufferIsZeroWhereNothingWasWritten) {
    InflatorStream buffer(4096);
    EXPECT_EQ(std::count(buffer.getData(), buffer.getData() + 4096, 0), 4096);
    buffer.write("abcd", 4);
    // The shrunk buffer must not show the "abcd" written before.
    buffer.resize(8);
    EXPECT_EQ(buffer.tell(), 0u);
    EXPECT_EQ(std::count(buffer.getData(), buffer.getData() + 8, 0), 8);
    // The header is one u32 that becomes the new size, here 3.
    RsMemoryInStream count(u32s({3}));
    buffer.readCountHeader(count);
    EXPECT_EQ(buffer.size(), 3u);
    EXPECT_EQ(std::count(buffer.getData(), buffer.getData() + 3, 0), 3);
    EXPECT_THROWS_MESSAGE(InflatorStream tooLarge(0x80000000u),
                          "failed to alocate Array with 2147483648 elements");
}

TEST(BufferStreams, ReadDataFillsTheWholeBlock) {
    RsMemoryInStream source(textBytes("wxyz!"));
    BufferStream buffer(4);
    // Moves off the start to show that `readData` ignores the position: it takes 4 of the 5 source
    // bytes, the buffer's full size, and rewinds.
    buffer.skip(3);
    buffer.readData(source);
    EXPECT_EQ(buffer.tell(), 0u);
    EXPECT_EQ(source.tell(), 4u);
    EXPECT_EQ(buffer.readUInt32(), 0x7A797877u);
}

TEST(BufferStreams, UncheckedSeeksPastTheEndAreCaughtByTheCheckedHelpers) {
    BufferStream buffer(4);
    EXPECT_THROWS_MESSAGE(buffer.seekChecked(5),
                          "offset out of stream: no offset 5 in stream of size 4");
    buffer.seek(9);
    char byte;
    EXPECT_THROWS_MESSAGE(
        buffer.read(&byte, 1),
        "going outside of buffer, unable to copy 1 bytes from 4 bytes position 9");
    // Room must stop at 0; 4 - 9 in unsigned arithmetic would give 4294967291.
    EXPECT_EQ(buffer.room(), 0u);
}

}  // namespace

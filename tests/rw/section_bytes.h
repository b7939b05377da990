// Byte builders for the expected bytes of sections, and a comparison that shows them as hex.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "tests/support/test_support.h"

// A section header as written: {id, content size, 0x1803FFFF}, or another stamp.
Bytes header(uint32_t id, uint32_t contentSize, uint32_t stamp = 0x1803FFFF);
// A whole section: its header, then `content`.
Bytes sized(uint32_t id, const Bytes& content);

// Uint16 values, little-endian.
Bytes u16s(std::initializer_list<uint16_t> values);

// The bytes of a texture section as built from a name whose string section holds `nameBytes`
// (the name's characters and their zero padding): the modes as stored (filter mode,
// addressing, mip levels; 6, 0x11, 1 unless given) and the empty mask name.
Bytes textureBytes(const Bytes& nameBytes, const Bytes& modes = fromHex("06 11 0100"));

// Everything `content` writes.
template <typename Content>
Bytes written(Content& content) {
    MemoryOutStream out;
    content.write(out);
    return out.bytes();
}

// Compares as hex text, so that a failure shows the word where the bytes part.
#define EXPECT_BYTES(actual, expected) EXPECT_EQ(toHex(actual), toHex(expected))

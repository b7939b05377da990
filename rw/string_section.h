// RwStringSection: a zero-terminated text, padded to a multiple of 4 (section id 2). Textures
// use it for their names.
//
//   {2, m}  n characters, then zeros up to m = n + 1 rounded up to a multiple of 4, so at
//           least one zero follows the text; an empty text is four zero bytes (m = 4)
//
// An empty text is never written without bytes: readers read a name with one read of the
// section's size into a buffer they do not clear, so a 0-byte name comes back as whatever
// that buffer held. Every other writer, and the mask name of every texture, writes four zeros.
//
// The bytes live in the FourCCString base; the size is their count and is not cached. A
// section read from a stream keeps the bytes it was read with, 0 of them included.
#pragma once

#include <cstdint>

#include "core/strings.h"
#include "rw/section.h"

class RwStringSection final : public RwSection<kRwStringId>, public FourCCString {
  public:
    // The empty text.
    RwStringSection() { assign(nullptr); }
    // A null text is the empty text.
    explicit RwStringSection(const char* text) { assign(text); }
    // The characters before the first zero among `length` (a text stored with or without
    // its terminator gives the same section).
    RwStringSection(const char* characters, uint32_t length) { assign(characters, length); }

    // Replace the base's assign, which would leave the text unpadded.
    void assign(const char* text);
    void assign(const char* characters, uint32_t length);
    // `count` rounded up to a multiple of 4 bytes, all zero: a string section never writes
    // bytes that nobody set.
    void resize(uint32_t newCount) override;

    // No block is larger than 2^31 - 1 bytes, so the count always fits.
    int32_t getContentSize() override { return static_cast<int32_t>(getDataSize()); }
    void writeContent(RsOutStream& out) override { writeData(out); }
};

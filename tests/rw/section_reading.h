// Reading sections back from bytes, for the reader tests.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/container.h"
#include "core/data_container.h"
#include "rw/material_section.h"
#include "rw/optional_section.h"
#include "rw/section_in_stream.h"
#include "rw/texture_section.h"
#include "tests/rw/section_bytes.h"

// Reads `bytes`, which hold exactly one section, into `section` the way its owner would:
// readHeader, then readContent. The whole input must be consumed.
template <typename Section>
void readSection(Section& section, const Bytes& bytes, bool fullMaterialEffects = true) {
    RsMemoryInStream source(bytes);
    RwSectionInStream in(source, fullMaterialEffects);
    section.readHeader(in);
    section.readContent(in);
    EXPECT_EQ(in.tell(), bytes.size()) << "the section was not read to its end";
}

// Offers the plug-in sections in `bytes` to `holders` as an extension's content would be.
inline void readPlugins(const PtrArray<RwOptional>& holders, const Bytes& bytes,
                        bool fullMaterialEffects = true) {
    RsMemoryInStream source(bytes);
    RwSectionInStream in(source, fullMaterialEffects);
    in.readExtensions(holders);
    EXPECT_EQ(in.tell(), bytes.size()) << "the plug-ins were not read to their end";
}

// Writes `original`, reads the bytes back into `copy` and writes the copy again: both writes
// must give the same bytes. Returns them.
template <typename Section>
Bytes expectRoundTrip(Section& original, Section& copy, bool fullMaterialEffects = true) {
    const Bytes bytes = written(original);
    readSection(copy, bytes, fullMaterialEffects);
    EXPECT_TRUE(copy.loaded);
    EXPECT_BYTES(written(copy), bytes);
    EXPECT_EQ(copy.getSize(), static_cast<int32_t>(bytes.size()));
    return bytes;
}

// The same for an optional plug-in holder, read back through readExtensions.
template <typename Holder>
Bytes expectPluginRoundTrip(Holder& original, Holder& copy, bool fullMaterialEffects = true) {
    const Bytes bytes = written(original);
    readPlugins({&copy}, bytes, fullMaterialEffects);
    EXPECT_TRUE(copy.isPresent());
    EXPECT_BYTES(written(copy), bytes);
    EXPECT_EQ(copy.getSize(), static_cast<int32_t>(bytes.size()));
    return bytes;
}

// The characters of a text held as bytes.
std::string bytesOf(const DataContainer<char>& text);
// The `size` bytes of a plain record.
Bytes recordBytes(const void* record, size_t size);

// Member-by-member comparisons of a section read back with the one that was written.
void expectSameTexture(const RwTexture& original, const RwTexture& copy);
void expectSameEffect(const RwMaterialEffect& original, const RwMaterialEffect& copy);
void expectSameMaterial(RwMaterialSection& original, RwMaterialSection& copy);

// Texts that are part of a file, and arrays of owned texts.
//
//   SizedString         a node name; the frame name section's content
//   SerializableString  a material's texture name
//   FourCCString        a string section's content, zero-padded to a multiple of 4
//   StringArray         owned RsString elements (word tables, breakable entry names)
//
// The first three are byte arrays whose length is their element count: they carry no
// terminating zero of their own.
#pragma once

#include <cstdint>

#include "core/data_container.h"
#include "core/rs_string.h"

// The number of characters before the first zero byte among the `size` at `characters`, or
// `size` when none of them is zero: the length of a text in a fixed field, which holds a
// terminator only when the text is shorter than the field.
uint32_t lengthUpToZero(const char* characters, uint32_t size);

class SizedString : public DataContainer<char> {
  public:
    SizedString() = default;
    // The text's characters without its zero; a null or empty text gives no array.
    explicit SizedString(const char* text) { assign(text); }
    SizedString(const char* characters, uint32_t length)
        : DataContainer<char>(length, characters) {}

    void assign(const char* text);
};

class SerializableString : public DataContainer<char> {
  public:
    SerializableString() = default;
    explicit SerializableString(const char* text) { assign(text); }
    SerializableString(const char* characters, uint32_t length)
        : DataContainer<char>(length, characters) {}

    void assign(const char* text);
};

class FourCCString : public SerializableString {
  public:
    FourCCString() = default;

    // The count rounded up to the next multiple of 4. The added bytes are left as
    // allocated: writers fill the whole array.
    void resize(uint32_t newCount) override;
    void readCountHeader(RsInStream& in) override;

    // The count rounded up to a multiple of 4; fails like an allocation when that does not
    // fit in 32 bits.
    static uint32_t roundedCount(uint32_t count);
};

class StringArray : public ObjContainer<RsString> {
  public:
    StringArray() = default;
    StringArray(const char* first, const char* second);

    // Discards the texts and provides `newCount` empty ones.
    void resize(uint32_t newCount) { allocate(newCount, nullptr); }
};

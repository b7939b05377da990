// Fixed file records held as their bytes, with little-endian field decoding.
//
// Model file records put fields at any byte (the material record's colour starts at byte
// 5), so no record is read into a struct with typed members: the bytes are copied as they
// are and each field is assembled from them. Nothing depends on struct padding or on
// unaligned loads, and arrays of records are still read with one block copy.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

namespace le {

inline uint16_t u16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

inline int16_t i16(const uint8_t* p) {
    return static_cast<int16_t>(u16(p));
}

inline uint32_t u32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

inline float f32(const uint8_t* p) {
    uint32_t word = u32(p);
    float value;
    std::memcpy(&value, &word, sizeof value);
    return value;
}

}  // namespace le

// The N bytes of one record as stored. Record types derive from it and name their fields.
template <uint32_t N>
struct ByteRecord {
    static constexpr uint32_t kSize = N;

    uint8_t bytes[N];

    uint16_t u16(uint32_t offset) const { return le::u16(bytes + offset); }
    int16_t i16(uint32_t offset) const { return le::i16(bytes + offset); }
    uint32_t u32(uint32_t offset) const { return le::u32(bytes + offset); }
    float f32(uint32_t offset) const { return le::f32(bytes + offset); }
};

// Records are block-copied in arrays, so they must be exactly their bytes.
template <typename Record>
constexpr bool isByteRecord =
    std::is_trivially_copyable_v<Record>&& std::is_standard_layout_v<Record> &&
    sizeof(Record) == Record::kSize && alignof(Record) == 1;

// The 12-byte header that opens every section of a RenderWare binary stream, and the size
// arithmetic that all section classes share.
//
//   offset  size  field
//        0     4  section id
//        4     4  content size: the bytes after this header that belong to the section,
//                 nested headers included
//        8     4  library stamp: the RenderWare version the section is written for
//                 (rw/rw_version.h), 0x1803FFFF for 3.6.0.3
//
// A file is exactly one top-level section: no file header, no padding, no trailer. A section's
// total size is its content size plus 12.
#pragma once

#include <cstdint>

#include "core/messages.h"
#include "core/rs_stream.h"
#include "rw/rw_version.h"
#include "rw/section_ids.h"

struct RwSectionHeader {
    uint32_t id;
    uint32_t size;
    uint32_t version;
};
static_assert(sizeof(RwSectionHeader) == 12);

inline constexpr int32_t kRwHeaderSize = static_cast<int32_t>(sizeof(RwSectionHeader));

// The header of a section of `contentSize` bytes written for `version`.
constexpr RwSectionHeader rwHeader(uint32_t id, int32_t contentSize, RwVersion version) {
    return RwSectionHeader{id, static_cast<uint32_t>(contentSize), version.stamp()};
}

// Writes {id, contentSize, the version's stamp} as one block.
inline void writeSectionHeader(RsOutStream& out, uint32_t id, int32_t contentSize,
                               RwVersion version) {
    const RwSectionHeader header = rwHeader(id, contentSize, version);
    out.write(&header, sizeof header);
}

// Whether a section of `size` bytes holds layout A of two that differ by release, A taking
// `sizeIfSo` bytes and the other `sizeIfNot`: as its stamp says (`stampSays`: the stamp names
// A), unless the section is exactly the size of the other layout and not of the stamped one,
// as writers that stamp one release and lay out another make it (dffinfo --check calls that
// an error).
constexpr bool holdsLayout(bool stampSays, uint64_t sizeIfSo, uint64_t sizeIfNot, uint64_t size) {
    const uint64_t stamped = stampSays ? sizeIfSo : sizeIfNot;
    const uint64_t other = stampSays ? sizeIfNot : sizeIfSo;
    return size == other && size != stamped ? !stampSays : stampSays;
}

// Sizes are signed 32-bit: -1 marks a size cache that is not filled yet, and no stream
// position beyond 2^31 - 1 is ever needed. A content that would pass that bound cannot be
// written correctly, so sizing it fails, before the first byte of the tree goes out, with the
// write message naming the bytes that did not fit (at most 2^32 - 1 shown).
inline constexpr int64_t kRwMaxSize = INT32_MAX;

// Fails with "not a RenderWare stream: the first section is of type 0x%X" when the first
// header of `file` names no section of RenderWare (rw/section_ids.h), as a file of another
// kind does; a compressed model file of the game gets the facts that say so
// (InputDamage::kModelContainer). A file too short for a header passes: its reader says what
// it lacks. Leaves the file at its start.
void requireRenderWareStream(RsInStream& file);

// Fails with the write message for a content of `bytes` bytes.
[[noreturn]] void throwSectionTooLarge(int64_t bytes);

// The sum of some byte counts, checked against the signed 32-bit bound. Every part is either
// a size (at most 2^31 - 1) or a count times a small record size, so the 64-bit sum of a
// handful of parts cannot overflow before it is checked.
template <typename... Parts>
int32_t sumSizes(Parts... parts) {
    const int64_t total = (int64_t{0} + ... + static_cast<int64_t>(parts));
    if (total > kRwMaxSize) {
        throwSectionTooLarge(total);
    }
    return static_cast<int32_t>(total);
}

// The 12-byte header that opens every section of a RenderWare binary stream, and the size
// arithmetic that all section classes share.
//
//   offset  size  field
//        0     4  section id
//        4     4  content size: the bytes after this header that belong to the section,
//                 nested headers included
//        8     4  library stamp, always 0x1803FFFF when written
//
// A file is exactly one top-level section: no file header, no padding, no trailer. A section's
// total size is its content size plus 12.
#pragma once

#include <cstdint>

#include "core/messages.h"
#include "core/rs_stream.h"
#include "rw/section_ids.h"

// RenderWare 3.6.0.3, build 0xFFFF, in the packed library-id form. Readers pick the layout of
// version-dependent records from it, so every header we write carries the same stamp.
inline constexpr uint32_t kRwLibraryStamp = 0x1803FFFF;

// The library version a stamp stands for as RenderWare numbers it (3.6.0.3 is 0x36003). A
// stamp whose high half is 0 is the old unpacked form, the version shifted right by 8 (0x310
// is 3.1.0.0); any other is the packed library id: bits 8 and up of the version less 3.0 at
// bit 22, the version's low six bits at bit 16, the build in the low half.
constexpr uint32_t libraryVersion(uint32_t stamp) {
    if ((stamp & 0xFFFF0000u) == 0) {
        return stamp << 8;
    }
    return (((stamp >> 14) & 0x3FF00) + 0x30000) | ((stamp >> 16) & 0x3F);
}

struct RwSectionHeader {
    uint32_t id;
    uint32_t size;
    uint32_t version;
};
static_assert(sizeof(RwSectionHeader) == 12);

inline constexpr int32_t kRwHeaderSize = static_cast<int32_t>(sizeof(RwSectionHeader));

// Writes {id, contentSize, 0x1803FFFF} as one block.
inline void writeSectionHeader(RsOutStream& out, uint32_t id, int32_t contentSize) {
    const RwSectionHeader header{id, static_cast<uint32_t>(contentSize), kRwLibraryStamp};
    out.write(&header, sizeof header);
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

/*
 * Raises the write failure for oversized section content.
 */
#include "rw/section_header.h"

void throwSectionTooLarge(int64_t bytes) {
    // Unclamped, 2^32 would narrow to 0.
    const int64_t shown = bytes > int64_t{UINT32_MAX} ? int64_t{UINT32_MAX} : bytes;
    throwMessage(msg::kWriteFailed, static_cast<unsigned>(shown));
}

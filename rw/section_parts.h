// Sizing and writing a section's content from a fixed list of member arrays: the arrays'
// data follow each other with no counts between them (the counts the format needs are in the
// section's own fields), each array in one stream call.
#pragma once

#include <cstdint>

#include "core/container.h"
#include "core/serializable.h"
#include "rw/section_header.h"

// `total` plus the data sizes of the parts, checked like every section size.
inline int32_t addDataSizes(int32_t total, const PtrArray<SerializableObject>& parts) {
    for (uint32_t i = 0; i < parts.getCount(); ++i) {
        total = sumSizes(total, parts.required(i).getDataSize());
    }
    return total;
}

inline void writeDataOf(const PtrArray<SerializableObject>& parts, RsOutStream& out) {
    for (uint32_t i = 0; i < parts.getCount(); ++i) {
        parts.required(i).writeData(out);
    }
}

// Sizing, writing and reading a section's content from a fixed list of member arrays: the
// arrays' data follow each other with no counts between them (the counts the format needs are
// in the section's own fields), each array in one stream call.
#pragma once

#include <cstdint>

#include "core/container.h"
#include "core/data_container.h"
#include "core/serializable.h"
#include "rw/section_header.h"
#include "rw/section_in_stream.h"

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

// Sizes `part` to `count` elements taken from the file and reads them. Counts whose data
// cannot be in the rest of the stream fail before anything is allocated.
template <typename T>
void readPart(RwSectionInStream& in, DataContainer<T>& part, uint32_t count) {
    in.checkAvailable(count, sizeof(T));
    part.resize(count);
    part.readData(in);
}

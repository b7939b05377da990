// Sizing, writing and reading a section's content from a fixed list of member arrays: the
// arrays' data follow each other with no counts between them (the counts the format needs are
// in the section's own fields), each array in one stream call. And reading a fixed record
// whose first word says what it is.
#pragma once

#include <cstdint>
#include <type_traits>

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

// Reads the rest of a record whose leading uint32 (a tag or a type) has been read into it
// already: readers look at that word before they read on, so that a record of another kind
// fails as such, however much of it the stream holds.
template <typename Record>
void readBehindFirstWord(RwSectionInStream& in, Record& record) {
    static_assert(std::is_trivially_copyable_v<Record> && sizeof(Record) > sizeof(uint32_t),
                  "a plain record with more than its first word");
    in.read(reinterpret_cast<char*>(&record) + sizeof(uint32_t), sizeof(Record) - sizeof(uint32_t));
}

// Sizes `part` to `count` elements taken from the file and reads them. Counts whose data
// cannot be in the rest of the stream fail before anything is allocated; past that check
// the read fills every element, so none is constructed first.
template <typename T>
void readPart(RwSectionInStream& in, DataContainer<T>& part, uint32_t count) {
    in.checkAvailable(count, sizeof(T));
    part.resizeForOverwrite(count);
    part.readData(in);
}

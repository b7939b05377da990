#include "rw/clump_section.h"

void RwClumpSection::writeStruct(RsOutStream& out) {
    const uint32_t record[3] = {atomics.getCount(), lights.getCount(), 0};
    static_assert(sizeof record == kStructSize);
    out.write(record, sizeof record);
}

#include "rw/clump_section.h"

void RwClumpSection::writeStruct(RsOutStream& out) {
    const StructRecord record{atomics.getCount(), lights.getCount(), 0};
    out.write(&record, static_cast<uint32_t>(getStructSize()));
}

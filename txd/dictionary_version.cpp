#include "txd/dictionary_version.h"

#include "rw/section_header.h"

void writeTxdHeader(RsOutStream& out, uint32_t id, uint64_t contentSize, RwVersion version) {
    if (contentSize > uint64_t{kRwMaxSize}) {
        throwSectionTooLarge(static_cast<int64_t>(contentSize));
    }
    writeSectionHeader(out, id, static_cast<int32_t>(contentSize), version);
}

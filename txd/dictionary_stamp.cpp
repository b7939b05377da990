#include "txd/dictionary_stamp.h"

void writeTxdHeader(RsOutStream& out, uint32_t id, uint64_t contentSize, uint32_t stamp) {
    if (contentSize > uint64_t{kRwMaxSize}) {
        throwSectionTooLarge(static_cast<int64_t>(contentSize));
    }
    const RwSectionHeader header{id, static_cast<uint32_t>(contentSize), stamp};
    out.write(&header, sizeof header);
}

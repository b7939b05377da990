#include "tests/rw/section_bytes.h"

Bytes header(uint32_t id, uint32_t contentSize, uint32_t stamp) {
    return u32s({id, contentSize, stamp});
}

Bytes sized(uint32_t id, const Bytes& content) {
    return cat({header(id, static_cast<uint32_t>(content.size())), content});
}

Bytes u16s(std::initializer_list<uint16_t> values) {
    Bytes bytes;
    for (uint16_t value : values) {
        // Low byte first, whatever the host's byte order: 0x0103 becomes 03 01.
        bytes.push_back(static_cast<uint8_t>(value));
        bytes.push_back(static_cast<uint8_t>(value >> 8));
    }
    return bytes;
}

Bytes textureBytes(const Bytes& nameBytes, const Bytes& modes) {
    return sized(6, cat({
                        sized(1, modes),      // filter mode, addressing, mip levels
                        sized(2, nameBytes),  // name
                        sized(2, u32s({0})),  // mask name
                        sized(3, {}),         // no plug-ins
                    }));
}

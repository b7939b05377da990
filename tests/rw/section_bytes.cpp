#include "tests/rw/section_bytes.h"

Bytes header(uint32_t id, uint32_t contentSize) {
    return u32s({id, contentSize, 0x1803FFFF});
}

Bytes sized(uint32_t id, const Bytes& content) {
    return cat({header(id, static_cast<uint32_t>(content.size())), content});
}

Bytes u16s(std::initializer_list<uint16_t> values) {
    Bytes bytes;
    for (uint16_t value : values) {
        bytes.push_back(static_cast<uint8_t>(value));
        bytes.push_back(static_cast<uint8_t>(value >> 8));
    }
    return bytes;
}

Bytes textureBytes(const Bytes& nameBytes) {
    const uint32_t m = static_cast<uint32_t>(nameBytes.size());
    return cat({
        header(6, 56 + m), header(1, 4),
        fromHex("06 11 0100"),    // filter mode, addressing, mip levels
        header(2, m), nameBytes,  // name
        header(2, 4), u32s({0}),  // mask name
        header(3, 0),             // no plug-ins
    });
}

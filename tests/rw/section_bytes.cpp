#include "tests/rw/section_bytes.h"

Bytes header(uint32_t id, uint32_t contentSize) {
    return u32s({id, contentSize, 0x1803FFFF});
}

Bytes u16s(std::initializer_list<uint16_t> values) {
    Bytes bytes;
    for (uint16_t value : values) {
        bytes.push_back(static_cast<uint8_t>(value));
        bytes.push_back(static_cast<uint8_t>(value >> 8));
    }
    return bytes;
}

#include "stream/buffer_stream.h"

BufferStream::BufferStream(uint32_t capacity) {
    allocate(capacity, nullptr);
}

void BufferStream::resize(uint32_t newCount) {
    allocate(newCount, nullptr);
    cursor = 0;
}

void BufferStream::readData(RsInStream& in) {
    if (count != 0 && data != nullptr) {
        in.read(data, count);
    }
    cursor = 0;
}

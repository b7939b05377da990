/*
 * Allocates, fills and releases the blocks behind the in-memory streams. Replacing or filling a
 * block moves the position back to the start.
 */
#include "stream/buffer_stream.h"

#include <cstdlib>

#include "core/allocation.h"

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

InflatorStream::InflatorStream(uint32_t capacity) {
    resize(capacity);
}

InflatorStream::~InflatorStream() {
    // Leaves the data pointer null, so the base class finds no calloc block to release in its own
    // way.
    releaseBlock();
}

void InflatorStream::resize(uint32_t newCount) {
    releaseBlock();
    seek(0);
    if (newCount == 0) {
        return;
    }
    // A count above the limit skips calloc and fails just like an allocation that was refused.
    void* block = newCount <= kMaxArrayBytes ? std::calloc(newCount, 1) : nullptr;
    if (block == nullptr) {
        throwMessage(msg::kArrayAllocationFailed, static_cast<unsigned>(newCount));
    }
    data = static_cast<char*>(block);
    count = newCount;
}

void InflatorStream::readCountHeader(RsInStream& in) {
    // Done before the count is read, so a failing read leaves an empty stream.
    releaseBlock();
    resize(in.readUInt32());
}

void InflatorStream::releaseBlock() noexcept {
    std::free(data);
    data = nullptr;
    count = 0;
}

// An in-memory block that is an input and an output stream at once, with one shared
// position. The deflate decoder fills one (an InflatorStream) with the uncompressed model
// file, which the model reader then reads exactly as it would read the file.
//
// The capacity is the block's element count: fixed when the block is allocated, never
// changed by reading or writing. New bytes are left as allocated; only what has been
// written is defined.
#pragma once

#include <cstdint>
#include <cstring>

#include "core/data_container.h"
#include "core/rs_stream.h"

class BufferStream : public DataContainer<char>, public RsInStream, public RsOutStream {
  public:
    BufferStream() = default;
    explicit BufferStream(uint32_t capacity);
    BufferStream(const BufferStream&) = delete;
    BufferStream& operator=(const BufferStream&) = delete;
    ~BufferStream() override = default;

    // Frees the block, allocates one of `count` bytes and moves back to the start.
    void resize(uint32_t count) override;
    // Fills the whole block from `in` (nothing for an empty block) and moves to the start.
    void readData(RsInStream& in) override;

    // seek and skip do not check their bounds; readers use seekChecked and skipChecked.
    void seek(uint32_t offset) override { cursor = offset; }
    void skip(uint32_t bytes) override { cursor += bytes; }
    uint32_t size() const override { return count; }
    void read(void* buffer, uint32_t bytes) override {
        checkRoom(bytes);
        if (bytes != 0) {
            std::memcpy(buffer, data + cursor, bytes);
        }
        cursor += bytes;
    }
    void write(const void* source, uint32_t bytes) override {
        checkRoom(bytes);
        if (bytes != 0) {
            std::memcpy(data + cursor, source, bytes);
        }
        cursor += bytes;
    }
    uint32_t tell() const override { return cursor; }

    // Bytes between the position and the capacity (0 when the position is past it).
    uint32_t room() const { return cursor < count ? count - cursor : 0; }

  private:
    // Fails with "going outside of buffer, unable to copy %u bytes from %u bytes position %u"
    // when `bytes` more would pass the capacity; nothing moves then.
    void checkRoom(uint32_t bytes) const {
        if (static_cast<uint64_t>(bytes) + cursor > count) {
            throwPastTheEnd(count, static_cast<uint64_t>(bytes) + cursor, msg::kOutsideBuffer,
                            static_cast<unsigned>(bytes), static_cast<unsigned>(count),
                            static_cast<unsigned>(tell()));
        }
    }

    // The position as an offset: a position sought past the block stays representable
    // without pointing outside it.
    uint32_t cursor = 0;
};

// The buffer that the deflate decoder fills, of the declared uncompressed size.
//
// Its block comes from the system already zeroed (calloc) rather than being zero-filled:
// the part of a declared size that the data never writes costs address space but no
// memory, and reads as zeros. So the block is the system's, released with free(), and
// every operation that replaces it is overridden here.
class InflatorStream : public BufferStream {
  public:
    // "failed to alocate Array with %u elements" when the block cannot be had.
    explicit InflatorStream(uint32_t capacity);
    ~InflatorStream() override;

    void resize(uint32_t count) override;
    void readCountHeader(RsInStream& in) override;

  private:
    // Would free the block with delete[].
    using BufferStream::allocate;

    void releaseBlock() noexcept;
};

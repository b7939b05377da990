// The two byte-stream interfaces that all input and output goes through, with the checked
// helpers that every reader uses for positions taken from files.
//
// Positions, sizes and counts are unsigned 32-bit: files of 4 GiB or more are outside the
// design. Streams are never destroyed through these interfaces.
#pragma once

#include <cstdint>

#include "core/messages.h"
#include "core/rs_failure.h"

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
              "records are read and written as their memory image, which is little-endian");

class RsInStream {
  public:
    // Moves to the absolute position given.
    virtual void seek(uint32_t offset) = 0;
    // Moves forward from the current position.
    virtual void skip(uint32_t count) = 0;
    virtual uint32_t size() const = 0;
    // Copies exactly `count` bytes and advances; anything less is a failure.
    virtual void read(void* buffer, uint32_t count) = 0;
    virtual uint32_t tell() const = 0;

    // A 4-byte value in the stored (little-endian) order.
    virtual uint32_t readUInt32() {
        uint32_t value;
        read(&value, sizeof value);
        return value;
    }

    // Reads four bytes and compares them with the expected value.
    virtual void checkSignature(uint32_t expected, const char* formatName) {
        uint32_t found = readUInt32();
        if (found != expected) {
            throwMessage(msg::kNotValidFormat, formatName);
        }
    }

    // Seeks to a position taken from a file: the end itself is allowed, beyond it is not. A
    // failure here and in skipChecked() carries past-the-end facts (core/rs_failure.h).
    // Seeking to the current position does not touch the stream.
    void seekChecked(uint32_t offset) {
        uint32_t total = size();
        if (total < offset) {
            throwPastTheEnd(total, offset, msg::kOffsetOutOfStream, offset, total);
        }
        if (offset != tell()) {
            seek(offset);
        }
    }

    // Skips a count taken from a file; exactly the remaining bytes may be skipped.
    void skipChecked(uint32_t count) {
        uint32_t position = tell();
        uint32_t total = size();
        // A position already past the end (a stream sought there unchecked) has no room.
        if (position > total || total - position < count) {
            throwPastTheEnd(total, uint64_t{position} + count, msg::kCannotSkip, count, position);
        }
        if (count != 0) {
            skip(count);
        }
    }

  protected:
    RsInStream() = default;
    RsInStream(const RsInStream&) = default;
    RsInStream& operator=(const RsInStream&) = default;
    // Virtual, so that a stream held through any class between this one and its own is
    // destroyed whole.
    virtual ~RsInStream() = default;
};

class RsOutStream {
  public:
    // Writes exactly `count` bytes; anything less is a failure.
    virtual void write(const void* data, uint32_t count) = 0;

    // For possibly empty arrays: file streams treat a transfer of 0 bytes as a failure.
    virtual void writeIfAny(const void* data, uint32_t count) {
        if (count != 0 && data != nullptr) {
            write(data, count);
        }
    }

    // Writes `count` bytes of memory, which may be more than one write's 32-bit count holds,
    // as writes of at most 1 GiB.
    void writeLarge(const void* data, uint64_t count) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        while (count > 0) {
            const uint32_t chunk =
                count < (uint64_t{1} << 30) ? static_cast<uint32_t>(count) : uint32_t{1} << 30;
            write(bytes, chunk);
            bytes += chunk;
            count -= chunk;
        }
    }

    // Convenience for the fixed little-endian words of headers and records.
    void writeUInt32(uint32_t value) { write(&value, sizeof value); }

  protected:
    RsOutStream() = default;
    RsOutStream(const RsOutStream&) = default;
    RsOutStream& operator=(const RsOutStream&) = default;
    virtual ~RsOutStream() = default;
};

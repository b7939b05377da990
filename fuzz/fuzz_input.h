// A fuzz input as the in-memory stream that the tools read a loaded file from.
#pragma once

#include <cstddef>
#include <cstdint>

#include "stream/buffer_stream.h"

// Fills `buffer` with the input and moves it to the start; false, with nothing done, for an
// input larger than a stream can hold (4 GiB).
inline bool loadInput(const uint8_t* data, size_t size, BufferStream& buffer) {
    if (size > UINT32_MAX) {
        return false;
    }
    buffer.resize(static_cast<uint32_t>(size));
    buffer.writeIfAny(data, static_cast<uint32_t>(size));
    buffer.seek(0);
    return true;
}

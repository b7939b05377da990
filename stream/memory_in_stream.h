// An input stream over bytes held in memory, with the checks of a file stream: reading past
// the end fails as a file that ends does, so that whatever reads it cannot tell the two
// apart. Inputs that have no size until they are read whole (pipes, standard input) are
// read this way, and the tests read the bytes they build.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "core/rs_stream.h"

class RsMemoryInStream : public RsInStream {
  public:
    RsMemoryInStream() = default;
    explicit RsMemoryInStream(std::vector<unsigned char> bytes) : content(std::move(bytes)) {}

    // seek and skip do not check their bounds; readers use seekChecked and skipChecked.
    void seek(uint32_t offset) override { position = offset; }
    void skip(uint32_t count) override { position += count; }
    uint32_t size() const override { return static_cast<uint32_t>(content.size()); }
    // "failed reading %u Byte from file" when fewer than `count` bytes are left, or for a
    // read of nothing, as the file stream says; nothing moves then.
    void read(void* buffer, uint32_t count) override;
    uint32_t tell() const override { return position; }

  private:
    std::vector<unsigned char> content;
    uint32_t position = 0;
};

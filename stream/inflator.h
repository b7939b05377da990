// The deflate decoder (RFC 1951) of compressed model files.
//
// Small and table-light: canonical Huffman codes are decoded bit by bit from per-length
// code counts and a symbol table sorted by code, without lookup tables. The whole stream
// is decoded in one call into a buffer of the declared size that never grows; decoding
// ends after the final block or when the buffer is full, whichever comes first.
#pragma once

#include <cstdint>

#include "stream/buffer_stream.h"

class Inflator {
  public:
    // Takes ownership of `input`, an array of `size` bytes allocated with new[] (null when
    // the input is empty): the compressed data behind the two zlib header bytes.
    Inflator(unsigned char* input, uint32_t size);
    Inflator(const Inflator&) = delete;
    Inflator& operator=(const Inflator&) = delete;
    virtual ~Inflator();

    // Runs the block loop into `out`; throws an RsString on malformed input.
    void inflate(InflatorStream& out);

  private:
    unsigned char* inputBuffer;
    [[maybe_unused]] const unsigned char* inputCursor;
    [[maybe_unused]] const unsigned char* inputEnd;
};

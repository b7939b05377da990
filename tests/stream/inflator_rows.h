// The rows of the decoder's known-answer tests: raw deflate data (the bytes behind the zlib
// header), the declared size, and the whole buffer afterwards or the message. InflatorRows
// decodes each; its suites of rows are instantiated where they are written.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <ostream>

#include "stream/inflator.h"
#include "tests/support/test_support.h"

// Inflates raw deflate data into a fresh buffer of `size` bytes and returns all of it. The
// rows that test decoding end in placeholder trailers: only the checksum rows check them.
Bytes inflateRaw(const Bytes& deflate, uint32_t size, Checksum checksum = Checksum::kIgnore);

struct Row {
    const char* name;
    Bytes input;
    uint32_t size;
    Bytes output;         // the whole buffer, zero-filled behind the decoded data
    const char* message;  // null when decoding succeeds
};

Row decodes(const char* name, Bytes input, uint32_t size, Bytes output);
Row fails(const char* name, Bytes input, uint32_t size, const char* message);
void PrintTo(const Row& row, std::ostream* out);

// Inflates the row's input with the given checksum rule and expects its output or its
// message.
void expectDecodeOrFail(const Row& row, Checksum checksum);

class InflatorRows : public testing::TestWithParam<Row> {};

/*
 * Turns table rows into decoder runs: a row with a null message must decode to its exact output
 * buffer, and one with a message must throw.
 */
#include "tests/stream/inflator_rows.h"

#include <algorithm>
#include <memory>
#include <utility>

Bytes inflateRaw(const Bytes& deflate, uint32_t size, Checksum checksum) {
    std::unique_ptr<unsigned char[]> input;
    // Empty input leaves the pointer null, paired with size 0.
    if (!deflate.empty()) {
        input.reset(new unsigned char[deflate.size()]);
        std::copy(deflate.begin(), deflate.end(), input.get());
    }
    Inflator inflator(std::move(input), static_cast<uint32_t>(deflate.size()));
    InflatorStream out(size);
    inflator.inflate(out, checksum);
    const unsigned char* data = reinterpret_cast<const unsigned char*>(out.getData());
    // Takes all `size` bytes, however few were decoded: "a" with size 2 gives 61 00.
    return Bytes(data, data + size);
}

Row decodes(const char* name, Bytes input, uint32_t size, Bytes output) {
    return {name, std::move(input), size, std::move(output), nullptr};
}

Row fails(const char* name, Bytes input, uint32_t size, const char* message) {
    // An empty message is still non-null, so such a row expects a throw.
    return {name, std::move(input), size, {}, message};
}

void expectDecodeOrFail(const Row& row, Checksum checksum) {
    if (row.message == nullptr) {
        EXPECT_EQ(toHex(inflateRaw(row.input, row.size, checksum)), toHex(row.output));
    } else {
        EXPECT_THROWS_MESSAGE(inflateRaw(row.input, row.size, checksum), row.message);
    }
}

void PrintTo(const Row& row, std::ostream* out) {
    *out << row.name;
}

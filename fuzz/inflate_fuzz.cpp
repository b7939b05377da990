// Fuzzes the deflate decoder, checked against zlib's inflate.
//
// Input: a little-endian uint32 from which the output size is taken (modulo kMaxOutput + 1,
// so that no input makes the target touch more than a few hundred KB), then raw deflate
// data, as a model file holds it behind its zlib header.
//
// Besides running clean under the sanitizers, the decoder must agree with zlib wherever
// their rules meet: zlib decodes the same bits to the same bytes, and where zlib reaches
// the end of the stream, or fills more than our buffer, with input to spare (so that the
// last byte's upper bits are never needed), ours must decode it too: all of it, or up to
// the declared size, or fail with the empty message where a match or stored block crosses
// that size.
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/rs_string.h"
#include "stream/inflator.h"

namespace {

constexpr uint32_t kMaxOutput = 1u << 18;

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "inflate fuzz: %s\n", what);
    std::abort();
}

struct ZlibResult {
    bool ended;       // reached the end of the final block
    size_t produced;  // bytes of output, at most the room given
    size_t used;      // input bytes holding the bits it consumed
    std::vector<uint8_t> output;
};

ZlibResult zlibInflate(const uint8_t* data, size_t size, size_t room) {
    ZlibResult result{false, 0, 0, std::vector<uint8_t>(room)};
    z_stream stream{};
    if (inflateInit2(&stream, -15) != Z_OK) {
        fail("inflateInit2");
    }
    stream.next_in = const_cast<Bytef*>(data);
    stream.avail_in = static_cast<uInt>(size);
    stream.next_out = result.output.data();
    stream.avail_out = static_cast<uInt>(room);
    result.ended = inflate(&stream, Z_FINISH) == Z_STREAM_END;
    result.produced = stream.total_out;
    result.used = size - stream.avail_in;
    inflateEnd(&stream);
    return result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) {
        return 0;
    }
    uint32_t word = static_cast<uint32_t>(data[0]) | static_cast<uint32_t>(data[1]) << 8 |
                    static_cast<uint32_t>(data[2]) << 16 | static_cast<uint32_t>(data[3]) << 24;
    const uint32_t declared = word % (kMaxOutput + 1);
    const uint8_t* deflate = data + 4;
    const uint32_t deflateSize = static_cast<uint32_t>(size - 4);

    std::unique_ptr<unsigned char[]> input;
    if (deflateSize != 0) {
        input.reset(new unsigned char[deflateSize]);
        std::memcpy(input.get(), deflate, deflateSize);
    }
    InflatorStream out(declared);
    bool decodedAll = false;
    std::string message;
    {
        Inflator inflator(std::move(input), deflateSize);
        try {
            inflator.inflate(out);
            decodedAll = true;
        } catch (const RsString& thrown) {
            message = thrown.text();
        }
    }
    const uint8_t* ours = reinterpret_cast<const uint8_t*>(out.getData());
    const uint32_t decoded = out.tell();
    if (decodedAll) {
        if (decoded > declared) {
            fail("decoded past the declared size");
        }
        for (uint32_t i = decoded; i < declared; ++i) {
            if (ours[i] != 0) {
                fail("the buffer behind the decoded data is not zero");
            }
        }
    }

    ZlibResult zlib = zlibInflate(deflate, deflateSize, static_cast<size_t>(declared) + 1);
    if (decodedAll) {
        size_t common = std::min<size_t>(zlib.produced, decoded);
        if (common != 0 && std::memcmp(ours, zlib.output.data(), common) != 0) {
            fail("zlib decodes other bytes");
        }
        if (decoded < declared && !(zlib.ended && zlib.produced == decoded)) {
            fail("our final block ended where zlib's did not");
        }
    }
    if (deflateSize <= zlib.used) {
        return 0;  // the last byte's upper bits may be needed: our decoder may stop short
    }
    if (zlib.ended && zlib.produced <= declared) {
        if (!decodedAll || decoded != zlib.produced) {
            fail("zlib decodes a stream that we do not");
        }
    } else if (zlib.produced > declared) {
        if (decodedAll) {
            if (decoded != declared) {
                fail("stopped short of a declared size that zlib passes");
            }
        } else if (!message.empty() && !(message == "invalide uncompressed block" && !zlib.ended)) {
            fail(("failed short of a declared size that zlib passes: " + message).c_str());
        }
    }
    return 0;
}

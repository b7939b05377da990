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
//
// Then the trailer: decoded again with the check, the stream must decode the same or fail
// with the checksum message. Where zlib ends the final block with four bytes behind it, the
// check must be made, whatever the declared size: the stream fails exactly when zlib's
// Adler-32 of everything up to the end of the final block differs from those four bytes,
// and the message gives both. Where zlib finds the stream damaged with input to spare, the
// stream fails with the checksum message too, whose second value is then the last four
// bytes of the input. Where zlib does not end the stream, it may fail so as well, or decode.
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/messages.h"
#include "core/rs_string.h"
#include "fuzz/fuzz_support.h"
#include "stream/buffer_stream.h"
#include "stream/inflator.h"

namespace {

constexpr uint32_t kMaxOutput = 1u << 18;

[[noreturn]] void fail(const char* what) {
    failFinding("inflate", what);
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

// The whole stream as zlib decodes it, without keeping it: whether the final block ends,
// where its data starts, the Adler-32 of everything before its end, and the input bytes
// behind it.
struct ZlibWhole {
    bool ended;
    bool damaged;  // zlib found the data wrong before it ended
    bool tooLong;  // more than this target decodes to look at its trailer
    uLong adler;
    size_t finalStart;  // bytes decoded before the final block; SIZE_MAX when never reached
    size_t produced;
    size_t used;
};

ZlibWhole zlibWhole(const uint8_t* data, size_t size) {
    constexpr size_t limit = size_t{64} << 20;
    ZlibWhole whole{false, false, false, adler32(0, nullptr, 0), SIZE_MAX, 0, 0};
    z_stream stream{};
    if (inflateInit2(&stream, -15) != Z_OK) {
        fail("inflateInit2");
    }
    std::vector<uint8_t> piece(1 << 16);
    stream.next_in = const_cast<Bytef*>(data);
    stream.avail_in = static_cast<uInt>(size);
    int status = Z_OK;
    while (status == Z_OK && whole.produced < limit) {
        const uInt inputBefore = stream.avail_in;
        stream.next_out = piece.data();
        stream.avail_out = static_cast<uInt>(piece.size());
        // Z_BLOCK returns behind every block header, where data_type tells the final one.
        status = inflate(&stream, Z_BLOCK);
        const size_t got = piece.size() - stream.avail_out;
        whole.adler = adler32(whole.adler, piece.data(), static_cast<uInt>(got));
        whole.produced += got;
        if ((stream.data_type & 64) != 0 && whole.finalStart == SIZE_MAX) {
            whole.finalStart = whole.produced;
        }
        if (got == 0 && stream.avail_in == inputBefore && status == Z_OK) {
            break;  // the input ended inside the stream
        }
    }
    whole.ended = status == Z_STREAM_END;
    whole.damaged = status == Z_DATA_ERROR;
    whole.tooLong = status == Z_OK && whole.produced >= limit;
    whole.used = size - stream.avail_in;
    inflateEnd(&stream);
    return whole;
}

// The checksum failure of a stream whose Adler-32 is `checksum` and whose trailer holds
// `expected`, as the decoder words it.
std::string checksumFailure(uLong checksum, uint32_t expected) {
    const MessageFormat& message = msg::kChecksumMismatch;
    return RsString::format(message.text, message.initialSize, static_cast<unsigned>(checksum),
                            static_cast<unsigned>(expected))
        .text();
}

// Decodes `deflate` into a new buffer of `declared` bytes.
struct Ours {
    bool decoded = false;
    std::string message;
    std::unique_ptr<InflatorStream> out;
};

Ours ourInflate(const uint8_t* deflate, uint32_t deflateSize, uint32_t declared,
                Checksum checksum) {
    std::unique_ptr<unsigned char[]> input;
    if (deflateSize != 0) {
        input.reset(new unsigned char[deflateSize]);
        std::memcpy(input.get(), deflate, deflateSize);
    }
    Ours ours;
    ours.out = std::make_unique<InflatorStream>(declared);
    Inflator inflator(std::move(input), deflateSize);
    try {
        inflator.inflate(*ours.out, checksum);
        ours.decoded = true;
    } catch (const RsString& thrown) {
        ours.message = thrown.text();
    }
    return ours;
}

// The four bytes at `at`, most significant first.
uint32_t bigEndian(const uint8_t* at) {
    return static_cast<uint32_t>(at[0]) << 24 | static_cast<uint32_t>(at[1]) << 16 |
           static_cast<uint32_t>(at[2]) << 8 | at[3];
}

// Bytes of input that zlib may have left when it stops where our decoder found the input
// ended: a stored block header takes one byte more with us, and the last byte gives us its
// lowest bit only.
constexpr size_t kEndSlack = 8;

void checkTrailer(const uint8_t* deflate, uint32_t deflateSize, uint32_t declared,
                  const Ours& unchecked) {
    const Ours checked = ourInflate(deflate, deflateSize, declared, Checksum::kVerify);
    if (!unchecked.decoded) {
        if (checked.decoded || checked.message != unchecked.message) {
            fail("the check changed how the stream fails");
        }
        return;
    }
    const ZlibWhole whole = zlibWhole(deflate, deflateSize);
    if (whole.tooLong) {
        return;
    }
    const bool trailerFollows = whole.ended && deflateSize - whole.used >= 4;
    const uint32_t trailer = trailerFollows ? bigEndian(deflate + whole.used) : 0;
    const bool damageWithInputToSpare = whole.damaged && deflateSize - whole.used > kEndSlack;
    if (checked.decoded) {
        if (checked.out->tell() != unchecked.out->tell() ||
            (declared != 0 &&
             std::memcmp(checked.out->getData(), unchecked.out->getData(), declared) != 0)) {
            fail("the check changed the decoded bytes");
        }
        if (trailerFollows && whole.adler != trailer) {
            fail("a wrong trailer was not noticed");
        }
        if (damageWithInputToSpare) {
            fail("damage behind the declared size was not noticed");
        }
        return;
    }
    // The failures the check may add: the checksum message with zlib's Adler-32 and the four
    // bytes behind the final block, where the two differ, or, for damage, with the last four
    // bytes of the input.
    bool matches = false;
    if (trailerFollows) {
        matches = whole.adler != trailer && checked.message == checksumFailure(whole.adler, trailer);
    } else if (!whole.ended) {
        // Damage to zlib, or input that ends for zlib where ours refuses sooner: an empty
        // code-length code, which zlib reads as lengths of 0 until the input ends.
        const std::string& message = checked.message;
        const std::string begin = "compressed data is damaged: checksum ";
        char end[32];
        std::snprintf(end, sizeof end, ", expected %08X",
                      deflateSize >= 4 ? bigEndian(deflate + deflateSize - 4) : 0);
        const size_t endLength = std::strlen(end);
        matches = message.size() == begin.size() + 8 + endLength &&
                  message.compare(0, begin.size(), begin) == 0 &&
                  message.compare(message.size() - endLength, endLength, end) == 0;
    }
    if (!matches) {
        fail(("the check's failure does not match zlib's reading of the stream: " + checked.message)
                 .c_str());
    }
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

    const Ours unchecked = ourInflate(deflate, deflateSize, declared, Checksum::kIgnore);
    checkTrailer(deflate, deflateSize, declared, unchecked);
    const bool decodedAll = unchecked.decoded;
    const std::string& message = unchecked.message;
    const uint8_t* ours = reinterpret_cast<const uint8_t*>(unchecked.out->getData());
    const uint32_t decoded = unchecked.out->tell();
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

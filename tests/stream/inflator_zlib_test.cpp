// The decoder against zlib: whatever zlib's deflate writes, at every level and with every
// strategy, must inflate to exactly the bytes that were compressed.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "fixtures/inflator_payloads.h"
#include "stream/inflator.h"
#include "stream/inflator_internal.h"
#include "tests/stream/inflator_rows.h"
#include "tests/support/test_support.h"

namespace {

namespace data = fixture::payload;

// A zlib stream of `input` (header, deflate data, Adler-32 trailer). With `flushEvery`, a
// sync flush after each such many bytes puts byte-aligned empty stored blocks in between.
Bytes zlibCompress(const Bytes& input, int level, int strategy, size_t flushEvery = 0) {
    z_stream stream{};
    if (deflateInit2(&stream, level, Z_DEFLATED, 15, 8, strategy) != Z_OK) {
        throw std::runtime_error("deflateInit2 failed");
    }
    // A flushed piece costs at most its block header, its end and an empty stored block.
    Bytes output(deflateBound(&stream, static_cast<uLong>(input.size())) +
                 (flushEvery ? 16 * (input.size() / flushEvery + 1) : 0));
    stream.next_out = output.data();
    stream.avail_out = static_cast<uInt>(output.size());
    size_t done = 0;
    int result;
    do {
        size_t piece = flushEvery ? std::min(flushEvery, input.size() - done) : input.size();
        stream.next_in = const_cast<Bytef*>(input.data() + done);
        stream.avail_in = static_cast<uInt>(piece);
        done += piece;
        result = deflate(&stream, done == input.size() ? Z_FINISH : Z_SYNC_FLUSH);
        if (stream.avail_in != 0) {
            throw std::runtime_error("deflate output too small");
        }
    } while (result == Z_OK);
    if (result != Z_STREAM_END) {
        throw std::runtime_error("deflate failed");
    }
    output.resize(stream.total_out);
    deflateEnd(&stream);
    return output;
}

// What zlib itself makes of a zlib stream, for a size it must decode to.
Bytes zlibUncompress(const Bytes& compressed, size_t size) {
    Bytes output(size + 1);
    uLongf length = static_cast<uLongf>(output.size());
    if (uncompress(output.data(), &length, compressed.data(),
                   static_cast<uLong>(compressed.size())) != Z_OK) {
        throw std::runtime_error("uncompress failed");
    }
    output.resize(length);
    return output;
}

// Our decoder over the deflate data of a zlib stream (behind its two header bytes), into
// a buffer of `size` bytes, its trailer checked; returns the whole buffer.
Bytes ourInflate(const Bytes& compressed, uint32_t size) {
    return inflateRaw(Bytes(compressed.begin() + 2, compressed.end()), size, Checksum::kVerify);
}

struct Shape {
    const char* name;
    std::function<Bytes()> make;
};

const Shape kShapes[] = {
    {"Empty", [] { return Bytes(); }},
    {"OneByte", [] { return Bytes{0x5A}; }},
    {"Random", [] { return data::random(70000); }},
    {"Text", [] { return data::text(150000); }},
    {"Runs", [] { return data::runs(120000); }},
    {"ModelLike", [] { return data::modelLike(200000); }},
};

struct Setting {
    const char* name;
    int level;
    int strategy;
};

const Setting kSettings[] = {
    {"Level0", 0, Z_DEFAULT_STRATEGY},
    {"Level1", 1, Z_DEFAULT_STRATEGY},
    {"Level2", 2, Z_DEFAULT_STRATEGY},
    {"Level3", 3, Z_DEFAULT_STRATEGY},
    {"Level4", 4, Z_DEFAULT_STRATEGY},
    {"Level5", 5, Z_DEFAULT_STRATEGY},
    {"Level6", 6, Z_DEFAULT_STRATEGY},
    {"Level7", 7, Z_DEFAULT_STRATEGY},
    {"Level8", 8, Z_DEFAULT_STRATEGY},
    {"Level9", 9, Z_DEFAULT_STRATEGY},
    {"Fixed1", 1, Z_FIXED},
    {"Fixed9", 9, Z_FIXED},
    {"HuffmanOnly", 6, Z_HUFFMAN_ONLY},
    {"Rle", 6, Z_RLE},
    {"Filtered1", 1, Z_FILTERED},
    {"Filtered9", 9, Z_FILTERED},
};

const Bytes& shapeData(size_t index) {
    static std::vector<Bytes> made(std::size(kShapes));
    static std::vector<bool> done(std::size(kShapes));
    if (!done[index]) {
        made[index] = kShapes[index].make();
        done[index] = true;
    }
    return made[index];
}

class InflatorAgainstZlib : public testing::TestWithParam<std::tuple<size_t, size_t>> {};

TEST_P(InflatorAgainstZlib, InflatesToZlibsBytes) {
    const Bytes& input = shapeData(std::get<0>(GetParam()));
    const Setting& setting = kSettings[std::get<1>(GetParam())];
    Bytes compressed = zlibCompress(input, setting.level, setting.strategy);
    ASSERT_EQ(zlibUncompress(compressed, input.size()), input);
    Bytes ours = ourInflate(compressed, static_cast<uint32_t>(input.size()));
    ASSERT_EQ(ours.size(), input.size());
    EXPECT_TRUE(ours == input) << "first difference at byte "
                               << std::mismatch(ours.begin(), ours.end(), input.begin()).first -
                                      ours.begin();
}

INSTANTIATE_TEST_SUITE_P(ShapesAndSettings, InflatorAgainstZlib,
                         testing::Combine(testing::Range<size_t>(0, std::size(kShapes)),
                                          testing::Range<size_t>(0, std::size(kSettings))),
                         [](const testing::TestParamInfo<std::tuple<size_t, size_t>>& row) {
                             return std::string(kShapes[std::get<0>(row.param)].name) +
                                    kSettings[std::get<1>(row.param)].name;
                         });

// The checksum against zlib's adler32 on a stretch of `length` bytes from `offset` into a
// buffer, continued from `start`: the vector loop takes sixteen bytes at a time from any
// address and reduces its sums every 5552 bytes, so the rows cross both.
struct Adler32Row {
    std::string name;
    size_t offset;
    size_t length;
    bool largest;  // all bytes 0xFF, which make the sums largest; otherwise random bytes
    uint32_t start;
};

void PrintTo(const Adler32Row& row, std::ostream* out) {
    *out << row.name;
}

std::vector<Adler32Row> adler32Rows() {
    // The lengths around a reduction and past several, of the largest and of random bytes.
    std::vector<Adler32Row> rows;
    for (bool largest : {true, false}) {
        const std::string kind = largest ? "Largest" : "Random";
        for (size_t length : {0, 1, 15, 16, 17, 5551, 5552, 5553, 65537, 200000}) {
            rows.push_back({kind + "Length" + std::to_string(length), 0, length, largest, 1});
        }
    }
    rows.push_back({"ContinuedFromLargeSums", 5, 70000, true, 0xFFF0FFF0});
    // Lengths and addresses of every kind, from a fixed seed so that a failing row stays.
    uint32_t seed = 0x2545F491;
    auto next = [&seed] {
        seed ^= seed << 13;
        seed ^= seed >> 17;
        seed ^= seed << 5;
        return seed;
    };
    for (int i = 0; i < 24; ++i) {  // random addresses
        const size_t offset = next() % 16;
        const size_t length = i < 12 ? next() % 100 : next() % 40000;
        rows.push_back({"Shuffled" + std::to_string(i) + "Offset" + std::to_string(offset) +
                            "Length" + std::to_string(length),
                        offset, length, (next() & 1) != 0, next() % 65521 << 16 | next() % 65521});
    }
    return rows;
}

class Adler32AgainstZlib : public testing::TestWithParam<Adler32Row> {};

TEST_P(Adler32AgainstZlib, IsZlibsSum) {
    const Adler32Row& row = GetParam();
    const size_t size = row.offset + row.length;
    const Bytes bytes = row.largest ? Bytes(size, 0xFF) : data::random(size);
    // A buffer of exactly the stretch's end, so that a read past it shows in the sanitizers.
    std::unique_ptr<unsigned char[]> buffer(new unsigned char[std::max<size_t>(size, 1)]);
    std::copy(bytes.begin(), bytes.end(), buffer.get());
    const unsigned char* stretch = buffer.get() + row.offset;
    EXPECT_EQ(inflator_internal::adler32(row.start, stretch, row.length),
              ::adler32(row.start, stretch, static_cast<uInt>(row.length)));
    // Taken in two pieces, as the decoder does behind a full buffer.
    const size_t half = row.length / 3;
    EXPECT_EQ(inflator_internal::adler32(inflator_internal::adler32(row.start, stretch, half),
                                         stretch + half, row.length - half),
              ::adler32(row.start, stretch, static_cast<uInt>(row.length)));
}

INSTANTIATE_TEST_SUITE_P(LengthsAndAddresses, Adler32AgainstZlib, testing::ValuesIn(adler32Rows()),
                         [](const testing::TestParamInfo<Adler32Row>& row) {
                             return row.param.name;
                         });

TEST(InflatorAgainstZlibLarge, AFewMegabytesOfModelData) {
    Bytes input = data::modelLike(3 << 20, 11);
    for (int level : {1, 9}) {
        Bytes compressed = zlibCompress(input, level, Z_DEFAULT_STRATEGY);
        EXPECT_TRUE(ourInflate(compressed, static_cast<uint32_t>(input.size())) == input)
            << "level " << level;
    }
}

TEST(InflatorAgainstZlibLarge, SyncFlushesLeaveEmptyStoredBlocksBetween) {
    Bytes input = data::modelLike(300000, 13);
    for (size_t every : {1u, 777u, 65536u}) {
        Bytes piece(input.begin(), input.begin() + (every == 1 ? 3000 : input.size()));
        Bytes compressed = zlibCompress(piece, 6, Z_DEFAULT_STRATEGY, every);
        EXPECT_TRUE(ourInflate(compressed, static_cast<uint32_t>(piece.size())) == piece)
            << "flush every " << every;
    }
}

// A zlib stream whose data ends with a sync flush, behind which an empty final stored block
// and the trailer follow: the declared size is reached before the final block.
Bytes syncFlushedThenEmptyFinalBlock(const Bytes& input) {
    z_stream stream{};
    if (deflateInit(&stream, 6) != Z_OK) {
        throw std::runtime_error("deflateInit failed");
    }
    Bytes output(deflateBound(&stream, static_cast<uLong>(input.size())) + 16);
    stream.next_in = const_cast<Bytef*>(input.data());
    stream.avail_in = static_cast<uInt>(input.size());
    stream.next_out = output.data();
    stream.avail_out = static_cast<uInt>(output.size());
    if (deflate(&stream, Z_SYNC_FLUSH) != Z_OK || stream.avail_in != 0) {
        throw std::runtime_error("deflate failed");
    }
    output.resize(stream.total_out);
    deflateEnd(&stream);
    const uint32_t adler = ::adler32(1, input.data(), static_cast<uInt>(input.size()));
    return cat({output, fromHex("01 0000 ffff"),
                Bytes{static_cast<uint8_t>(adler >> 24), static_cast<uint8_t>(adler >> 16),
                      static_cast<uint8_t>(adler >> 8), static_cast<uint8_t>(adler)}});
}

// Every byte of such a stream flipped: the file decodes to its own bytes, or fails, but for
// the few flips in the last bytes of the data that send the decoder through the flush and
// the trailer to the end of the input, which is what a file cut short does too.
TEST(InflatorAgainstZlibLarge, FlipsBehindASyncFlushAreNoticed) {
    const Bytes input = data::modelLike(3000, 29);
    const Bytes compressed = syncFlushedThenEmptyFinalBlock(input);
    ASSERT_TRUE(ourInflate(compressed, static_cast<uint32_t>(input.size())) == input);
    unsigned flips = 0;
    unsigned failed = 0;
    unsigned otherBytes = 0;
    for (size_t at = 2; at < compressed.size(); ++at) {
        for (uint8_t flip : {uint8_t{0xFF}, uint8_t{0x01}}) {
            Bytes damaged = compressed;
            damaged[at] ^= flip;
            ++flips;
            try {
                otherBytes += ourInflate(damaged, static_cast<uint32_t>(input.size())) != input;
            } catch (const RsString&) {
                ++failed;
            }
        }
    }
    EXPECT_LE(otherBytes * 100, flips) << otherBytes << " of " << flips << " flips";
    EXPECT_GE(failed * 10, flips * 9) << failed << " of " << flips << " flips";
}

// Whether zlib's own inflate decodes raw deflate data to `expected`, ending exactly with
// its final block.
bool zlibDecodesExactly(const Bytes& deflate, const Bytes& expected) {
    z_stream stream{};
    EXPECT_EQ(inflateInit2(&stream, -15), Z_OK);
    Bytes output(expected.size() + 1);
    stream.next_in = const_cast<Bytef*>(deflate.data());
    stream.avail_in = static_cast<uInt>(deflate.size());
    stream.next_out = output.data();
    stream.avail_out = static_cast<uInt>(output.size());
    bool ended = inflate(&stream, Z_FINISH) == Z_STREAM_END && stream.avail_in == 0;
    output.resize(stream.total_out);
    inflateEnd(&stream);
    return ended && output == expected;
}

// Without the trailer, the final end-of-block code must fit in the lowest bit of the last
// byte; streams of many lengths put it in every bit position, across the change from
// fetching eight bytes at a time to fetching the last bytes one by one.
TEST(InflatorAgainstZlibLarge, WithoutTheTrailerOnlyTheLowestBitOfTheLastByteIsRead) {
    unsigned decoded = 0;
    for (size_t size = 1000; size < 1064; ++size) {
        Bytes input = data::text(size, static_cast<uint32_t>(size));
        Bytes compressed = zlibCompress(input, 6, Z_DEFAULT_STRATEGY);
        compressed.resize(compressed.size() - 4);  // the Adler-32 trailer
        Bytes deflate(compressed.begin() + 2, compressed.end());
        ASSERT_TRUE(zlibDecodesExactly(deflate, input));
        // zlib does not need the seven upper bits of the last byte when it decodes the
        // same with them flipped: a flipped bit of a code would decode to another symbol.
        deflate.back() ^= 0xFE;
        bool fits = zlibDecodesExactly(deflate, input);
        // One byte more than the data: the final end-of-block code has to be read.
        uint32_t declared = static_cast<uint32_t>(size + 1);
        if (fits) {
            ++decoded;
            EXPECT_TRUE(ourInflate(compressed, declared) == cat({input, Bytes{0}})) << size;
        } else {
            EXPECT_THROWS_MESSAGE(ourInflate(compressed, declared), "input overflow") << size;
            // Stopping at the data's own size never needs the end-of-block code.
            EXPECT_TRUE(ourInflate(compressed, static_cast<uint32_t>(size)) == input) << size;
        }
    }
    EXPECT_GT(decoded, 0u);
}

// Any declared size gives either exactly that much of the data (the size was reached by a
// literal or a whole match) or, when a match or stored block crosses it, the empty message;
// a larger size gives the data followed by zeros.
TEST(InflatorAgainstZlibLarge, AnyDeclaredSizeGivesAPrefixOrTheEmptyMessage) {
    Bytes input = data::modelLike(50000, 17);
    data::Noise noise(23);
    for (const Setting& setting : {kSettings[0], kSettings[6], kSettings[13]}) {
        Bytes compressed = zlibCompress(input, setting.level, setting.strategy);
        unsigned prefixes = 0;
        unsigned crossings = 0;
        for (int i = 0; i < 60; ++i) {
            uint32_t size = noise.below(static_cast<uint32_t>(input.size()));
            try {
                Bytes ours = ourInflate(compressed, size);
                ASSERT_TRUE(std::equal(ours.begin(), ours.end(), input.begin()))
                    << setting.name << " size " << size;
                ++prefixes;
            } catch (const RsString& message) {
                ASSERT_STREQ(message.text(), "") << setting.name << " size " << size;
                ++crossings;
            }
        }
        if (setting.strategy == Z_RLE) {
            EXPECT_GT(prefixes, 0u) << "literals end many sizes with run-length matches";
        }
        if (setting.level != 6) {
            continue;
        }
        EXPECT_GT(crossings, 0u) << "matches cross most sizes at level 6";
        Bytes larger = ourInflate(compressed, static_cast<uint32_t>(input.size() + 1000));
        EXPECT_TRUE(std::equal(input.begin(), input.end(), larger.begin()));
        EXPECT_EQ(std::count(larger.begin() + input.size(), larger.end(), 0), 1000);
    }
}

}  // namespace

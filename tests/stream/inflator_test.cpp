#include "stream/inflator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "stream/inflator_internal.h"
#include "tests/support/test_support.h"

namespace {

using namespace inflator_internal;

// Inflates raw deflate data into a fresh buffer of `size` bytes and returns all of it. The
// rows that test decoding end in placeholder trailers: only the checksum rows check them.
Bytes inflateRaw(const Bytes& deflate, uint32_t size, Checksum checksum = Checksum::ignore) {
    std::unique_ptr<unsigned char[]> input;
    if (!deflate.empty()) {
        input.reset(new unsigned char[deflate.size()]);
        std::copy(deflate.begin(), deflate.end(), input.get());
    }
    Inflator inflator(std::move(input), static_cast<uint32_t>(deflate.size()));
    InflatorStream out(size);
    inflator.inflate(out, checksum);
    const unsigned char* data = reinterpret_cast<const unsigned char*>(out.getData());
    return Bytes(data, data + size);
}

Bytes repeated(uint8_t byte, size_t count) {
    return Bytes(count, byte);
}

// A deflate bit stream (RFC 1951, 3.1.1): header fields and extra bits go least
// significant bit first, Huffman codes most significant bit first.
class BitWriter {
  public:
    BitWriter& bits(uint32_t value, unsigned count) {
        for (unsigned i = 0; i < count; ++i) {
            put((value >> i) & 1);
        }
        return *this;
    }
    BitWriter& code(uint32_t code, unsigned length) {
        for (unsigned i = length; i-- > 0;) {
            put((code >> i) & 1);
        }
        return *this;
    }
    // The bits so far, zero-padded to a byte, then `tail`.
    Bytes finish(const Bytes& tail = {}) const { return cat({bytes, tail}); }

  private:
    void put(uint32_t bit) {
        if (used % 8 == 0) {
            bytes.push_back(0);
        }
        bytes.back() = static_cast<uint8_t>(bytes.back() | bit << (used % 8));
        ++used;
    }

    Bytes bytes;
    unsigned used = 0;
};

// Four bytes that stand where the zlib trailer would: these rows do not check it, but it
// keeps the last bits of the data clear of the input's last byte.
const Bytes trailer = fromHex("00000000");

// A Huffman code given by its code lengths, with its canonical codes (RFC 1951, 3.2.2).
struct Code {
    explicit Code(std::vector<uint8_t> codeLengths) : lengths(std::move(codeLengths)) {
        unsigned count[16] = {};
        for (uint8_t length : lengths) {
            ++count[length];
        }
        count[0] = 0;
        unsigned next[16] = {};
        unsigned code = 0;
        for (unsigned bits = 1; bits < 16; ++bits) {
            code = (code + count[bits - 1]) << 1;
            next[bits] = code;
        }
        for (uint8_t length : lengths) {
            codes.push_back(length != 0 ? next[length]++ : 0);
        }
    }
    void put(BitWriter& out, unsigned symbol) const {
        out.code(codes.at(symbol), lengths.at(symbol));
    }

    std::vector<uint8_t> lengths;
    std::vector<uint32_t> codes;
};

// Lengths of `count` symbols: zero except the ones given.
std::vector<uint8_t> lengthsOf(unsigned count,
                               std::initializer_list<std::pair<unsigned, uint8_t>> coded) {
    std::vector<uint8_t> lengths(count, 0);
    for (auto [symbol, length] : coded) {
        lengths.at(symbol) = length;
    }
    return lengths;
}

// One symbol of the code-length alphabet with its extra bits: 0..15 a length, 16 repeat
// the previous 3..6 times (2 bits), 17 zeros 3..10 times (3 bits), 18 zeros 11..138 times
// (7 bits).
struct LengthSymbol {
    unsigned symbol;
    unsigned extra = 0;
};

std::vector<LengthSymbol> asSymbols(const std::vector<uint8_t>& lengths) {
    std::vector<LengthSymbol> symbols;
    for (uint8_t length : lengths) {
        symbols.push_back({length});
    }
    return symbols;
}

// A complete code-length code for all 19 symbols: 0..12 in 4 bits, 13..18 in 5.
const Code anyLengthCode({4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 5, 5, 5, 5, 5, 5});

// The header of a final dynamic block: the literal/length and distance counts as stated
// (the fields hold them minus 257 and 1), all 19 code-length code lengths, then the code
// lengths as a sequence of code-length symbols.
BitWriter dynamicHeader(unsigned literalLengthCount, unsigned distanceCount,
                        const std::vector<LengthSymbol>& sequence,
                        const Code& lengthCode = anyLengthCode) {
    static const unsigned extraBits[3] = {2, 3, 7};
    BitWriter out;
    out.bits(1, 1).bits(2, 2);  // BFINAL, BTYPE 2
    out.bits(literalLengthCount - 257, 5).bits(distanceCount - 1, 5).bits(19 - 4, 4);
    for (uint8_t symbol : codeLengthOrder) {
        out.bits(lengthCode.lengths.at(symbol), 3);
    }
    for (const LengthSymbol& length : sequence) {
        lengthCode.put(out, length.symbol);
        if (length.symbol >= 16) {
            out.bits(length.extra, extraBits[length.symbol - 16]);
        }
    }
    return out;
}

// Concatenated literal/length and distance code lengths.
std::vector<uint8_t> join(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    std::vector<uint8_t> all = a;
    all.insert(all.end(), b.begin(), b.end());
    return all;
}

// ---------------------------------------------------------------------------------------
// Static tables

TEST(InflatorTables, LengthAndDistanceTablesAreThoseOfRfc1951) {
    const uint16_t rfcLengthBase[29] = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                        15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                        67, 83, 99, 115, 131, 163, 195, 227, 258};
    const uint8_t rfcLengthBits[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                       2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
    const uint16_t rfcDistanceBase[30] = {
        1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
        193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
    for (unsigned i = 0; i < 29; ++i) {
        EXPECT_EQ(lengthBase[i], rfcLengthBase[i]) << "length symbol " << 257 + i;
        EXPECT_EQ(lengthBits[i], rfcLengthBits[i]) << "length symbol " << 257 + i;
    }
    for (unsigned i = 0; i < 30; ++i) {
        EXPECT_EQ(distanceBase[i], rfcDistanceBase[i]) << "distance symbol " << i;
        EXPECT_EQ(distanceBits[i], i < 2 ? 0 : i / 2 - 1) << "distance symbol " << i;
    }
    // The longest distance is exactly the 32 KiB window.
    EXPECT_EQ(distanceBase[29] + (1u << distanceBits[29]) - 1, 32768u);
}

TEST(InflatorTables, FixedCodesAreThoseOfRfc1951) {
    for (int length = 0; length < 16; ++length) {
        int expected = length == 7 ? 24 : length == 8 ? 152 : length == 9 ? 112 : 0;
        EXPECT_EQ(fixedLengthTree.counts[length], expected) << "length " << length;
        EXPECT_EQ(fixedDistanceTree.counts[length], length == 5 ? 32 : 0) << "length " << length;
    }
    std::vector<uint16_t> order;
    for (auto [first, last] : {std::pair{256, 279}, {0, 143}, {280, 287}, {144, 255}}) {
        for (int symbol = first; symbol <= last; ++symbol) {
            order.push_back(static_cast<uint16_t>(symbol));
        }
    }
    EXPECT_EQ(std::vector<uint16_t>(fixedLengthTree.symbols, fixedLengthTree.symbols + 288), order);
    for (uint16_t s = 0; s < 32; ++s) {
        EXPECT_EQ(fixedDistanceTree.symbols[s], s);
    }
}

TEST(InflatorTables, BuildTreeTellsCompleteIncompleteAndOversubscribed) {
    struct Case {
        const char* name;
        std::vector<uint8_t> lengths;
        int sign;  // of buildTree's result
        bool permitted;
    };
    const Case cases[] = {
        {"two codes of length 1", {1, 1}, 0, true},
        {"1, 2, 2", {2, 1, 0, 2}, 0, true},
        {"one code of length 1", {0, 0, 1}, 1, true},
        {"no code at all", {0, 0, 0}, 1, true},
        {"one code of length 2", {2}, 1, false},
        {"1, 2", {1, 2}, 1, false},
        {"three codes of length 1", {1, 1, 1}, -1, false},
        {"2, 2, 2, 2, 2", {2, 2, 2, 2, 2}, -1, false},
        {"one code of length 15", {15}, 1, false},
    };
    for (const Case& c : cases) {
        HuffmanTree tree;
        int left = buildTree(tree, c.lengths.data(), static_cast<unsigned>(c.lengths.size()));
        EXPECT_EQ((left > 0) - (left < 0), c.sign) << c.name;
        if (left > 0) {
            EXPECT_EQ(isPermittedIncomplete(tree), c.permitted) << c.name;
        }
    }
    // Symbols of one length keep their order; shorter codes come first.
    HuffmanTree tree;
    const uint8_t lengths[] = {3, 3, 3, 3, 3, 2, 4, 4};  // RFC 1951, 3.2.2 example
    ASSERT_EQ(buildTree(tree, lengths, 8), 0);
    EXPECT_EQ(std::vector<uint16_t>(tree.symbols, tree.symbols + 8),
              (std::vector<uint16_t>{5, 0, 1, 2, 3, 4, 6, 7}));
}

// ---------------------------------------------------------------------------------------
// Known answers: raw deflate data (the bytes behind the zlib header), the declared size,
// and the whole buffer afterwards or the message.

struct Row {
    const char* name;
    Bytes input;
    uint32_t size;
    Bytes output;         // the whole buffer, zero-filled behind the decoded data
    const char* message;  // null when decoding succeeds
};

Row decodes(const char* name, Bytes input, uint32_t size, Bytes output) {
    return {name, std::move(input), size, std::move(output), nullptr};
}

Row fails(const char* name, Bytes input, uint32_t size, const char* message) {
    return {name, std::move(input), size, {}, message};
}

void PrintTo(const Row& row, std::ostream* out) {
    *out << row.name;
}

class InflatorRows : public testing::TestWithParam<Row> {};

TEST_P(InflatorRows, DecodeOrFailAsStated) {
    const Row& row = GetParam();
    if (row.message == nullptr) {
        EXPECT_EQ(toHex(inflateRaw(row.input, row.size)), toHex(row.output));
    } else {
        EXPECT_THROWS_MESSAGE(inflateRaw(row.input, row.size), row.message);
    }
}

const Bytes hello = textBytes("hello");

// Fixed-code blocks (RFC 1951, 3.2.6). In the comments a code is written as its symbol:
// 'a' (8 bits 10010001), 256 end of block (7 bits 0000000), 257.. lengths (7 bits from
// 0000001), distance symbols (5 bits). The first three bits are BFINAL 1, BTYPE 01.
const Row knownAnswers[] = {
    // Stored blocks (RFC 1951, 3.2.4).
    decodes("StoredBlockWithTrailer",
            fromHex("01"          // BFINAL 1, BTYPE 00, rest of the byte skipped
                    "0500 faff"   // LEN 5, NLEN ~5
                    "68656c6c6f"  // "hello"
                    "062c0215"),  // Adler-32 trailer
            5, hello),
    decodes("StoredBlockEndingAtInputEnd", fromHex("01 0500 faff 68656c6c6f"), 5, hello),
    fails("EmptyStoredBlockWithOnlyItsHeaderLeft",
          fromHex("01 0000 ffff"),  // 4 bytes left behind the block header: too few
          8, "uncompressed block header mising"),
    decodes("EmptyStoredBlockWithOneByteMore", fromHex("01 0000 ffff 00"), 4, fromHex("00000000")),
    fails("StoredBlockWithWrongComplement", fromHex("01 0500 fafe 68656c6c6f"), 5,
          "invalide uncompressed block"),
    fails("StoredBlockRunningPastTheInput", fromHex("01 0500 faff 68656c6c"), 5,
          "invalide uncompressed block"),
    fails("StoredBlockLargerThanTheOutput", fromHex("01 0500 faff 68656c6c6f"), 4, ""),
    decodes("StoredThenFixedBlock",
            fromHex("00 0100 feff 41"  // BFINAL 0 stored block "A"
                    "4b 04 00"         // BFINAL 1 fixed: 'a', end of block
                    "00000000"),
            3, fromHex("41 61 00")),

    // The input end.
    fails("EndOfBlockBeyondTheLowestBitOfTheLastByte",
          fromHex("4b 04 00"),  // 'a', end of block: bits 11..17, of which 17 is in the
                                // last byte but not its lowest bit
          2, "input overflow"),
    decodes("SameBlockWithTheZlibTrailer", fromHex("4b 04 00  00 62 00 62"), 2, fromHex("61 00")),
    decodes("SameBlockStoppedAtTheDeclaredSize", fromHex("4b 04 00"), 1, fromHex("61")),
    decodes("LastBitIsTheLowestOfTheLastByte",
            fromHex("4b 24 02 00 00"),  // 'a'; 273 with extra 000: length 35; distance 0:
                                        // 1; end of block ending at bit 32, the last
                                        // byte's lowest
            36, repeated(0x61, 36)),
    fails("EmptyInput", {}, 1, "input overflow"),
    decodes("NothingToDecodeIntoANullSizeBuffer", {}, 0, {}),

    // Back-references and the declared size.
    decodes("DistanceOneLengthTen",
            fromHex("4b 44 00 00"  // 'a'; 264: length 10; distance 0: 1; end of block
                    "00000000"),
            11, repeated(0x61, 11)),
    decodes("DeclaredSizeEndsOnALiteral", fromHex("4b 44 00 00 00000000"), 1, fromHex("61")),
    decodes("DeclaredSizeEndsOnAWholeMatchInsideTheBlock",
            fromHex("4b 44 80 24 00 38"  // 'a'; length 10, distance 1; 'b'; end of block
                    "00000000"),
            11, repeated(0x61, 11)),
    decodes("DeclaredSizeLargerThanTheData", fromHex("4b 44 80 24 00 38 00000000"), 14,
            cat({repeated(0x61, 11), fromHex("62 0000")})),
    fails("MatchRunningPastTheDeclaredSize", fromHex("4b 44 00 00 00000000"), 5, ""),
    fails("MatchBeforeTheStartOfTheOutput",
          fromHex("03 02 00"  // 257: length 3; distance 0: 1, with nothing written yet
                  "00000000"),
          8, ""),

    // Symbols the fixed codes have but RFC 1951 gives no meaning.
    fails("LengthSymbol286", fromHex("4b 1c 03 00000000"), 8, "invalid literal/length code"),
    fails("LengthSymbol287", fromHex("4b 1c 07 00000000"), 8, "invalid literal/length code"),
    fails("DistanceSymbol30", fromHex("4b 04 3e 00000000"), 8, "invalid distance code"),
    fails("DistanceSymbol31", fromHex("4b 04 7e 00000000"), 8, "invalid distance code"),
    fails("BlockType3", fromHex("07 00000000"), 8, "unknown block type"),
    fails("BlockType3NotFinal", fromHex("06 00000000"), 8, "unknown block type"),
};

INSTANTIATE_TEST_SUITE_P(KnownAnswers, InflatorRows, testing::ValuesIn(knownAnswers),
                         CaseName());

// ---------------------------------------------------------------------------------------
// The zlib trailer: the Adler-32 of the decoded bytes, most significant byte first, at the
// byte boundary behind the final block. Adler-32 of "a" is 00620062, of eleven "a"s
// 190d042c, of "hello" 062c0215 (zlib's adler32).

class ChecksumRows : public testing::TestWithParam<Row> {};

TEST_P(ChecksumRows, DecodeOrFailAsStated) {
    const Row& row = GetParam();
    if (row.message == nullptr) {
        EXPECT_EQ(toHex(inflateRaw(row.input, row.size, Checksum::verify)), toHex(row.output));
    } else {
        EXPECT_THROWS_MESSAGE(inflateRaw(row.input, row.size, Checksum::verify), row.message);
    }
}

const Row checksumRows[] = {
    decodes("FinalBlockEndsBeforeTheDeclaredSize", fromHex("4b 04 00  00620062"), 2,
            fromHex("61 00")),
    // The decoder reads on to the end-of-block code to find the trailer.
    decodes("FinalBlockEndsAtTheDeclaredSize", fromHex("4b 04 00  00620062"), 1, fromHex("61")),
    fails("WrongTrailer", fromHex("4b 04 00  00620063"), 1,
          "compressed data is damaged: checksum 00620062, expected 00620063"),
    decodes("StoredFinalBlock", fromHex("01 0500 faff 68656c6c6f  062c0215"), 5, hello),
    fails("StoredFinalBlockWithAWrongTrailer", fromHex("01 0500 faff 68656c6c6f  062c0205"), 5,
          "compressed data is damaged: checksum 062C0215, expected 062C0205"),
    // The rest of the final block counts, though the buffer does not keep it.
    decodes("RestOfTheFinalBlockBehindTheDeclaredSize", fromHex("4b 44 00 00  190d042c"), 1,
            fromHex("61")),
    fails("RestOfTheFinalBlockIsChecked", fromHex("4b 44 00 00  00620062"), 1,
          "compressed data is damaged: checksum 190D042C, expected 00620062"),

    // Unchecked, as ever: no trailer, or the declared size reached before the final block.
    decodes("NoTrailer", fromHex("4b 04 00 00"), 2, fromHex("61 00")),
    decodes("ThreeBytesOfTrailer", fromHex("4b 04 00  006200"), 2, fromHex("61 00")),
    decodes("TheRestEndsBeforeTheTrailer", fromHex("4b 44 00"), 1, fromHex("61")),
    decodes("DeclaredSizeReachedBeforeTheFinalBlock",
            fromHex("00 0100 feff 41"  // BFINAL 0 stored block "A"
                    "4b 04 00"         // BFINAL 1 fixed: 'a', end of block
                    "00000000"),       // what "Aa" would have, 00e500a3, it is not
            1, fromHex("41")),
    fails("TheFinalBlockAfterOthersIsChecked", fromHex("00 0100 feff 41  4b 04 00  00000000"), 2,
          "compressed data is damaged: checksum 00E500A3, expected 00000000"),
};

INSTANTIATE_TEST_SUITE_P(Trailer, ChecksumRows, testing::ValuesIn(checksumRows),
                         CaseName());

TEST(Checksum, IgnoredItDecodesDamagedData) {
    EXPECT_EQ(inflateRaw(fromHex("4b 04 00  00620063"), 1, Checksum::ignore), fromHex("61"));
}

// ---------------------------------------------------------------------------------------
// Dynamic blocks: code-length data, well-formed and malformed.

// A final dynamic block: the code-length header, then `data` coded with the two codes. In
// `data` a length symbol (257.. without extra bits) is followed by its distance symbol,
// unless it is the last.
Bytes dynamicBlock(unsigned literalLengthCount, unsigned distanceCount,
                   const std::vector<LengthSymbol>& sequence, const Code& literals,
                   const Code& distances, const std::vector<unsigned>& data,
                   const Code& lengthCode = anyLengthCode) {
    BitWriter out = dynamicHeader(literalLengthCount, distanceCount, sequence, lengthCode);
    for (size_t i = 0; i < data.size(); ++i) {
        literals.put(out, data[i]);
        if (data[i] > 256 && i + 1 < data.size()) {
            distances.put(out, data[++i]);
        }
    }
    return out.finish(trailer);
}

// The same with every code length sent as its own symbol.
Bytes dynamicBlock(const Code& literals, const Code& distances, const std::vector<unsigned>& data) {
    return dynamicBlock(static_cast<unsigned>(literals.lengths.size()),
                        static_cast<unsigned>(distances.lengths.size()),
                        asSymbols(join(literals.lengths, distances.lengths)), literals, distances,
                        data);
}

// A header that fails before any code length is read: the code-length code as given.
Bytes headerOnly(unsigned literalLengthCount, unsigned distanceCount,
                 const Code& lengthCode = anyLengthCode) {
    return dynamicHeader(literalLengthCount, distanceCount, {}, lengthCode).finish(trailer);
}

// 'a' in 1 bit, end of block and 257 (length 3) in 2.
const Code literalsA(lengthsOf(258, {{'a', 1}, {256, 2}, {257, 2}}));
// One code of length 1, for distance symbol 0 (distance 1).
const Code oneDistance(lengthsOf(1, {{0, 1}}));
const Code twoDistances(lengthsOf(2, {{0, 1}, {1, 1}}));
const Code noDistance(lengthsOf(1, {}));
// 'a', then length 3 at distance 1, then the end of the block: "aaaa".
const std::vector<unsigned> aaaa = {'a', 257, 0, 256};

// Code lengths of 'a' (1 bit) and end of block (1 bit) in runs of zeros, with the longest
// repeat 18 (127 extra bits: 138 zeros), and no distance code.
const std::vector<LengthSymbol> zeroRuns = {
    {18, 97 - 11},   // 0..96
    {1},             // 'a'
    {18, 138 - 11},  // 98..235
    {18, 20 - 11},   // 236..255
    {1},             // 256, end of block
    {0},             // the one distance length
};
const Code literalsAEnd(lengthsOf(257, {{'a', 1}, {256, 1}}));
// A single code of length 1: the end of block.
const Code onlyEnd(lengthsOf(257, {{256, 1}}));

// A repeat of 16 runs from the literal/length lengths into the distance lengths.
const Code threeDistances(lengthsOf(3, {{0, 2}, {1, 2}, {2, 1}}));
const std::vector<LengthSymbol> repeatAcross = {
    {18, 97 - 11},   // 0..96
    {1},             // 'a'
    {18, 138 - 11},  // 98..235
    {18, 20 - 11},   // 236..255
    {2},             // 256
    {16, 3 - 3},     // 2 again for 257 and for distance symbols 0 and 1
    {1},             // distance symbol 2
};

// The lengths 0..256 of literalsAEnd, then `tail`.
std::vector<LengthSymbol> zeroRunsThen(std::vector<LengthSymbol> tail) {
    std::vector<LengthSymbol> sequence(zeroRuns.begin(), zeroRuns.end() - 1);
    sequence.insert(sequence.end(), tail.begin(), tail.end());
    return sequence;
}

const Row codeLengthRows[] = {
    // Accepted, as by zlib and puff.
    decodes("DistanceCodeOfASingleOneBitCode", dynamicBlock(literalsA, oneDistance, aaaa), 6,
            fromHex("61616161 0000")),
    decodes("NoDistanceCodeInABlockOfLiterals",
            dynamicBlock(257, 1, zeroRuns, literalsAEnd, noDistance, {'a', 'a', 256}), 3,
            fromHex("6161 00")),
    decodes("RepeatFromLiteralLengthsIntoDistances",
            dynamicBlock(258, 3, repeatAcross, literalsA, threeDistances, aaaa), 4,
            fromHex("61616161")),
    decodes("LiteralLengthCodeOfOnlyTheEndOfBlock", dynamicBlock(onlyEnd, noDistance, {256}), 2,
            fromHex("0000")),

    // Header counts beyond RFC 1951's 286 literal/length and 30 distance codes.
    fails("LiteralLengthCount287", headerOnly(287, 1), 8, "too many length or distance symbols"),
    fails("LiteralLengthCount288", headerOnly(288, 1), 8, "too many length or distance symbols"),
    fails("DistanceCount31", headerOnly(257, 31), 8, "too many length or distance symbols"),
    fails("DistanceCount32", headerOnly(257, 32), 8, "too many length or distance symbols"),

    // The code-length code must be complete.
    fails("CodeLengthCodeOversubscribed",
          headerOnly(257, 1, Code(lengthsOf(19, {{0, 1}, {1, 1}, {2, 1}}))), 8,
          "invalid code lengths set"),
    fails("CodeLengthCodeOfOneCode", headerOnly(257, 1, Code(lengthsOf(19, {{0, 1}}))), 8,
          "invalid code lengths set"),
    fails("CodeLengthCodeIncomplete", headerOnly(257, 1, Code(lengthsOf(19, {{0, 1}, {1, 2}}))), 8,
          "invalid code lengths set"),
    fails("CodeLengthCodeEmpty", headerOnly(257, 1, Code(lengthsOf(19, {}))), 8,
          "invalid code lengths set"),

    // Repeats with nothing to repeat, or running past HLIT + HDIST lengths.
    fails("RepeatOfThePreviousLengthAtTheStart",
          dynamicBlock(257, 1, {{16, 0}}, literalsAEnd, noDistance, {}), 8,
          "invalid bit length repeat"),
    fails("Repeat16PastTheLengths",
          dynamicBlock(257, 1, zeroRunsThen({{16, 0}}), literalsAEnd, noDistance, {}), 8,
          "invalid bit length repeat"),
    fails("Repeat17PastTheLengths",
          dynamicBlock(257, 1, zeroRunsThen({{17, 0}}), literalsAEnd, noDistance, {}), 8,
          "invalid bit length repeat"),
    fails("Repeat18PastTheLengths",
          dynamicBlock(257, 1, {{18, 127}, {18, 127}}, literalsAEnd, noDistance, {}), 8,
          "invalid bit length repeat"),

    // Code sets other than complete ones and the two permitted incomplete ones.
    fails("LiteralLengthsOversubscribed",
          dynamicBlock(Code(lengthsOf(257, {{'a', 1}, {'b', 1}, {256, 1}})), oneDistance, {}), 8,
          "invalid literal/lengths set"),
    fails("LiteralLengthsIncomplete",
          dynamicBlock(Code(lengthsOf(257, {{'a', 2}, {256, 2}})), oneDistance, {}), 8,
          "invalid literal/lengths set"),
    fails("LiteralLengthsOfOneCodeOfTwoBits",
          dynamicBlock(Code(lengthsOf(257, {{256, 2}})), oneDistance, {}), 8,
          "invalid literal/lengths set"),
    fails("DistancesOversubscribed",
          dynamicBlock(literalsA, Code(lengthsOf(3, {{0, 1}, {1, 1}, {2, 1}})), aaaa), 8,
          "invalid distances set"),
    fails("DistancesIncomplete",
          dynamicBlock(literalsA, Code(lengthsOf(2, {{0, 2}, {1, 2}})), aaaa), 8,
          "invalid distances set"),

    // Bit sequences that are no code of a permitted incomplete code.
    fails("TheUnusedBitOfASingleDistanceCode",
          dynamicBlock(258, 1, asSymbols(join(literalsA.lengths, oneDistance.lengths)), literalsA,
                       twoDistances,  // distance symbol 1 written as 1, which oneDistance lacks
                       {'a', 257, 1}),
          8, "invalid distance code"),
    fails("AMatchWithoutDistanceCodes", dynamicBlock(literalsA, noDistance, {'a', 257}), 8,
          "invalid distance code"),
    fails("TheUnusedBitOfASingleLiteralLengthCode",
          dynamicBlock(257, 1, asSymbols(join(onlyEnd.lengths, noDistance.lengths)),
                       literalsAEnd,  // end of block written as 1, which onlyEnd lacks
                       noDistance, {256}),
          8, "invalid literal/length code"),
    fails("NoLiteralLengthCodes", dynamicBlock(Code(lengthsOf(257, {})), oneDistance, {}), 8,
          "invalid literal/length code"),
};

INSTANTIATE_TEST_SUITE_P(CodeLengths, InflatorRows, testing::ValuesIn(codeLengthRows),
                         CaseName());

}  // namespace

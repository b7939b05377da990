// Dynamic blocks (RFC 1951, 3.2.7): code-length data, well-formed and malformed, written bit
// by bit.
#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>
#include <vector>

#include "stream/inflator_internal.h"
#include "tests/stream/inflator_rows.h"
#include "tests/support/test_support.h"

namespace {

using namespace inflator_internal;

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
const Bytes kTrailer = fromHex("00000000");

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
const Code kAnyLengthCode({4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 5, 5, 5, 5, 5, 5});

// The header of a final dynamic block: the literal/length and distance counts as stated
// (the fields hold them minus 257 and 1), all 19 code-length code lengths, then the code
// lengths as a sequence of code-length symbols.
BitWriter dynamicHeader(unsigned literalLengthCount, unsigned distanceCount,
                        const std::vector<LengthSymbol>& sequence,
                        const Code& lengthCode = kAnyLengthCode) {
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

// A final dynamic block: the code-length header, then `data` coded with the two codes. In
// `data` a length symbol (257.. without extra bits) is followed by its distance symbol,
// unless it is the last.
Bytes dynamicBlock(unsigned literalLengthCount, unsigned distanceCount,
                   const std::vector<LengthSymbol>& sequence, const Code& literals,
                   const Code& distances, const std::vector<unsigned>& data,
                   const Code& lengthCode = kAnyLengthCode) {
    BitWriter out = dynamicHeader(literalLengthCount, distanceCount, sequence, lengthCode);
    for (size_t i = 0; i < data.size(); ++i) {
        literals.put(out, data[i]);
        if (data[i] > 256 && i + 1 < data.size()) {
            distances.put(out, data[++i]);
        }
    }
    return out.finish(kTrailer);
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
                 const Code& lengthCode = kAnyLengthCode) {
    return dynamicHeader(literalLengthCount, distanceCount, {}, lengthCode).finish(kTrailer);
}

// 'a' in 1 bit, end of block and 257 (length 3) in 2.
const Code kLiteralsA(lengthsOf(258, {{'a', 1}, {256, 2}, {257, 2}}));
// One code of length 1, for distance symbol 0 (distance 1).
const Code kOneDistance(lengthsOf(1, {{0, 1}}));
const Code kTwoDistances(lengthsOf(2, {{0, 1}, {1, 1}}));
const Code kNoDistance(lengthsOf(1, {}));
// 'a', then length 3 at distance 1, then the end of the block: "aaaa".
const std::vector<unsigned> kAaaa = {'a', 257, 0, 256};

// Code lengths of 'a' (1 bit) and end of block (1 bit) in runs of zeros, with the longest
// repeat 18 (127 extra bits: 138 zeros), and no distance code.
const std::vector<LengthSymbol> kZeroRuns = {
    {18, 97 - 11},   // 0..96
    {1},             // 'a'
    {18, 138 - 11},  // 98..235
    {18, 20 - 11},   // 236..255
    {1},             // 256, end of block
    {0},             // the one distance length
};
const Code kLiteralsAEnd(lengthsOf(257, {{'a', 1}, {256, 1}}));
// A single code of length 1: the end of block.
const Code kOnlyEnd(lengthsOf(257, {{256, 1}}));

// A repeat of 16 runs from the literal/length lengths into the distance lengths.
const Code kThreeDistances(lengthsOf(3, {{0, 2}, {1, 2}, {2, 1}}));
const std::vector<LengthSymbol> kRepeatAcross = {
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
    std::vector<LengthSymbol> sequence(kZeroRuns.begin(), kZeroRuns.end() - 1);
    sequence.insert(sequence.end(), tail.begin(), tail.end());
    return sequence;
}

const Row kCodeLengthRows[] = {
    // Accepted, as by zlib and puff.
    decodes("DistanceCodeOfASingleOneBitCode", dynamicBlock(kLiteralsA, kOneDistance, kAaaa), 6,
            fromHex("61616161 0000")),
    decodes("NoDistanceCodeInABlockOfLiterals",
            dynamicBlock(257, 1, kZeroRuns, kLiteralsAEnd, kNoDistance, {'a', 'a', 256}), 3,
            fromHex("6161 00")),
    decodes("RepeatFromLiteralLengthsIntoDistances",
            dynamicBlock(258, 3, kRepeatAcross, kLiteralsA, kThreeDistances, kAaaa), 4,
            fromHex("61616161")),
    decodes("LiteralLengthCodeOfOnlyTheEndOfBlock", dynamicBlock(kOnlyEnd, kNoDistance, {256}), 2,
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
          dynamicBlock(257, 1, {{16, 0}}, kLiteralsAEnd, kNoDistance, {}), 8,
          "invalid bit length repeat"),
    fails("Repeat16PastTheLengths",
          dynamicBlock(257, 1, zeroRunsThen({{16, 0}}), kLiteralsAEnd, kNoDistance, {}), 8,
          "invalid bit length repeat"),
    fails("Repeat17PastTheLengths",
          dynamicBlock(257, 1, zeroRunsThen({{17, 0}}), kLiteralsAEnd, kNoDistance, {}), 8,
          "invalid bit length repeat"),
    fails("Repeat18PastTheLengths",
          dynamicBlock(257, 1, {{18, 127}, {18, 127}}, kLiteralsAEnd, kNoDistance, {}), 8,
          "invalid bit length repeat"),

    // Code sets other than complete ones and the two permitted incomplete ones.
    fails("LiteralLengthsOversubscribed",
          dynamicBlock(Code(lengthsOf(257, {{'a', 1}, {'b', 1}, {256, 1}})), kOneDistance, {}), 8,
          "invalid literal/lengths set"),
    fails("LiteralLengthsIncomplete",
          dynamicBlock(Code(lengthsOf(257, {{'a', 2}, {256, 2}})), kOneDistance, {}), 8,
          "invalid literal/lengths set"),
    fails("LiteralLengthsOfOneCodeOfTwoBits",
          dynamicBlock(Code(lengthsOf(257, {{256, 2}})), kOneDistance, {}), 8,
          "invalid literal/lengths set"),
    // A complete code that the block could never end by, as zlib refuses it.
    fails("LiteralLengthsWithoutTheEndOfBlock",
          dynamicBlock(Code(lengthsOf(257, {{'a', 1}, {'b', 1}})), kOneDistance, {}), 8,
          "invalid literal/lengths set"),
    fails("DistancesOversubscribed",
          dynamicBlock(kLiteralsA, Code(lengthsOf(3, {{0, 1}, {1, 1}, {2, 1}})), kAaaa), 8,
          "invalid distances set"),
    fails("DistancesIncomplete",
          dynamicBlock(kLiteralsA, Code(lengthsOf(2, {{0, 2}, {1, 2}})), kAaaa), 8,
          "invalid distances set"),

    // Bit sequences that are no code of a permitted incomplete code.
    fails(
        "TheUnusedBitOfASingleDistanceCode",
        dynamicBlock(258, 1, asSymbols(join(kLiteralsA.lengths, kOneDistance.lengths)), kLiteralsA,
                     kTwoDistances,  // distance symbol 1 written as 1, which oneDistance lacks
                     {'a', 257, 1}),
        8, "invalid distance code"),
    fails("AMatchWithoutDistanceCodes", dynamicBlock(kLiteralsA, kNoDistance, {'a', 257}), 8,
          "invalid distance code"),
    fails("TheUnusedBitOfASingleLiteralLengthCode",
          dynamicBlock(257, 1, asSymbols(join(kOnlyEnd.lengths, kNoDistance.lengths)),
                       kLiteralsAEnd,  // end of block written as 1, which onlyEnd lacks
                       kNoDistance, {256}),
          8, "invalid literal/length code"),
    // Without codes there is no end-of-block either (puff's error -9, zlib's "missing
    // end-of-block"): refused with the header, before any data.
    fails("NoLiteralLengthCodes", dynamicBlock(Code(lengthsOf(257, {})), kOneDistance, {}), 8,
          "invalid literal/lengths set"),
};

INSTANTIATE_TEST_SUITE_P(CodeLengths, InflatorRows, testing::ValuesIn(kCodeLengthRows), CaseName());

}  // namespace

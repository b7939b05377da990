#include "stream/inflator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "stream/inflator_internal.h"
#include "tests/stream/inflator_rows.h"
#include "tests/support/test_support.h"

namespace {

using namespace inflator_internal;

Bytes repeated(uint8_t byte, size_t count) {
    return Bytes(count, byte);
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

struct TreeCase {
    const char* name;
    std::vector<uint8_t> lengths;
    int sign;  // of buildTree's result
    bool permitted;
};

class BuildTree : public testing::TestWithParam<TreeCase> {};

TEST_P(BuildTree, TellsCompleteIncompleteAndOversubscribed) {
    const TreeCase& row = GetParam();
    HuffmanTree tree;
    int left = buildTree(tree, row.lengths.data(), static_cast<unsigned>(row.lengths.size()));
    EXPECT_EQ((left > 0) - (left < 0), row.sign);
    if (left > 0) {
        EXPECT_EQ(isPermittedIncomplete(tree), row.permitted);
    }
}

INSTANTIATE_TEST_SUITE_P(CodeLengths, BuildTree,
                         testing::Values(TreeCase{"TwoCodesOfLength1", {1, 1}, 0, true},
                                         TreeCase{"Lengths1And2And2", {2, 1, 0, 2}, 0, true},
                                         TreeCase{"OneCodeOfLength1", {0, 0, 1}, 1, true},
                                         TreeCase{"NoCodeAtAll", {0, 0, 0}, 1, true},
                                         TreeCase{"OneCodeOfLength2", {2}, 1, false},
                                         TreeCase{"Lengths1And2", {1, 2}, 1, false},
                                         TreeCase{"ThreeCodesOfLength1", {1, 1, 1}, -1, false},
                                         TreeCase{"FiveCodesOfLength2", {2, 2, 2, 2, 2}, -1, false},
                                         TreeCase{"OneCodeOfLength15", {15}, 1, false}),
                         CaseName());

TEST(InflatorTables, BuildTreeKeepsTheOrderOfSymbolsOfOneLengthAndPutsShorterCodesFirst) {
    HuffmanTree tree;
    const uint8_t lengths[] = {3, 3, 3, 3, 3, 2, 4, 4};  // RFC 1951, 3.2.2 example
    ASSERT_EQ(buildTree(tree, lengths, 8), 0);
    EXPECT_EQ(std::vector<uint16_t>(tree.symbols, tree.symbols + 8),
              (std::vector<uint16_t>{5, 0, 1, 2, 3, 4, 6, 7}));
}

// ---------------------------------------------------------------------------------------
// Known answers: stored and fixed-code blocks (inflator_rows.h).

TEST_P(InflatorRows, DecodeOrFailAsStated) {
    expectDecodeOrFail(GetParam(), Checksum::kIgnore);
}

const Bytes kHello = textBytes("hello");

// Fixed-code blocks (RFC 1951, 3.2.6). In the comments a code is written as its symbol:
// 'a' (8 bits 10010001), 256 end of block (7 bits 0000000), 257.. lengths (7 bits from
// 0000001), distance symbols (5 bits). The first three bits are BFINAL 1, BTYPE 01.
const Row kKnownAnswers[] = {
    // Stored blocks (RFC 1951, 3.2.4).
    decodes("StoredBlockWithTrailer",
            fromHex("01"          // BFINAL 1, BTYPE 00, rest of the byte skipped
                    "0500 faff"   // LEN 5, NLEN ~5
                    "68656c6c6f"  // "hello"
                    "062c0215"),  // Adler-32 trailer
            5, kHello),
    decodes("StoredBlockEndingAtInputEnd", fromHex("01 0500 faff 68656c6c6f"), 5, kHello),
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

INSTANTIATE_TEST_SUITE_P(KnownAnswers, InflatorRows, testing::ValuesIn(kKnownAnswers), CaseName());

// ---------------------------------------------------------------------------------------
// The zlib trailer: the Adler-32 of the decoded bytes, most significant byte first, at the
// byte boundary behind the final block. Adler-32 of "a" is 00620062, of eleven "a"s
// 190d042c, of "hello" 062c0215 (zlib's adler32).

class ChecksumRows : public testing::TestWithParam<Row> {};

TEST_P(ChecksumRows, DecodeOrFailAsStated) {
    expectDecodeOrFail(GetParam(), Checksum::kVerify);
}

const Row kChecksumRows[] = {
    decodes("FinalBlockEndsBeforeTheDeclaredSize", fromHex("4b 04 00  00620062"), 2,
            fromHex("61 00")),
    // The decoder reads on to the end-of-block code to find the trailer.
    decodes("FinalBlockEndsAtTheDeclaredSize", fromHex("4b 04 00  00620062"), 1, fromHex("61")),
    fails("WrongTrailer", fromHex("4b 04 00  00620063"), 1,
          "compressed data is damaged: checksum 00620062, expected 00620063"),
    decodes("StoredFinalBlock", fromHex("01 0500 faff 68656c6c6f  062c0215"), 5, kHello),
    fails("StoredFinalBlockWithAWrongTrailer", fromHex("01 0500 faff 68656c6c6f  062c0205"), 5,
          "compressed data is damaged: checksum 062C0215, expected 062C0205"),
    // The rest of the final block counts, though the buffer does not keep it.
    decodes("RestOfTheFinalBlockBehindTheDeclaredSize", fromHex("4b 44 00 00  190d042c"), 1,
            fromHex("61")),
    fails("RestOfTheFinalBlockIsChecked", fromHex("4b 44 00 00  00620062"), 1,
          "compressed data is damaged: checksum 190D042C, expected 00620062"),

    // Unchecked, as ever: no trailer, or data that ends before it.
    decodes("NoTrailer", fromHex("4b 04 00 00"), 2, fromHex("61 00")),
    decodes("ThreeBytesOfTrailer", fromHex("4b 04 00  006200"), 2, fromHex("61 00")),
    decodes("TheRestEndsBeforeTheTrailer", fromHex("4b 44 00"), 1, fromHex("61")),
    decodes("TheDataEndBeforeTheFinalBlockEnds",
            fromHex("00 0100 feff 41"  // BFINAL 0 stored block "A"
                    "4b 04"),          // BFINAL 1 fixed: 'a', and no end of block
            1, fromHex("41")),
    decodes("AStoredBlockCutShortBehindTheDeclaredSize",
            fromHex("00 0100 feff 41  01 0500 faff 6868"), 1, fromHex("41")),
    fails("TheFinalBlockAfterOthersIsChecked", fromHex("00 0100 feff 41  4b 04 00  00000000"), 2,
          "compressed data is damaged: checksum 00E500A3, expected 00000000"),

    // The blocks behind the declared size count as well, up to and through the final one.
    fails("DeclaredSizeReachedBeforeTheFinalBlock",
          fromHex("00 0100 feff 41"  // BFINAL 0 stored block "A"
                  "4b 04 00"         // BFINAL 1 fixed: 'a', end of block
                  "00000000"),       // what "Aa" has is 00e500a3
          1, "compressed data is damaged: checksum 00E500A3, expected 00000000"),
    decodes("BlocksBehindTheDeclaredSizeWithTheirTrailer",
            fromHex("00 0100 feff 41  4b 04 00  00e500a3"), 1, fromHex("41")),
    // A sync flush and an empty final stored block, as many writers end their streams.
    decodes("SyncFlushThenAnEmptyFinalStoredBlock",
            fromHex("4a 04 00"      // BFINAL 0 fixed: 'a', end of block, then BFINAL 0 stored:
                    "0000 ffff"     //   an empty block, the sync flush
                    "01 0000 ffff"  // BFINAL 1 stored, empty
                    "00620062"),
            1, fromHex("61")),
    fails("SyncFlushThenAWrongTrailer", fromHex("4a 04 00  0000 ffff  01 0000 ffff  00620063"), 1,
          "compressed data is damaged: checksum 00620062, expected 00620063"),
    // A decode error there is damage, said with the checksum so far and the last four bytes.
    fails("BlockType3BehindTheDeclaredSize", fromHex("00 0100 feff 41  07  12345678"), 1,
          "compressed data is damaged: checksum 00420042, expected 12345678"),
    fails("AWrongComplementBehindTheDeclaredSize",
          fromHex("00 0100 feff 41  01 0500 fafe 68656c6c6f  00000000"), 1,
          "compressed data is damaged: checksum 00420042, expected 00000000"),
    fails("AMatchBeforeTheStreamBehindANullDeclaredSize", fromHex("03 02 00  00000000"), 0,
          "compressed data is damaged: checksum 00000001, expected 00000000"),
};

INSTANTIATE_TEST_SUITE_P(Trailer, ChecksumRows, testing::ValuesIn(kChecksumRows), CaseName());

TEST(Checksum, IgnoredItDecodesDamagedData) {
    EXPECT_EQ(inflateRaw(fromHex("4b 04 00  00620063"), 1, Checksum::kIgnore), fromHex("61"));
}

}  // namespace

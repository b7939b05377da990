// The insides of the deflate decoder, shared by inflator.cpp and its tests: the static code
// tables, the tree builder and the symbol decoder. Nothing else includes this.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/messages.h"
#include "stream/inflator.h"

namespace inflator_internal {

// RFC 1951, 3.2.5 and 3.2.7.
inline constexpr int kMaxCodeLength = 15;
inline constexpr unsigned kMaxLiteralLengthCodes = 286;  // HLIT + 257 beyond is malformed
inline constexpr unsigned kMaxDistanceCodes = 30;        // HDIST + 1 beyond is malformed
inline constexpr unsigned kCodeLengthCodes = 19;
// Room for the code lengths of one dynamic block header: HLIT + HDIST is at most
// 288 + 32 = 320 as the 5-bit fields can state it, before the limits above are checked.
inline constexpr unsigned kCodeLengthRoom = 320;

// The fixed literal/length code (RFC 1951, 3.2.6): 24 codes of length 7 (symbols 256..279),
// 152 of length 8 (0..143, 280..287), 112 of length 9 (144..255). Symbols 286 and 287 have
// codes but never occur in valid data.
extern const HuffmanTree fixedLengthTree;
// The fixed distance code: 32 codes of length 5, symbols 0..31; 30 and 31 never occur.
extern const HuffmanTree fixedDistanceTree;

// Extra bits and base lengths for length symbols 257..285 (indexed by symbol - 257).
extern const std::array<uint8_t, 30> lengthBits;
extern const std::array<uint16_t, 30> lengthBase;
// Extra bits and base distances for distance symbols 0..29.
extern const std::array<uint8_t, 30> distanceBits;
extern const std::array<uint16_t, 30> distanceBase;

// The order in which a dynamic block stores the lengths of the code-length code.
extern const std::array<uint8_t, 19> codeLengthOrder;

// Builds `tree` from the code lengths (0..15, 0 for no code) of symbols 0..n-1, n <= 288.
// Returns 0 for a complete code, a negative number for an over-subscribed one (more codes
// than the lengths have room for; the tree is then unusable) and a positive number for an
// incomplete one (some bit sequences are no code), including a code without any symbol.
int buildTree(HuffmanTree& tree, const uint8_t* lengths, unsigned n);

// Whether an incomplete code is one of the two that RFC 1951 permits and compressors
// write: no code at all (a block of literals only has no distances), or a single code of
// length 1.
bool isPermittedIncomplete(const HuffmanTree& tree);

[[noreturn]] void throwInvalidCode(const MessageFormat& message);

// The Adler-32 checksum (RFC 1950, 8.2) of `length` more bytes, continuing from `adler`
// (1 for no bytes yet).
uint32_t adler32(uint32_t adler, const unsigned char* data, size_t length);

// Back-references reach at most this far (RFC 1951, 3.2.5).
inline constexpr uint32_t kWindowSize = 32768;

// Decodes one symbol with `tree`, a code that is complete or permitted incomplete: reads
// one bit at a time until the bits read so far are one of the codes of their length. The
// codes of each length passed are counted off, so that `code` turns negative exactly when
// it is one, and then counts back from the end of that length's run in `symbols`.
// Fails with `invalid` when 15 bits are no code (an incomplete tree), never reading past
// `symbols`, and with "input overflow" when the input ends first.
//
// Always inlined: a call would take the reader's address and so keep it in memory rather
// than in registers for the whole block.
[[gnu::always_inline]] inline int decodeSymbol(BitReader& in, const HuffmanTree& tree,
                                               const MessageFormat& invalid) {
    if (in.bitsLeft < kMaxCodeLength) {
        in.refill();
    }
    int code = 0;   // the bits read so far, minus the codes of the lengths passed
    int first = 0;  // index in `symbols` of the first code of the next length
    if (in.bitsLeft >= kMaxCodeLength) {
        // All the bits a code can take are at hand: no test of the input end on the way.
        uint64_t bits = in.bitBuffer;
#pragma GCC unroll 15
        for (int length = 1; length <= kMaxCodeLength; ++length) {
            code = 2 * code + static_cast<int>(bits & 1u);
            bits >>= 1;
            int count = tree.counts[length];
            code -= count;
            first += count;
            if (code < 0) {
                in.bitBuffer = bits;
                in.bitsLeft -= length;
                return tree.symbols[first + code];
            }
        }
    } else {
        for (int length = 1; length <= kMaxCodeLength; ++length) {
            code = 2 * code + static_cast<int>(in.bit());
            int count = tree.counts[length];
            code -= count;
            first += count;
            if (code < 0) {
                return tree.symbols[first + code];
            }
        }
    }
    throwInvalidCode(invalid);
}

}  // namespace inflator_internal

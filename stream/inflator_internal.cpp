// The decoder's code trees, built once and not in its block loop, and the checksum of the
// decoded bytes.
#include "stream/inflator_internal.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace inflator_internal {

namespace {

// The fixed codes are built from their code lengths like any other (RFC 1951, 3.2.6).
HuffmanTree makeFixedLengthTree() {
    uint8_t lengths[288];
    for (unsigned symbol = 0; symbol < 288; ++symbol) {
        lengths[symbol] = symbol < 144 ? 8 : symbol < 256 ? 9 : symbol < 280 ? 7 : 8;
    }
    HuffmanTree tree;
    buildTree(tree, lengths, 288);
    return tree;
}

HuffmanTree makeFixedDistanceTree() {
    uint8_t lengths[32];
    std::memset(lengths, 5, sizeof lengths);
    HuffmanTree tree;
    buildTree(tree, lengths, 32);
    return tree;
}

}  // namespace

const HuffmanTree fixedLengthTree = makeFixedLengthTree();
const HuffmanTree fixedDistanceTree = makeFixedDistanceTree();

int buildTree(HuffmanTree& tree, const uint8_t* lengths, unsigned n) {
    std::memset(tree.counts, 0, sizeof tree.counts);
    for (unsigned symbol = 0; symbol < n; ++symbol) {
        ++tree.counts[lengths[symbol]];
    }
    tree.counts[0] = 0;

    // Each length doubles the codes available; the codes used at a length take their
    // share. Going below zero is over-subscription, ending above it is an incomplete code.
    int left = 1;
    for (int length = 1; length <= kMaxCodeLength; ++length) {
        left = 2 * left - tree.counts[length];
        if (left < 0) {
            return left;
        }
    }

    uint16_t offsets[kMaxCodeLength + 1];
    offsets[0] = 0;
    offsets[1] = 0;
    for (int length = 1; length < kMaxCodeLength; ++length) {
        offsets[length + 1] = static_cast<uint16_t>(offsets[length] + tree.counts[length]);
    }
    for (unsigned symbol = 0; symbol < n; ++symbol) {
        if (lengths[symbol] != 0) {
            tree.symbols[offsets[lengths[symbol]]++] = static_cast<uint16_t>(symbol);
        }
    }
    return left;
}

bool isPermittedIncomplete(const HuffmanTree& tree) {
    for (int length = 2; length <= kMaxCodeLength; ++length) {
        if (tree.counts[length] != 0) {
            return false;
        }
    }
    // Two codes of length 1 would be complete; an incomplete tree has one or none.
    return true;
}

void throwInvalidCode(const MessageFormat& message) {
    throwMessage(message);
}

namespace {

constexpr uint32_t kAdlerBase = 65521;  // the largest prime below 2^16
// The most bytes whose sums cannot overflow 32 bits before they are reduced.
constexpr size_t kAdlerRun = 5552;

// The sums byte by byte: for the bytes the vector loop leaves, and for processors without it.
void addBytes(uint32_t& a, uint32_t& b, const unsigned char* data, size_t length) {
    while (length != 0) {
        size_t n = length < kAdlerRun ? length : kAdlerRun;
        length -= n;
        for (; n != 0; --n) {
            a += *data++;
            b += a;
        }
        a %= kAdlerBase;
        b %= kAdlerBase;
    }
}

#if defined(__SSE2__)
// Sixteen bytes at a time (every x86-64 processor has SSE2). For a run of k blocks of 16
// bytes x[0..16k), the scalar loop ends with
//   a' = a + sum x[i]
//   b' = b + 16k a + sum (16k - i) x[i]
//      = b + 16k a + 16 sum_j (k - 1 - j) S_j + sum_j sum_i (16 - i) x[16j + i]
// where S_j is the sum of block j. `prefix` adds up, before each block, the sums of the
// blocks before it, which is the middle term over 16; pmaddwd takes the last with the
// weights 16..1. Each lane stays far below 2^32 over a run of 5552 bytes; the lanes are
// added in 64 bits and reduced once per run.
void addBlocks(uint32_t& a, uint32_t& b, const unsigned char*& data, size_t& length) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i weightsLow = _mm_setr_epi16(16, 15, 14, 13, 12, 11, 10, 9);
    const __m128i weightsHigh = _mm_setr_epi16(8, 7, 6, 5, 4, 3, 2, 1);
    while (length >= 16) {
        const size_t blocks = (length < kAdlerRun ? length : kAdlerRun) / 16;
        __m128i sum = zero;     // S_0 + ... + S_j, in the two 64-bit lanes of psadbw
        __m128i prefix = zero;  // the sums before each block, added up
        __m128i weighted = zero;
        for (size_t j = 0; j < blocks; ++j) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data));
            data += 16;
            prefix = _mm_add_epi32(prefix, sum);
            sum = _mm_add_epi32(sum, _mm_sad_epu8(bytes, zero));
            weighted =
                _mm_add_epi32(weighted, _mm_madd_epi16(_mm_unpacklo_epi8(bytes, zero), weightsLow));
            weighted = _mm_add_epi32(weighted,
                                     _mm_madd_epi16(_mm_unpackhi_epi8(bytes, zero), weightsHigh));
        }
        length -= blocks * 16;
        alignas(16) uint32_t lanes[3][4];
        _mm_store_si128(reinterpret_cast<__m128i*>(lanes[0]), sum);
        _mm_store_si128(reinterpret_cast<__m128i*>(lanes[1]), prefix);
        _mm_store_si128(reinterpret_cast<__m128i*>(lanes[2]), weighted);
        const uint64_t bytesSum = uint64_t{lanes[0][0]} + lanes[0][2];
        const uint64_t prefixSum = uint64_t{lanes[1][0]} + lanes[1][2];
        const uint64_t weightedSum =
            uint64_t{lanes[2][0]} + lanes[2][1] + lanes[2][2] + lanes[2][3];
        b = static_cast<uint32_t>((b + 16 * blocks * uint64_t{a} + 16 * prefixSum + weightedSum) %
                                  kAdlerBase);
        a = static_cast<uint32_t>((a + bytesSum) % kAdlerBase);
    }
}
#endif

}  // namespace

uint32_t adler32(uint32_t adler, const unsigned char* data, size_t length) {
    uint32_t a = adler & 0xFFFF;
    uint32_t b = adler >> 16;
#if defined(__SSE2__)
    addBlocks(a, b, data, length);
#endif
    addBytes(a, b, data, length);
    return b << 16 | a;
}

}  // namespace inflator_internal

// The decoder's code trees, built once and not in its block loop, and the checksum of the
// decoded bytes.
#include "stream/inflator_internal.h"

#include <cstring>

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

uint32_t adler32(uint32_t adler, const unsigned char* data, size_t length) {
    constexpr uint32_t base = 65521;  // the largest prime below 2^16
    // The most bytes whose sums cannot overflow 32 bits before they are reduced.
    constexpr size_t run = 5552;
    uint32_t a = adler & 0xFFFF;
    uint32_t b = adler >> 16;
    while (length != 0) {
        size_t n = length < run ? length : run;
        length -= n;
        for (; n != 0; --n) {
            a += *data++;
            b += a;
        }
        a %= base;
        b %= base;
    }
    return b << 16 | a;
}

}  // namespace inflator_internal

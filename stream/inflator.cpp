#include "stream/inflator.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "core/messages.h"
#include "stream/inflator_internal.h"

// The tables the block loop reads, defined with it: in the loop's own file the compiler
// keeps their addresses at hand, which makes the loop a few per cent faster.
namespace inflator_internal {

namespace {

// The one rule behind the length and distance tables (RFC 1951, 3.2.5): no extra bits for
// the first `step` symbols, then one more extra bit every `step` symbols, starting from 0.
std::array<uint8_t, 30> extraBits(unsigned step) {
    std::array<uint8_t, 30> bits{};
    for (unsigned i = step; i < 30; ++i) {
        bits[i] = static_cast<uint8_t>((i - step) / step);
    }
    return bits;
}

// Each base follows on from the last value that the previous symbol reaches with all its
// extra bits set.
std::array<uint16_t, 30> bases(unsigned step, unsigned first) {
    std::array<uint8_t, 30> bits = extraBits(step);
    std::array<uint16_t, 30> base{};
    base[0] = static_cast<uint16_t>(first);
    for (unsigned i = 1; i < 30; ++i) {
        base[i] = static_cast<uint16_t>(base[i - 1] + (1u << bits[i - 1]));
    }
    return base;
}

// Length symbol 285 breaks the rule, which would give it 6 extra bits from 259: it stands
// for the longest match, 258, alone (which 284 can also code, with all its bits set).
std::array<uint8_t, 30> makeLengthBits() {
    std::array<uint8_t, 30> bits = extraBits(4);
    bits[28] = 0;
    return bits;
}

std::array<uint16_t, 30> makeLengthBase() {
    std::array<uint16_t, 30> base = bases(4, 3);
    base[28] = 258;
    return base;
}

}  // namespace

const std::array<uint8_t, 30> lengthBits = makeLengthBits();
const std::array<uint16_t, 30> lengthBase = makeLengthBase();
const std::array<uint8_t, 30> distanceBits = extraBits(2);
const std::array<uint16_t, 30> distanceBase = bases(2, 1);
const std::array<uint8_t, 19> codeLengthOrder = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                 11, 4,  12, 3, 13, 2, 14, 1, 15};

}  // namespace inflator_internal

using namespace inflator_internal;

namespace {

// `length` bytes from `distance` bytes back in the output.
struct BackReference {
    uint32_t length;
    uint32_t distance;
};

// The rest of the back-reference that length symbol `symbol` (above 256) starts: the
// length's extra bits, the distance code and the distance's extra bits (RFC 1951, 3.2.5).
// Fails with "invalid literal/length code" for 286 and 287, which only have codes in the
// fixed code and no length, and with "invalid distance code" for distance symbols 30 and
// 31. Always inlined, like decodeSymbol, so that the reader stays in registers.
[[gnu::always_inline]] inline BackReference decodeBackReference(
    BitReader& in, int symbol, const HuffmanTree& distanceCodeTree) {
    if (symbol > 285) {
        throwMessage(msg::kInvalidLiteralLengthCode);
    }
    BackReference reference;
    reference.length = in.readBits(lengthBits[symbol - 257], lengthBase[symbol - 257]);
    const int distanceSymbol = decodeSymbol(in, distanceCodeTree, msg::kInvalidDistanceCode);
    if (distanceSymbol > 29) {
        throwMessage(msg::kInvalidDistanceCode);
    }
    reference.distance = in.readBits(distanceBits[distanceSymbol], distanceBase[distanceSymbol]);
    return reference;
}

}  // namespace

void BitReader::inputOverflow() {
    throwMessage(msg::kInputOverflow);
}

Inflator::Inflator(std::unique_ptr<unsigned char[]> compressed, uint32_t size)
    : inputBuffer(std::move(compressed)) {
    input.bitBuffer = 0;
    input.bitsLeft = 0;
    input.cursor = inputBuffer.get();
    input.end = inputBuffer.get() + (inputBuffer ? size : 0);
}

Inflator::~Inflator() = default;

void Inflator::decodeTrees() {
    unsigned literalLengthCount = input.readBits(5, 257);
    unsigned distanceCount = input.readBits(5, 1);
    unsigned codeLengthCount = input.readBits(4, 4);
    if (literalLengthCount > kMaxLiteralLengthCodes || distanceCount > kMaxDistanceCodes) {
        throwMessage(msg::kTooManySymbols);
    }

    uint8_t codeLengthLengths[kCodeLengthCodes] = {};
    for (unsigned i = 0; i < codeLengthCount; ++i) {
        codeLengthLengths[codeLengthOrder[i]] = static_cast<uint8_t>(input.readBits(3, 0));
    }
    // The code-length code must be complete: a header that could still hold an unused
    // code is damaged.
    HuffmanTree codeLengthTree;
    if (buildTree(codeLengthTree, codeLengthLengths, kCodeLengthCodes) != 0) {
        throwMessage(msg::kInvalidCodeLengthsSet);
    }

    // The literal/length and distance code lengths form one sequence: a repeat may run
    // from the one into the other, but not beyond both.
    uint8_t lengths[kCodeLengthRoom];
    unsigned total = literalLengthCount + distanceCount;
    unsigned index = 0;
    while (index < total) {
        int symbol = decodeSymbol(input, codeLengthTree, msg::kInvalidCodeLengthsSet);
        if (symbol < 16) {
            lengths[index++] = static_cast<uint8_t>(symbol);
            continue;
        }
        uint8_t repeated = 0;
        unsigned repeat;
        if (symbol == 16) {
            if (index == 0) {
                throwMessage(msg::kInvalidLengthRepeat);
            }
            repeated = lengths[index - 1];
            repeat = input.readBits(2, 3);
        } else if (symbol == 17) {
            repeat = input.readBits(3, 3);
        } else {
            repeat = input.readBits(7, 11);
        }
        if (repeat > total - index) {
            throwMessage(msg::kInvalidLengthRepeat);
        }
        std::memset(lengths + index, repeated, repeat);
        index += repeat;
    }

    int left = buildTree(lengthTree, lengths, literalLengthCount);
    if (left < 0 || (left > 0 && !isPermittedIncomplete(lengthTree))) {
        throwMessage(msg::kInvalidLiteralLengthsSet);
    }
    left = buildTree(distanceTree, lengths + literalLengthCount, distanceCount);
    if (left < 0 || (left > 0 && !isPermittedIncomplete(distanceTree))) {
        throwMessage(msg::kInvalidDistancesSet);
    }
}

void Inflator::inflateStoredBlock(InflatorStream& out) {
    // A stored block starts at the next byte boundary: the rest of the current byte goes.
    input.alignToByte();
    if (input.end - input.cursor <= 4) {
        throwMessage(msg::kStoredHeaderMissing);
    }
    const unsigned char* header = input.cursor;
    uint32_t length = header[0] | header[1] << 8;
    uint32_t complement = header[2] | header[3] << 8;
    input.cursor += 4;
    if (complement != (~length & 0xFFFFu) ||
        static_cast<uint32_t>(input.end - input.cursor) < length) {
        throwMessage(msg::kInvalidStoredBlock);
    }
    if (out.room() < length) {
        throwEmptyMessage();
    }
    out.writeIfAny(input.cursor, length);
    input.cursor += length;
}

void Inflator::inflateBlockData(InflatorStream& out, const HuffmanTree& literalLengthTree,
                                const HuffmanTree& distanceCodeTree) {
    inBlock = true;
    // The reader and the output position live in locals for the whole block: the output
    // is written through a byte pointer, which could alias any member.
    BitReader in = input;
    unsigned char* const data = reinterpret_cast<unsigned char*>(out.getData());
    const uint32_t size = out.size();
    uint32_t position = out.tell();

    while (position < size) {
        int symbol = decodeSymbol(in, literalLengthTree, msg::kInvalidLiteralLengthCode);
        if (symbol < 256) {
            data[position++] = static_cast<unsigned char>(symbol);
            continue;
        }
        if (symbol == 256) {
            inBlock = false;
            break;
        }
        const BackReference reference = decodeBackReference(in, symbol, distanceCodeTree);
        if (reference.distance > position || reference.length > size - position) {
            throwEmptyMessage();
        }
        // Byte by byte and forward: when the distance is shorter than the length the copy
        // reads bytes it has just written, repeating the pattern, which memcpy and memmove
        // would not do.
        const unsigned char* from = data + position - reference.distance;
        unsigned char* to = data + position;
        for (uint32_t i = 0; i < reference.length; ++i) {
            to[i] = from[i];
        }
        position += reference.length;
    }

    input = in;
    out.seek(position);
}

void Inflator::inflate(InflatorStream& out, Checksum checksum) {
    const uint32_t start = out.tell();
    while (!final && out.room() != 0) {
        if (!inBlock) {
            final = input.bit() != 0;
            blockType = static_cast<int32_t>(input.readBits(2, 0));
        }
        switch (blockType) {
            case 0:
                inflateStoredBlock(out);
                break;
            case 1:
            case 2:
                if (blockType == 2 && !inBlock) {
                    decodeTrees();
                }
                inflateBlockData(out, literalLengthCodes(), distanceCodes());
                break;
            default:
                throwMessage(msg::kUnknownBlockType);
        }
    }
    if (checksum == Checksum::kVerify) {
        verifyTrailer(out, start);
    }
}

const HuffmanTree& Inflator::literalLengthCodes() const {
    return blockType == 1 ? fixedLengthTree : lengthTree;
}

const HuffmanTree& Inflator::distanceCodes() const {
    return blockType == 1 ? fixedDistanceTree : distanceTree;
}

void Inflator::verifyTrailer(const InflatorStream& out, uint32_t start) {
    if (!final) {
        return;  // the declared size came first: the final block was never reached
    }
    const auto* data = reinterpret_cast<const unsigned char*>(out.getData());
    uint32_t adler = adler32(1, data + start, out.tell() - start);
    if (inBlock && !decodeRestOfFinalBlock(out, start, adler)) {
        return;
    }
    // The trailer starts at the byte boundary behind the final block.
    input.alignToByte();
    if (input.end - input.cursor < 4) {
        return;
    }
    const unsigned char* trailer = input.cursor;
    const uint32_t expected = static_cast<uint32_t>(trailer[0]) << 24 |
                              static_cast<uint32_t>(trailer[1]) << 16 |
                              static_cast<uint32_t>(trailer[2]) << 8 | trailer[3];
    if (adler != expected) {
        throwMessage(msg::kChecksumMismatch, static_cast<unsigned>(adler),
                     static_cast<unsigned>(expected));
    }
}

bool Inflator::decodeRestOfFinalBlock(const InflatorStream& out, uint32_t start,
                                      uint32_t& adler) {
    const HuffmanTree& literalLengthTree = literalLengthCodes();
    const HuffmanTree& distanceCodeTree = distanceCodes();
    constexpr uint32_t mask = kWindowSize - 1;

    // Byte i of the stream (counted from `start`) stands at window[i & mask]; the bytes not
    // yet counted into the checksum wait in `pending`.
    std::unique_ptr<unsigned char[]> window(new unsigned char[kWindowSize]);
    const auto* data = reinterpret_cast<const unsigned char*>(out.getData()) + start;
    uint64_t decoded = out.tell() - start;
    for (uint64_t i = decoded - std::min<uint64_t>(decoded, kWindowSize); i < decoded; ++i) {
        window[i & mask] = data[i];
    }
    unsigned char pending[4096];
    size_t pendingCount = 0;
    auto emit = [&](unsigned char byte) {
        window[decoded++ & mask] = byte;
        pending[pendingCount++] = byte;
        if (pendingCount == sizeof pending) {
            adler = adler32(adler, pending, pendingCount);
            pendingCount = 0;
        }
    };

    // Malformed data here lies behind the declared size, where the block loop never
    // looks: it leaves the file as the loop decoded it, unchecked, like data that ends.
    try {
        BitReader in = input;
        for (;;) {
            int symbol = decodeSymbol(in, literalLengthTree, msg::kInvalidLiteralLengthCode);
            if (symbol < 256) {
                emit(static_cast<unsigned char>(symbol));
                continue;
            }
            if (symbol == 256) {
                input = in;
                inBlock = false;
                adler = adler32(adler, pending, pendingCount);
                return true;
            }
            const BackReference reference = decodeBackReference(in, symbol, distanceCodeTree);
            if (reference.distance > decoded) {
                return false;
            }
            for (uint32_t i = 0; i < reference.length; ++i) {
                emit(window[(decoded - reference.distance) & mask]);
            }
        }
    } catch (const RsString&) {
        return false;  // the input ended first, or held no code or a code for nothing
    }
}

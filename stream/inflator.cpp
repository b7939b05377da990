#include "stream/inflator.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "core/messages.h"
#include "core/rs_failure.h"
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

constexpr uint32_t kWindowMask = kWindowSize - 1;

// Where the block loop puts decoded bytes: two outputs of one shape, so that one loop serves
// both. Plain values, copied into the loop's locals for a block and back, so that the
// compiler keeps them in registers: the bytes are written through byte pointers, which could
// alias anything in memory.
//
//   full()         whether the loop stops before the next symbol
//   literal(b)     one byte
//   copy(r)        a back-reference
//   stored(p, n)   the n bytes of a stored block

// The buffer of the declared size. A back-reference before its start, or a match or stored
// block that would run past its end, fails with the empty message.
struct BufferOutput {
    unsigned char* data;
    uint32_t size;
    uint32_t position;

    [[gnu::always_inline]] bool full() const { return position == size; }

    [[gnu::always_inline]] void literal(unsigned char byte) { data[position++] = byte; }

    [[gnu::always_inline]] void copy(BackReference reference) {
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

    void stored(const unsigned char* bytes, uint32_t length) {
        if (size - position < length) {
            throwEmptyMessage();
        }
        if (length != 0) {
            std::memcpy(data + position, bytes, length);
        }
        position += length;
    }
};

// Behind a full buffer: the last 32 KiB of the stream, all that a back-reference can reach,
// in a ring where byte i of the stream stands at window[i % kWindowSize]. The bytes are
// counted into the Adler-32 a half window at a time, before they can be overwritten, and
// kept nowhere else. It is never full.
struct WindowOutput {
    unsigned char* window;  // kWindowSize bytes
    uint64_t decoded;       // bytes of the stream so far, those in the buffer included
    uint64_t counted;       // of them, the ones in `adler`
    uint32_t adler;

    [[gnu::always_inline]] bool full() const { return false; }

    [[gnu::always_inline]] void literal(unsigned char byte) {
        window[decoded++ & kWindowMask] = byte;
        countWhenDue();
    }

    [[gnu::always_inline]] void copy(BackReference reference) {
        if (reference.distance > decoded) {
            throwEmptyMessage();
        }
        for (uint32_t i = 0; i < reference.length; ++i) {
            window[decoded & kWindowMask] = window[(decoded - reference.distance) & kWindowMask];
            ++decoded;
        }
        countWhenDue();
    }

    void stored(const unsigned char* bytes, uint32_t length) {
        count();
        adler = adler32(adler, bytes, length);
        const uint32_t kept = std::min(length, kWindowSize);
        for (uint32_t i = length - kept; i < length; ++i) {
            window[(decoded + i) & kWindowMask] = bytes[i];
        }
        decoded += length;
        counted = decoded;
    }

    // A symbol adds at most 258 bytes: counting at half a window leaves none overwritten
    // before it is counted.
    [[gnu::always_inline]] void countWhenDue() {
        if (decoded - counted >= kWindowSize / 2) {
            count();
        }
    }

    void count() {
        while (counted < decoded) {
            const uint32_t at = static_cast<uint32_t>(counted & kWindowMask);
            const uint32_t length =
                static_cast<uint32_t>(std::min<uint64_t>(decoded - counted, kWindowSize - at));
            adler = adler32(adler, window + at, length);
            counted += length;
        }
    }
};

}  // namespace

void BitReader::inputOverflow() {
    throw InflatorInputEnded(formatMessage(msg::kInputOverflow));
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

    // A block whose code has no end-of-block symbol could never end: damaged, as zlib says.
    constexpr unsigned kEndOfBlock = 256;
    int left = buildTree(lengthTree, lengths, literalLengthCount);
    if (left < 0 || (left > 0 && !isPermittedIncomplete(lengthTree)) || lengths[kEndOfBlock] == 0) {
        throwMessage(msg::kInvalidLiteralLengthsSet);
    }
    left = buildTree(distanceTree, lengths + literalLengthCount, distanceCount);
    if (left < 0 || (left > 0 && !isPermittedIncomplete(distanceTree))) {
        throwMessage(msg::kInvalidDistancesSet);
    }
}

template <typename Output>
void Inflator::inflateStoredBlock(Output& out) {
    // A stored block starts at the next byte boundary: the rest of the current byte goes.
    input.alignToByte();
    if (input.end - input.cursor <= 4) {
        throw InflatorInputEnded(formatMessage(msg::kStoredHeaderMissing));
    }
    const unsigned char* header = input.cursor;
    uint32_t length = header[0] | header[1] << 8;
    uint32_t complement = header[2] | header[3] << 8;
    input.cursor += 4;
    if (complement != (~length & 0xFFFFu)) {
        throwMessage(msg::kInvalidStoredBlock);
    }
    if (static_cast<uint32_t>(input.end - input.cursor) < length) {
        throw InflatorInputEnded(formatMessage(msg::kInvalidStoredBlock));
    }
    out.stored(input.cursor, length);
    input.cursor += length;
}

template <typename Output>
void Inflator::inflateBlockData(Output& output, const HuffmanTree& literalLengthTree,
                                const HuffmanTree& distanceCodeTree) {
    inBlock = true;
    // The reader and the output live in locals for the whole block, where the compiler can
    // keep them in registers.
    BitReader in = input;
    Output out = output;
    try {
        while (!out.full()) {
            int symbol = decodeSymbol(in, literalLengthTree, msg::kInvalidLiteralLengthCode);
            if (symbol < 256) {
                out.literal(static_cast<unsigned char>(symbol));
                continue;
            }
            if (symbol == 256) {
                inBlock = false;
                break;
            }
            out.copy(decodeBackReference(in, symbol, distanceCodeTree));
        }
    } catch (...) {
        // What was decoded before the failure counts (inflate() says how far it got).
        output = out;
        throw;
    }
    input = in;
    output = out;
}

template <typename Output>
void Inflator::inflateBlocks(Output& out) {
    while (!finished() && !out.full()) {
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
}

void Inflator::inflate(InflatorStream& out, Checksum checksum) {
    const uint32_t start = out.tell();
    BufferOutput buffer{reinterpret_cast<unsigned char*>(out.getData()), out.size(), start};
    try {
        inflateBlocks(buffer);
    } catch (...) {
        // The stream stands behind what was decoded, also when the rest fails: how far a
        // cut file went is what its failure tells.
        out.seek(buffer.position);
        throw;
    }
    out.seek(buffer.position);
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
    const auto* data = reinterpret_cast<const unsigned char*>(out.getData());
    uint32_t adler = adler32(1, data + start, out.tell() - start);
    if (!finished() && !decodeBehindTheBuffer(out, adler)) {
        return;  // the input ends before the final block does: unchecked, as it always was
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
        throw RsFailure(formatMessage(msg::kChecksumMismatch, static_cast<unsigned>(adler),
                                      static_cast<unsigned>(expected)),
                        InputDamage{InputDamage::kChecksum, 0, 0});
    }
}

bool Inflator::decodeBehindTheBuffer(const InflatorStream& out, uint32_t& adler) {
    std::unique_ptr<unsigned char[]> storage(new unsigned char[kWindowSize]);
    const auto* data = reinterpret_cast<const unsigned char*>(out.getData());
    const uint32_t position = out.tell();
    for (uint32_t i = position - std::min(position, kWindowSize); i < position; ++i) {
        storage[i & kWindowMask] = data[i];
    }
    WindowOutput window{storage.get(), position, position, adler};
    try {
        inflateBlocks(window);
    } catch (const InflatorInputEnded&) {
        return false;
    } catch (const RsString&) {
        // Damage that the declared size hides: what was decoded before it cannot be what
        // the trailer, at the end of the input in a model file, counts.
        window.count();
        throw RsFailure(formatMessage(msg::kChecksumMismatch, static_cast<unsigned>(window.adler),
                                      static_cast<unsigned>(lastFourBytes())),
                        InputDamage{InputDamage::kChecksum, 0, 0});
    }
    window.count();
    adler = window.adler;
    return true;
}

uint32_t Inflator::lastFourBytes() const {
    if (input.end - inputBuffer.get() < 4) {
        return 0;
    }
    const unsigned char* last = input.end - 4;
    return static_cast<uint32_t>(last[0]) << 24 | static_cast<uint32_t>(last[1]) << 16 |
           static_cast<uint32_t>(last[2]) << 8 | last[3];
}

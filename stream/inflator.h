// The deflate decoder (RFC 1951) of compressed model files.
//
// Small and table-light, in the manner of zlib's puff: canonical Huffman codes are decoded
// bit by bit from per-length code counts and a symbol table sorted by code, without lookup
// tables. The whole stream is decoded in one call into a buffer of the declared size that
// never grows; decoding ends after the final block or when the buffer is full, whichever
// comes first.
//
// The zlib Adler-32 trailer (RFC 1950) is checked against every byte the stream decodes to,
// whenever its final block ends and four bytes follow it: without the check a damaged file
// would decode quietly to other bytes. When the buffer fills first, the blocks behind it are
// decoded on through the final one into a window of the last 32 KiB, counted into the
// checksum and kept nowhere; a decode error there is damage like a wrong trailer. A stream
// that ends before its final block, or before its trailer, decodes as it always did,
// unchecked.
//
// Format notes (RFC 1951, 3.2):
//   block header   1 bit BFINAL, then 2 bits BTYPE: 0 stored, 1 fixed codes, 2 dynamic
//                  codes, 3 reserved (an error)
//   stored block   up to the next byte boundary: LEN, NLEN (uint16 each, NLEN = ~LEN),
//                  then LEN bytes copied as they stand
//   coded blocks   literal/length symbols 0..255 literal bytes, 256 end of block,
//                  257..285 a length (+ extra bits) followed by a distance symbol 0..29
//                  (+ extra bits); the back-reference copies `length` bytes from
//                  `distance` bytes back in the output
// Bits are taken from each byte lowest first; Huffman codes are stored first bit most
// significant, extra bits least significant first.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>

#include "core/rs_string.h"
#include "stream/buffer_stream.h"

// A canonical Huffman code as decoding tables (RFC 1951, 3.2.2):
//
//   offset  size  field
//        0    32  counts[16]    uint16, codes of each length 0..15; counts[0] is always 0
//       32   576  symbols[288]  uint16, the coded symbols ordered by code length and,
//                               within one length, by symbol value: the order of their
//                               canonical codes
//
// Canonical codes of one length are consecutive values that follow on from the codes of
// the shorter lengths, so the counts alone give every code; decodeSymbol walks them one
// bit at a time.
struct HuffmanTree {
    uint16_t counts[16];
    uint16_t symbols[288];
};

// The bit reader of one decoding run over the compressed input.
//
//   bitBuffer  fetched bits not yet consumed, the next one lowest; above them only zeros
//              or the bits of the bytes at the cursor, so that fetching ORs bytes in
//   bitsLeft   how many fetched bits there are
//   cursor     next input byte not yet fetched
//   end        one past the last input byte
//
// Bytes are fetched whole, eight at once while the input lasts. A bit is only given while
// the input has not reached its end: the last input byte is fetched only when no other bit
// is left, and gives its lowest bit alone. This is the rule of a reader that fetches one
// byte at a time and tests the cursor against the end before every bit, even while bits
// of the fetched byte are left; the zlib trailer behind every stream of a model file keeps
// real data clear of that edge.
struct BitReader {
    uint64_t bitBuffer;
    int bitsLeft;
    const unsigned char* cursor;
    const unsigned char* end;

    // Tops the buffer up to at least 56 bits while the input has them; called with fewer
    // than 16 bits left. Inline like all of the reader, so that a reader held in locals
    // stays in registers.
    void refill() {
        if (end - cursor > 8) {
            // The stream is little-endian like the platform (rs_stream.h): a plain load.
            uint64_t word;
            std::memcpy(&word, cursor, sizeof word);
            bitBuffer |= word << bitsLeft;
            int bytes = (63 - bitsLeft) >> 3;
            cursor += bytes;
            bitsLeft += 8 * bytes;
            return;
        }
        while (bitsLeft <= 56 && end - cursor > 1) {
            bitBuffer |= static_cast<uint64_t>(*cursor++) << bitsLeft;
            bitsLeft += 8;
        }
        if (bitsLeft == 0 && cursor != end) {
            bitBuffer = *cursor++ & 1u;
            bitsLeft = 1;
        }
    }

    // The next bit, or "input overflow".
    unsigned bit() {
        if (bitsLeft == 0) {
            refill();
            if (bitsLeft == 0) {
                inputOverflow();
            }
        }
        unsigned value = static_cast<unsigned>(bitBuffer & 1u);
        bitBuffer >>= 1;
        --bitsLeft;
        return value;
    }

    // base plus the value of the next `count` bits (at most 15), the first one least
    // significant; base alone without reading when count is 0. "input overflow" when the
    // input ends before them.
    unsigned readBits(unsigned count, unsigned base) {
        if (bitsLeft < static_cast<int>(count)) {
            refill();
            if (bitsLeft < static_cast<int>(count)) {
                // The last byte's bit comes only one at a time.
                unsigned value = 0;
                for (unsigned i = 0; i < count; ++i) {
                    value |= bit() << i;
                }
                return base + value;
            }
        }
        unsigned value = static_cast<unsigned>(bitBuffer & ((uint64_t{1} << count) - 1));
        bitBuffer >>= count;
        bitsLeft -= static_cast<int>(count);
        return base + value;
    }

    // Drops the rest of the current byte and gives back the whole bytes fetched ahead: the
    // cursor is then at the next byte boundary of the stream.
    void alignToByte() {
        cursor -= bitsLeft / 8;
        bitsLeft = 0;
        bitBuffer = 0;
    }

    // Kept out of line so that the inlined reader stays small.
    [[noreturn]] static void inputOverflow();
};

// Whether inflate() compares the zlib trailer with the decoded bytes.
enum class Checksum { kVerify, kIgnore };

// The failure of a decoder that needed more input than there is ("input overflow", or a
// stored block cut short): an RsString with the decoder's message like any other, told
// apart only behind the declared size, where data that ends is no damage.
class InflatorInputEnded : public RsString {
  public:
    explicit InflatorInputEnded(RsString message) : RsString(std::move(message)) {}
};

class Inflator {
  public:
    // Takes ownership of `compressed`, the `size` bytes of deflate data behind the two zlib
    // header bytes (null when the input is empty).
    Inflator(std::unique_ptr<unsigned char[]> compressed, uint32_t size);
    Inflator(const Inflator&) = delete;
    Inflator& operator=(const Inflator&) = delete;
    virtual ~Inflator();

    // Runs the block loop, writing from the position of `out` on. Returns when the final
    // block has been decoded or `out` is full; the position is left behind the decoded data,
    // and bytes behind it keep what the buffer held (zeros, in a new InflatorStream). Then,
    // unless told to ignore it, checks the trailer against all the stream decodes to, the
    // blocks behind a full buffer included: "compressed data is damaged: checksum %08X,
    // expected %08X". A decode error behind a full buffer fails with the same message, the
    // checksum of the bytes decoded up to the last whole block and, as the expected one,
    // the last four bytes of the input.
    // Throws an RsString on malformed input, with `out` partly written and standing behind
    // the bytes decoded.
    void inflate(InflatorStream& out, Checksum checksum = Checksum::kVerify);

  private:
    // A dynamic block's code-length header into lengthTree and distanceTree.
    void decodeTrees();
    // The block loop, until the final block is over or `out` is full. `Output` is where the
    // decoded bytes go (inflator.cpp): the buffer, or the window behind a full one.
    template <typename Output>
    void inflateBlocks(Output& out);
    template <typename Output>
    void inflateStoredBlock(Output& out);
    // Decodes symbols until the end-of-block symbol (clearing inBlock) or until `out` is
    // full (inBlock stays set).
    template <typename Output>
    void inflateBlockData(Output& out, const HuffmanTree& literalLengthTree,
                          const HuffmanTree& distanceCodeTree);
    // The codes of the coded block under way: the fixed ones, or the dynamic block's own.
    const HuffmanTree& literalLengthCodes() const;
    const HuffmanTree& distanceCodes() const;
    bool finished() const { return final && !inBlock; }
    // The trailer check, once the block loop is over and `out` holds the bytes decoded
    // from `start` on.
    void verifyTrailer(const InflatorStream& out, uint32_t start);
    // Decodes the rest of the stream behind a full buffer into a window of the last 32 KiB,
    // updating `adler`. False when the input ends first.
    bool decodeBehindTheBuffer(const InflatorStream& out, uint32_t& adler);
    // The four bytes at the end of the input, most significant first (0 when fewer).
    uint32_t lastFourBytes() const;

    std::unique_ptr<unsigned char[]> inputBuffer;
    BitReader input;
    bool final = false;
    int32_t blockType = 0;
    bool inBlock = false;
    HuffmanTree lengthTree;
    HuffmanTree distanceTree;
};

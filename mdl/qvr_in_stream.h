// The model file stream: every read of a model file goes through one.
//
// On construction it reads the file's signature. A plain file is then read directly; a
// compressed file is inflated completely into a buffer, and every later operation works
// on that buffer, so positions and sizes are always those of the uncompressed data.
//
// Compressed model file (little-endian):
//   offset  size  field
//        0     4  signature "ZRVQ" (0x5156525A)
//        4     4  uint32 size of the uncompressed data
//        8     2  zlib header: CMF, FLG (RFC 1950)
//       10    ..  deflate data (RFC 1951), then the Adler-32 trailer of the uncompressed
//                 data, which is checked where it follows the final block (Inflator)
// Any other first four bytes mark a plain file, whose bytes are the uncompressed data.
#pragma once

#include <cstdint>
#include <memory>

#include "stream/buffer_stream.h"
#include "stream/filtered_in_stream.h"
#include "stream/inflator.h"

// The signature of a compressed model file, "ZRVQ" read as a little-endian word; built at
// program start.
extern const uint32_t kQvrCompressedSignature;

class QvrInStream : public FilteredInStream {
  public:
    // Reads the signature and, for a compressed file, inflates it. The file stream must
    // stay open while this stream lives when the file is plain; a compressed file is not
    // read again after construction. Leaves the stream at offset 4 of the uncompressed data.
    // Fails with the file stream's read error on a file shorter than its header, with
    // "not deflated data" on a bad zlib header, and with the decoder's messages (the
    // checksum's too, unless told to ignore it).
    explicit QvrInStream(RsInStream& file, Checksum checksum = Checksum::kVerify);
    ~QvrInStream() override;

    // Compares the stored signature (nothing is read); a mismatch fails with
    // "not a valide Quelvor %s format".
    void checkSignature(uint32_t expected, const char* formatName) override;

    // The first four bytes of the uncompressed data, little-endian.
    uint32_t getSignature() const { return signature; }
    bool isCompressed() const { return compressed; }

    // Frees the inflated data of a compressed file, after which the stream is empty; a plain
    // file is read where it lies and keeps its size.
    void releaseData();

  private:
    void inflateFile(RsInStream& file, Checksum checksum);

    uint32_t signature = 0;
    bool compressed = false;
    // The inflated data of a compressed file, owned here; null for a plain file.
    std::unique_ptr<InflatorStream> buffer;
};

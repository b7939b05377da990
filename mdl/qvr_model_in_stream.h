// The model file stream that the model list owns, with the block reads that every model
// file reader shares.
//
// Counts in a model file ask for arrays of any size. Before an array is allocated its
// bytes must be able to lie in the rest of the stream, so that a tiny file cannot make the
// reader take or touch gigabytes; when they cannot, the read fails exactly as reading the
// array would, with the stream's own read error.
#pragma once

#include <cstdint>

#include "core/allocation.h"
#include "core/data_container.h"
#include "core/element_types.h"
#include "core/messages.h"
#include "mdl/byte_record.h"
#include "mdl/qvr_in_stream.h"
#include "mdl/rs_material.h"

class QvrModelInStream : public QvrInStream {
  public:
    // Material record, 12 bytes, one per material of a mesh, back to back:
    //    0  4  uint32 offset of the texture name (32 bytes, zero-terminated unless full)
    //    4  1  not read
    //    5  4  colour: red, green, blue, alpha
    //    9  3  not read
    struct QvrMaterial : ByteRecord<12> {
        static constexpr uint32_t kTextureNameField = 0;
        static constexpr uint32_t kColourField = 5;
        static constexpr uint32_t kTextureNameSize = 32;

        uint32_t textureNameOffset() const { return u32(kTextureNameField); }
        ColorRGBA colour() const {
            const uint8_t* c = bytes + kColourField;
            return ColorRGBA{c[0], c[1], c[2], c[3]};
        }
    };

    // Blocks are read in pieces of at most this many bytes.
    static constexpr uint32_t kReadPiece = 1u << 20;

    // Builds the stream over the open input file (see QvrInStream).
    explicit QvrModelInStream(RsInStream& file, Checksum checksum = Checksum::kVerify)
        : QvrInStream(file, checksum) {}
    ~QvrModelInStream() override = default;

    // Fills `materials`, whose count is final, from the material table at `tableOffset`:
    // colours as stored, and each record's texture name.
    void readMaterials(uint32_t tableOffset, RsMaterialList& materials);

    // One fixed record at the current position.
    template <typename Record>
    Record readRecord() {
        static_assert(isByteRecord<Record>);
        Record record;
        read(record.bytes, Record::kSize);
        return record;
    }

    // Reads `bytes` in pieces of at most `piece` bytes.
    void readBlock(void* destination, uint64_t bytes, uint32_t piece = kReadPiece);

    // Returns when `bytes` more bytes lie between the position and the end of the stream.
    // Otherwise it fails with the error that readBlock(bytes, piece) would end with (the
    // read of the piece that crosses the end), without a buffer for the whole block.
    void requireBytes(uint64_t bytes, uint32_t piece = kReadPiece);

    // Sizes `array` to `count` records and fills it from the current position. Fails like
    // the array's allocation when such a block can never exist, and like the read when its
    // bytes cannot be in the stream, both before anything is allocated.
    template <typename T>
    void readArray(DataContainer<T>& array, uint32_t count) {
        requireAllocatable<T>(count);
        requireBytes(static_cast<uint64_t>(count) * sizeof(T));
        array.resizeForOverwrite(count);  // read whole, or the model fails
        readBlock(array.getData(), array.getDataSize());
    }

    // Fails with "failed to alocate Array with %u elements" when `count` elements of T are
    // beyond the largest array; nothing is allocated either way.
    template <typename T>
    static void requireAllocatable(uint64_t count) {
        if (count > kMaxArrayBytes / sizeof(T)) {
            throwMessage(msg::kArrayAllocationFailed, static_cast<unsigned>(count));
        }
    }
};

static_assert(isByteRecord<QvrModelInStream::QvrMaterial>);

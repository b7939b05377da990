// QvrModelList: the models of one model file, handed out one at a time.
//
// Uncompressed data (little-endian):
//    0   4  signature; not examined here
//    4  28  -
//   32   4  list head: the first list entry, or 32 when the file holds no model
//
// List entry, 16 bytes, a circular list through the head at 32:
//    0   4  uint32 next entry; 32 after the last one
//    4   4  -
//    8   4  uint32 offset of the entry's model header (QvrModel)
//   12   4  -
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "mdl/qvr_model.h"
#include "mdl/qvr_model_in_stream.h"

class QvrModelList {
  public:
    static constexpr uint32_t kListHead = 32;

    // Opens the model file stream over `file` (inflating a compressed file) and walks the
    // list. A plain file must stay open as long as the list exists. What the file turned out
    // to be when it does not read is in the failure's facts (core/rs_failure.h): an empty
    // file, one cut short, no model file, compressed data that ends early or is damaged, or
    // model data that contradicts itself; so it is for the models read later.
    explicit QvrModelList(RsInStream& file, Checksum checksum = Checksum::kVerify);
    QvrModelList(const QvrModelList&) = delete;
    QvrModelList& operator=(const QvrModelList&) = delete;

    // The next model in list order, read completely; empty after the last one. A model
    // offset listed twice is read twice.
    std::shared_ptr<QvrModel> nextModel();

    // Model header offsets in list order.
    const std::vector<uint32_t>& modelOffsets() const { return offsets; }
    // The model whose header is at `offset`, read completely.
    std::shared_ptr<QvrModel> modelAt(uint32_t offset);
    // Bytes of the uncompressed data, that every model is read from.
    uint32_t dataSize() const { return size; }

    // Lets the inflated data of a compressed file go, for a caller that reads no more
    // models: every later read fails as one past the end of the data would.
    void releaseData() { stream.releaseData(); }

  private:
    // Follows the list from its head, filling `offsets`.
    void walk();

    std::vector<uint32_t> offsets;
    QvrModelInStream stream;
    uint32_t size;
    uint32_t nextIndex = 0;
};

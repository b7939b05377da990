// RwFrameListSection: the frame hierarchy of a clump (section id 14).
//
//   {14, 16 + 56n + extensions}
//     {1, 4 + 56n}  uint32 frame count n, then n frame records of 56 bytes:
//                      0  float[4][3]  right, up, at and position vectors
//                     48  int32        parent frame index, -1 for a root
//                     52  uint16       matrix flags, low half
//                     54  uint16       matrix flags, high half
//     n frame extension sections {3, e}, one per frame, in frame order
//
// `frames` and the list's elements (the extensions) are given the same length by the
// builder; frame i is record i with extension i.
#pragma once

#include <cstdint>

#include "core/data_container.h"
#include "core/element_types.h"
#include "rw/frame_extension_section.h"
#include "rw/list_section.h"

class RwSectionInStream;

class RwFrameListSection final : public RwListSection<RwFrameExtensionSection, kRwFrameListId> {
  public:
    static_assert(sizeof(NodeData) == 56);

    int32_t getStructSize() override { return sumSizes(frames.getSerializedSize()); }
    void writeStruct(RsOutStream& out) override { frames.serialize(out); }
    void readStruct(RwSectionInStream& in) override;
    // Reads the Struct into `frames` and returns the frame count, checked against the bytes
    // the extensions need: readStruct without the extension array, for readers that take the
    // extensions one at a time.
    uint32_t readFrameRecords(RwSectionInStream& in);

    DataContainer<NodeData> frames;
};

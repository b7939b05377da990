#include "rw/frame_list_section.h"

#include "rw/section_in_stream.h"
#include "rw/section_parts.h"

// ---- Reading ------------------------------------------------------------------------------

void RwFrameListSection::readStruct(RwSectionInStream& in) {
    allocate(readFrameRecords(in), nullptr);
}

uint32_t RwFrameListSection::readFrameRecords(RwSectionInStream& in) {
    const uint32_t frameCount = in.readUInt32();
    readPart(in, frames, frameCount);
    // One extension section per frame follows, each at least its header.
    in.checkAvailable(frameCount, kRwHeaderSize);
    return frameCount;
}

// RwFrameSection: the name plug-in of a frame (section id 0x253F2FE), and RwFrame, the frame
// extension's optional holder of one.
//
//   {0x253F2FE, n}  the n characters of the name: no terminator, no padding
#pragma once

#include <cstdint>

#include "core/strings.h"
#include "rw/optional_section.h"
#include "rw/section.h"

class RwSectionInStream;

class RwFrameSection final : public SizedString, public RwSection<kRwFrameNameId> {
  public:
    RwFrameSection() = default;
    explicit RwFrameSection(const char* text) : SizedString(text) {}
    RwFrameSection(const char* characters, uint32_t length) : SizedString(characters, length) {}

    // No block is larger than 2^31 - 1 bytes, so the count always fits.
    int32_t getContentSize() override { return static_cast<int32_t>(getDataSize()); }
    void writeContent(RsOutStream& out) override { writeData(out); }
};

class RwFrame : public RwOptionalSection<RwFrameSection> {
  public:
    void load(RwSectionInStream& in) override;
};

// RwBinaryDataSection<id>: an opaque byte block, stored and written back uninterpreted.
//
//   {id, n}  n bytes (nothing when empty)
//
// RwOptionalBinaryDataSection<id> is its optional plug-in holder. Instances: the clump's
// opaque data (0x253F2FA) and the geometry's (0x253F2F8).
#pragma once

#include <cstdint>
#include <utility>

#include "core/data_container.h"
#include "rw/optional_section.h"
#include "rw/section.h"
#include "rw/section_in_stream.h"
#include "rw/section_parts.h"

template <unsigned id>
class RwBinaryDataSection : public RwSection<id>, public DataContainer<char> {
  public:
    RwBinaryDataSection() = default;
    RwBinaryDataSection(const char* bytes, uint32_t size) : DataContainer<char>(size, bytes) {}

    // No block is larger than 2^31 - 1 bytes, so the count always fits.
    int32_t getContentSize() override { return static_cast<int32_t>(getDataSize()); }
    void writeContent(RsOutStream& out) override { writeData(out); }
};

template <unsigned id>
class RwOptionalBinaryDataSection : public RwOptionalSection<RwBinaryDataSection<id>> {
  public:
    void load(RwSectionInStream& in) override;
};

// ---- Reading ------------------------------------------------------------------------------

template <unsigned id>
void RwOptionalBinaryDataSection<id>::load(RwSectionInStream& in) {
    RwBinaryDataSection<id> section;
    readPart(in, section, in.sectionHeader.size);
    this->emplace(std::move(section));
}

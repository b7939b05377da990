// RwFixedSection<Data, id>: a section whose content is one plain record, written as its
// memory image in one block.
//
//   {id, sizeof(Data)}  the record's bytes
//
// RwOptionalFixedSection<Data, id> is its optional plug-in holder.
#pragma once

#include <cstdint>
#include <type_traits>

#include "rw/optional_section.h"
#include "rw/section.h"
#include "rw/section_in_stream.h"

template <typename Data, unsigned id>
class RwFixedSection : public RwSection<id> {
    static_assert(std::is_trivially_copyable_v<Data>, "the record is written as its memory image");

  public:
    static constexpr int32_t kContentSize = static_cast<int32_t>(sizeof(Data));

    RwFixedSection() = default;
    explicit RwFixedSection(const Data& data) : record(data) {}
    RwFixedSection(const RwFixedSection&) = default;
    RwFixedSection& operator=(const RwFixedSection&) = default;
    // Some records get a class of their own (right to render), others are held as this one:
    // an RsReference must destroy either kind as what it is.
    virtual ~RwFixedSection() = default;

    int32_t getContentSize() override { return kContentSize; }
    void writeContent(RsOutStream& out) override { out.write(&record, sizeof record); }

    Data record{};
};

template <typename Data, unsigned id>
class RwOptionalFixedSection : public RwOptionalSection<RwFixedSection<Data, id>> {
  public:
    void load(RwSectionInStream& in) override;
};

// ---- Reading ------------------------------------------------------------------------------

template <typename Data, unsigned id>
void RwOptionalFixedSection<Data, id>::load(RwSectionInStream& in) {
    RwFixedSection<Data, id> section;
    in.read(&section.record, sizeof section.record);
    this->emplace(section);
}

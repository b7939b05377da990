// RwAtomicSection: binds a geometry to a frame (section id 20); RwAtomicList: the atomics of
// a clump, written one after another straight into the clump's content.
//
//   {20, 40 + e}
//     {1, 16}  0  uint32  frame index in the frame list
//              4  uint32  geometry index in the geometry list
//              8  uint32  flags, 5: collision test (0x01) and render (0x04)
//             12  uint32  0
//     {3, e}   the right-to-render section when present (e = 20), else nothing (e = 0)
//
// An atomic without plug-ins takes 52 bytes.
#pragma once

#include <cstdint>

#include "core/container.h"
#include "rw/right_to_render_section.h"
#include "rw/section.h"

class RwSectionInStream;

class RwAtomicSection final : public RwExtendableContainerSection<kRwAtomicId>,
                              public StaticContainer<unsigned int, 2> {
  public:
    // The Struct, as stored.
    struct StructRecord {
        uint32_t frameIndex;
        uint32_t geometryIndex;
        uint32_t flags;
        uint32_t unused;
    };
    static_assert(sizeof(StructRecord) == 16);
    static constexpr int32_t kStructSize = sizeof(StructRecord);
    static constexpr uint32_t kFlags = 0x01 | 0x04;

    int32_t getStructSize() override { return kStructSize; }
    void writeStruct(RsOutStream& out) override;
    PtrArray<RwContent> getChildren() override { return {}; }
    PtrArray<RwContent> getExtensions() override { return {&rightToRender}; }
    void readContent(RwSectionInStream& in) override;

    // Slot 0 and slot 1 of the index pair, by name.
    unsigned int& frameIndex() { return values[0]; }
    unsigned int& geometryIndex() { return values[1]; }
    unsigned int frameIndex() const { return values[0]; }
    unsigned int geometryIndex() const { return values[1]; }

    RwRightToRender rightToRender{false};
};

// An atomic that reads is at least its header, its Struct and its extension header.
template <>
inline constexpr uint32_t kRwMinimumReadSize<RwAtomicSection> =
    kRwHeaderSize + kRwHeaderSize + RwAtomicSection::kStructSize + kRwHeaderSize;

class RwAtomicList final : public RwContent, public ObjArray<RwAtomicSection> {
  public:
    void write(RsOutStream& out) override;
    int32_t getSize() override;
    void setVersion(RwVersion version) override;
    // Reads every atomic not read yet.
    virtual void read(RwSectionInStream& in);
};

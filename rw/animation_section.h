// RwAnimationSection: the bone hierarchy plug-in of a frame (section id 286, 0x11E), and
// RwAnimation, the frame extension's optional holder of one.
//
//   {286, 12} for a bone that is not a skeleton root, {286, 20 + 12n} for a root of n bones
//      0  uint32  version, 0x100
//      4  int32   node id: the bone id of the frame
//      8  uint32  entry count n
//     12  uint32  flags, 0                only when n is not 0
//     16  uint32  key frame size, 36      only when n is not 0
//     20  n x 12  entries: uint32 bone id, bone index, flags
#pragma once

#include <cstdint>

#include "core/data_container.h"
#include "core/element_types.h"
#include "rw/optional_section.h"
#include "rw/section.h"

class RwSectionInStream;

class RwAnimationSection final : public RwSizedSection<kRwBoneHierarchyId> {
  public:
    // What every bone stores, as stored.
    struct Head {
        uint32_t version;
        int32_t nodeId;
        uint32_t entryCount;
    };
    static_assert(sizeof(Head) == 12);
    // What a skeleton root stores between its head and its entries.
    struct HierarchyHead {
        uint32_t flags;
        uint32_t keyFrameSize;
    };
    static_assert(sizeof(HierarchyHead) == 8);

    static constexpr uint32_t kVersion = 0x100;
    // Bytes of one key frame of the standard animation scheme (a quaternion, a translation,
    // the time and a link to the previous frame) that the hierarchy is animated with.
    static constexpr uint32_t kKeyFrameSize = 36;

    RwAnimationSection() = default;
    RwAnimationSection(int32_t boneId, const DataArray<StaticVector<unsigned int, 3>>& entries)
        : nodeId(boneId), hierarchy(entries) {}

    int32_t computeContentSize() override;
    void writeContent(RsOutStream& out) override;

    int32_t nodeId = -1;
    // Empty for every frame but the root of a skeleton.
    DataArray<StaticVector<unsigned int, 3>> hierarchy;
};

class RwAnimation : public RwOptionalSection<RwAnimationSection> {
  public:
    void load(RwSectionInStream& in) override;
};

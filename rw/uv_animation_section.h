// The UV animation plug-in of a material (section id 309, 0x135), and its holder.
//
//   {309, 48}
//     {1, 36}  the 36-byte animation record, carried as stored
#pragma once

#include <cstdint>

#include "rw/optional_section.h"
#include "rw/section.h"

class RwSectionInStream;

// Not interpreted by this system: read and written as it stands.
struct RwUVAnimationData {
    uint8_t bytes[36] = {};
};
static_assert(sizeof(RwUVAnimationData) == 36);

class RwUVAnimationSection final : public RwSection<kRwUvAnimationId> {
  public:
    // The content, as stored.
    struct Content {
        RwSectionHeader structHeader;
        RwUVAnimationData record;
    };
    static_assert(sizeof(Content) == 48);
    static constexpr int32_t kContentSize = sizeof(Content);

    RwUVAnimationSection() = default;
    explicit RwUVAnimationSection(const RwUVAnimationData& data) : record(data) {}

    int32_t getContentSize() override { return kContentSize; }
    void writeContent(RsOutStream& out) override;

    RwUVAnimationData record;
};

class RwUVAnimation : public RwOptionalSection<RwUVAnimationSection> {
  public:
    void load(RwSectionInStream& in) override;
};

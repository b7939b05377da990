// RwFrameExtensionSection: the extension section (id 3) of one frame, holding its plug-ins.
//
//   {3, hierarchy + name}
//     the bone hierarchy section, when present
//     the frame name section, when present
//
// The bone hierarchy goes before the name, the reverse of the member order: readers expect
// it there.
#pragma once

#include <cstdint>

#include "rw/animation_section.h"
#include "rw/frame_section.h"
#include "rw/section.h"

class RwSectionInStream;

class RwFrameExtensionSection final : public RwSizedSection<kRwExtensionId> {
  public:
    int32_t computeContentSize() override { return sumSizes(name.getSize(), animation.getSize()); }
    void writeContent(RsOutStream& out) override {
        animation.write(out);
        name.write(out);
    }
    void setVersion(RwVersion newVersion) override {
        RwSizedSection::setVersion(newVersion);
        name.setVersion(newVersion);
        animation.setVersion(newVersion);
    }
    void readContent(RwSectionInStream& in) override;

    RwFrame name;
    RwAnimation animation;
};

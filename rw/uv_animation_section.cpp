#include "rw/uv_animation_section.h"

#include "rw/section_in_stream.h"

void RwUVAnimationSection::writeContent(RsOutStream& out) {
    const Content content{rwHeader(kRwStructId, sizeof(RwUVAnimationData), version), record};
    out.write(&content, sizeof content);
}

// ---- Reading ------------------------------------------------------------------------------

void RwUVAnimation::load(RwSectionInStream& in) {
    RwUVAnimationSection section;
    in.beginSection(kRwStructId);
    in.read(&section.record, sizeof section.record);
    // Leaving the Struct gives the extension back as the current section, so that the
    // plug-ins after this one are read too.
    in.endSection();
    emplace(section);
}

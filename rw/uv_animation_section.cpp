#include "rw/uv_animation_section.h"

void RwUVAnimationSection::writeContent(RsOutStream& out) {
    struct {
        RwSectionHeader structHeader;
        RwUVAnimationData record;
    } content{{kRwStructId, sizeof(RwUVAnimationData), kRwLibraryStamp}, record};
    static_assert(sizeof content == kContentSize);
    out.write(&content, sizeof content);
}

// ---- Reading ------------------------------------------------------------------------------
// Not read back yet; the section reader fills this body.

void RwUVAnimation::load(RwSectionInStream&) {}

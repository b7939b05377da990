#include "rw/right_to_render_section.h"

// ---- Reading ------------------------------------------------------------------------------
// Not read back yet; the section reader fills these bodies.

void RwRightToRender::load(RwSectionInStream&) {}

bool RwRightToRender::tryRead(RwSectionInStream&) {
    return false;
}

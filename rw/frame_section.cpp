#include "rw/frame_section.h"

// ---- Reading ------------------------------------------------------------------------------
// Not read back yet; the section reader fills this body.

void RwFrame::load(RwSectionInStream&) {}

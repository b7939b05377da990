#include "rw/frame_list_section.h"

// ---- Reading ------------------------------------------------------------------------------
// Not read back yet; the section reader fills this body.

void RwFrameListSection::readStruct(RwSectionInStream&) {}

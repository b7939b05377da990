#include "rw/frame_extension_section.h"

// ---- Reading ------------------------------------------------------------------------------
// Not read back yet; the section reader fills this body.

void RwFrameExtensionSection::readContent(RwSectionInStream&) {}

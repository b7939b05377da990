#include "rw/frame_section.h"

#include <utility>

#include "rw/section_in_stream.h"
#include "rw/section_parts.h"

// ---- Reading ------------------------------------------------------------------------------

// The whole content is the name, without terminator or padding.
void RwFrame::load(RwSectionInStream& in) {
    RwFrameSection section;
    readPart(in, section, in.sectionHeader.size);
    emplace(std::move(section));
}

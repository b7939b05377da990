#include "rw/frame_extension_section.h"

#include "rw/section_in_stream.h"

// ---- Reading ------------------------------------------------------------------------------

// The section is itself the extension section: its plug-ins follow its header directly.
void RwFrameExtensionSection::readContent(RwSectionInStream& in) {
    in.readExtensions({&name, &animation});
}

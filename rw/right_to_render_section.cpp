#include "rw/right_to_render_section.h"

#include "rw/section_in_stream.h"

namespace {

// The renderers an owner accepts: the skin (0x116) and material effects (0x120) plug-ins for
// an atomic, the plug-in 0x131 for a material.
bool accepts(bool forMaterial, uint32_t pluginId) {
    if (forMaterial) {
        return pluginId == 0x131;
    }
    return pluginId == 0x116 || pluginId == 0x120;
}

}  // namespace

// ---- Reading ------------------------------------------------------------------------------

void RwRightToRender::load(RwSectionInStream& in) {
    RwRightToRenderData record;
    in.read(&record, sizeof record);
    emplace(record);
}

bool RwRightToRender::tryRead(RwSectionInStream& in) {
    if (isPresent() || in.sectionHeader.id != RwRightToRenderSection::kSectionId) {
        return false;
    }
    // A record for a renderer that this owner cannot use is consumed and dropped.
    RwRightToRenderData record;
    in.read(&record, sizeof record);
    if (accepts(forMaterial, record.pluginId)) {
        emplace(record);
    }
    return true;
}

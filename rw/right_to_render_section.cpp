#include "rw/right_to_render_section.h"

#include "rw/section_in_stream.h"

namespace {

// The renderers an owner accepts. A plug-in is named by its registered id, which for the skin
// and material effects plug-ins is their section id: those two for an atomic, the plug-in
// 0x131 for a material.
bool accepts(bool forMaterial, uint32_t pluginId) {
    if (forMaterial) {
        return pluginId == 0x131;
    }
    return pluginId == kRwSkinId || pluginId == kRwMaterialEffectsId;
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

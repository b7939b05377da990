#include "rw/right_to_render_section.h"

#include "rw/section_in_stream.h"

namespace {

// The renderers an owner accepts, by the registered id of the plug-in whose pipeline draws
// it; for the skin and material effects plug-ins that id is also their section id. An atomic
// is drawn by the skin plug-in (0x116) when it is skinned, or else by the material effects
// plug-in (0x120) when its materials carry effects. A material names 0x131, the pipeline
// delivery system (PDS) plug-in, through which a platform attaches its own pipeline to a
// material.
constexpr uint32_t kPdsPluginId = 0x131;

bool accepts(bool forMaterial, uint32_t pluginId) {
    if (forMaterial) {
        return pluginId == kPdsPluginId;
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
    const RwVersion version = RwVersion::ofStamp(in.sectionHeader.version);
    RwRightToRenderData record;
    in.read(&record, sizeof record);
    if (accepts(forMaterial, record.pluginId)) {
        emplace(record).version = version;
    }
    return true;
}

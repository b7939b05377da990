#include "rw/light_list.h"

#include "core/data_container.h"
#include "rw/section_in_stream.h"

void RwLightList::write(RsOutStream& out) {
    if (count == 0) {
        return;
    }
    // All lights in one block.
    DataContainer<RwLightImage> images(count, nullptr);
    for (uint32_t i = 0; i < count; ++i) {
        images.at(i) = RwLightImage{
            rwHeader(kRwStructId, 4, version),
            data[i].frameIndex,
            rwHeader(kRwLightId, 2 * kRwHeaderSize + sizeof(RwLightData), version),
            rwHeader(kRwStructId, sizeof(RwLightData), version),
            data[i].record,
            rwHeader(kRwExtensionId, 0, version),
        };
    }
    images.writeData(out);
}

// ---- Reading ------------------------------------------------------------------------------

void RwLightList::read(RwSectionInStream& in) {
    for (uint32_t i = 0; i < count; ++i) {
        RwLight& light = data[i];
        if (light.loaded) {
            continue;
        }
        in.beginSection(kRwStructId);
        version = RwVersion::ofStamp(in.sectionHeader.version);
        light.frameIndex = in.readUInt32();
        in.beginSection(kRwLightId);
        in.beginSection(kRwStructId);
        in.read(&light.record, sizeof light.record);
        // A light's plug-ins are not kept.
        in.skipSection(kRwExtensionId);
        light.loaded = true;
    }
}

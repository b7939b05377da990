#include "rw/clump_reading.h"

#include "rw/section.h"

namespace {

// The geometry list's own reader keeps every geometry; a visitor gets them one at a time.
void readGeometries(RwSectionInStream& in, RwGeometryListSection& list,
                    const RwGeometryVisitor& visit) {
    list.readHeader(in);
    if (!visit) {
        list.readContent(in);
        return;
    }
    const uint32_t count = in.readUInt32();
    in.checkAvailable(count, kRwMinimumReadSize<RwGeometrySection>);
    for (uint32_t i = 0; i < count; ++i) {
        RwGeometrySection geometry;
        geometry.readHeader(in);
        geometry.readContent(in);
        visit(i, geometry);
    }
}

}  // namespace

void readClump(RwSectionInStream& in, RwClumpSection& clump, uint32_t& cameraCount,
               const RwGeometryVisitor& visit) {
    clump.readHeader(in);
    const uint32_t structSize = in.sectionHeader.size;
    const uint32_t atomicCount = in.readUInt32();
    uint32_t lightCount = 0;
    cameraCount = 0;
    if (structSize >= RwClumpSection::kStructSize) {
        lightCount = in.readUInt32();
        cameraCount = in.readUInt32();
    }
    if (in.tell() < in.sectionEnd) {
        in.seekChecked(in.sectionEnd);
    }
    clump.readContent(in);

    clump.frameList.readHeader(in);
    clump.frameList.readContent(in);
    readGeometries(in, clump.geometryList, visit);

    in.checkAvailable(atomicCount, kRwMinimumReadSize<RwAtomicSection>);
    clump.atomics.allocate(atomicCount, nullptr);
    clump.atomics.read(in);
    in.checkAvailable(lightCount, RwLight::kSize);
    clump.lights.allocate(lightCount, nullptr);
    clump.lights.read(in);
    in.checkAvailable(cameraCount, 2 * kRwHeaderSize);
    for (uint32_t i = 0; i < cameraCount; ++i) {
        in.readSectionHeader(kRwStructId);
        in.skipChecked(in.sectionHeader.size);
        in.readSectionHeader(kRwCameraId);
        in.skipChecked(in.sectionHeader.size);
    }

    in.beginSection(kRwExtensionId);
    in.readExtensions({&clump.binaryData});
}

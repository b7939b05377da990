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
    RwClumpSection::StructRecord counts{};
    counts.atomicCount = in.readUInt32();
    if (structSize >= sizeof counts) {
        counts.lightCount = in.readUInt32();
        counts.cameraCount = in.readUInt32();
    }
    cameraCount = counts.cameraCount;
    in.skipToSectionEnd();
    clump.readContent(in);

    clump.frameList.readHeader(in);
    clump.frameList.readContent(in);
    readGeometries(in, clump.geometryList, visit);

    in.checkAvailable(counts.atomicCount, kRwMinimumReadSize<RwAtomicSection>);
    clump.atomics.allocate(counts.atomicCount, nullptr);
    clump.atomics.read(in);
    in.checkAvailable(counts.lightCount, RwLight::kSize);
    clump.lights.allocate(counts.lightCount, nullptr);
    clump.lights.read(in);
    in.checkAvailable(cameraCount, 2 * kRwHeaderSize);
    for (uint32_t i = 0; i < cameraCount; ++i) {
        in.skipSection(kRwStructId);
        in.skipSection(kRwCameraId);
    }

    in.beginSection(kRwExtensionId);
    in.readExtensions({&clump.binaryData});
}

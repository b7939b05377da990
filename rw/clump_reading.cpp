#include "rw/clump_reading.h"

#include "rw/section.h"

namespace {

// Enters the clump and reads the counts of its Struct, which the frame list follows.
RwClumpSection::StructRecord readClumpHead(RwSectionInStream& in, RwClumpSection& clump) {
    clump.readHeader(in);
    RwClumpSection::StructRecord counts{};
    counts.atomicCount = in.readUInt32();
    const uint32_t structSize = in.sectionHeader.size;
    if (structSize >= sizeof counts &&
        holdsLayout(RwClumpSection::countsLightsAndCameras(clump.version),
                    RwClumpSection::kStructSize, RwClumpSection::kOlderStructSize, structSize)) {
        counts.lightCount = in.readUInt32();
        counts.cameraCount = in.readUInt32();
    }
    in.skipToSectionEnd();
    clump.readContent(in);
    return counts;
}

// The frame list's own reader keeps every extension; a visitor gets them one at a time.
void readFrames(RwSectionInStream& in, RwFrameListSection& list, const RwFrameVisitor& visit) {
    list.readHeader(in);
    if (!visit) {
        list.readContent(in);
        return;
    }
    // All records come before the first extension, so the visitor can be given a frame's record
    // from the list.
    const uint32_t count = list.readFrameRecords(in);
    for (uint32_t i = 0; i < count; ++i) {
        RwFrameExtensionSection extension;
        extension.readHeader(in);
        extension.readContent(in);
        visit(i, list.frames.getData()[i], extension);
    }
}

// The geometry list's own reader keeps every geometry; a visitor gets them one at a time.
void readGeometries(RwSectionInStream& in, RwGeometryListSection& list,
                    const RwGeometryVisitor& visit) {
    list.readHeader(in);
    if (!visit) {
        list.readContent(in);
        return;
    }
    const uint32_t count = list.readElementCount(in);
    for (uint32_t i = 0; i < count; ++i) {
        RwGeometrySection geometry;
        geometry.readHeader(in);
        geometry.readContent(in);
        visit(i, geometry);
    }
}

}  // namespace

void readClump(RwSectionInStream& in, RwClumpSection& clump, uint32_t& cameraCount,
               const RwGeometryVisitor& visitGeometry, const RwFrameVisitor& visitFrame) {
    const RwClumpSection::StructRecord counts = readClumpHead(in, clump);
    cameraCount = counts.cameraCount;
    readFrames(in, clump.frameList, visitFrame);
    readGeometries(in, clump.geometryList, visitGeometry);

    // The count comes from the stream, so it is held against the least size of that many atomics
    // before memory is allocated for them. The lights get the same test.
    in.checkAvailable(counts.atomicCount, kRwMinimumReadSize<RwAtomicSection>);
    clump.atomics.allocate(counts.atomicCount, nullptr);
    clump.atomics.read(in);
    in.checkAvailable(counts.lightCount, RwLight::kSize);
    clump.lights.allocate(counts.lightCount, nullptr);
    clump.lights.read(in);
    // A camera is two sections, so it takes at least two headers.
    in.checkAvailable(cameraCount, 2 * kRwHeaderSize);
    for (uint32_t i = 0; i < cameraCount; ++i) {
        in.skipSection(kRwStructId);
        in.skipSection(kRwCameraId);
    }

    in.beginSection(kRwExtensionId);
    in.readExtensions({&clump.binaryData});
}

void readClumpFrames(RwSectionInStream& in, RwFrameListSection& list, const RwFrameVisitor& visit) {
    RwClumpSection clump;
    readClumpHead(in, clump);
    readFrames(in, list, visit);
}

void readClumpGeometries(RwSectionInStream& in, const RwGeometryVisitor& visit) {
    RwClumpSection clump;
    readClumpHead(in, clump);
    // The frame list is read through as readClump() reads it, not skipped by its header's
    // size: a list whose size says more than its records and extensions hold is followed
    // by the geometry list where readClump() finds it.
    RwFrameListSection frames;
    readFrames(in, frames, [](uint32_t, const NodeData&, RwFrameExtensionSection&) {});
    readGeometries(in, clump.geometryList, visit);
}

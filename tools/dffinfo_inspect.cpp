/*
 * Lists the section headers of a file as a flat list with depths, then reads the clump with the
 * section readers. inspectDff runs SectionWalk first, on the raw bytes, and readClump second, on
 * the stream, so that a reader that throws leaves the list behind. SectionWalk recurses into
 * containers and also keeps the counts at the head of each geometry. readClump must take the parts
 * in stream order, since each read starts where the last one stopped.
 */
#include "tools/dffinfo_inspect.h"

#include <cstring>

#include "core/messages.h"
#include "rw/frame_section.h"
#include "rw/geometry_list_section.h"
#include "rw/section_header.h"

namespace {

constexpr uint32_t kCameraId = 5;
constexpr uint32_t kLightId = 18;
constexpr uint32_t kUvAnimationId = 309;
// Real streams nest a few levels deep; a file that nests deeper is shown down to here.
constexpr uint32_t kMaxDepth = 16;

// Sections whose content is a sequence of sections. Inside an extension the plug-ins are
// leaves, except the UV animation, which wraps its record in a Struct.
bool isContainer(uint32_t id, uint32_t parentId) {
    if (parentId == kRwExtensionId) {
        return id == kUvAnimationId;
    }
    switch (id) {
        case kRwExtensionId:
        case 6:   // texture
        case 7:   // material
        case 8:   // material list
        case 14:  // frame list
        case 15:  // geometry
        case 16:  // clump
        case kLightId:
        case 20:  // atomic
        case 26:  // geometry list
            return true;
        default:
            return false;
    }
}

class SectionWalk {
  public:
    // Keeps only the pointer and the reference: the buffer and the result must outlive the walk.
    SectionWalk(const char* fileBytes, DffInspection& result)
        : bytes(fileBytes), inspection(result) {}

    // Lists the sections between `begin` and `end`, and those inside the containers among
    // them.
    void walk(uint32_t begin, uint32_t end, uint32_t depth, uint32_t parentId) {
        // Offsets count from the start of the buffer at every depth. Each round moves on by at
        // least one header, so a run of sections with size 0 still ends.
        uint32_t position = begin;
        while (position < end) {
            DffSectionEntry entry;
            entry.offset = position;
            entry.depth = depth;
            // Too few bytes for a header: with 5 bytes left, a stray entry of size 5 ends this
            // level.
            if (end - position < sizeof(RwSectionHeader)) {
                entry.stray = true;
                entry.size = end - position;
                inspection.sections.push_back(entry);
                return;
            }
            RwSectionHeader header;
            std::memcpy(&header, bytes + position, sizeof header);
            entry.id = header.id;
            entry.size = header.size;
            entry.stamp = header.version;
            const uint32_t contentBegin = position + sizeof header;
            // Summed in 64 bits: content at 12 with a size of 0xFFFFFFFF would wrap to 11 in 32
            // bits and pass for a section that fits.
            const uint64_t declaredEnd = uint64_t{contentBegin} + header.size;
            entry.cut = declaredEnd > end;
            const uint32_t contentEnd = entry.cut ? end : static_cast<uint32_t>(declaredEnd);
            if (header.id == RwStringSection::kSectionId || header.id == kRwFrameNameId) {
                entry.hasText = true;
                entry.text = textAt(contentBegin, contentEnd);
            }
            // Stored as a copy before the recursion, which gives the parent-first order. The code
            // below keeps to the local entry, since the recursion may move the vector's elements.
            inspection.sections.push_back(entry);

            // Depth 2 is clump, geometry list, geometry. A head is pushed even when its counts
            // cannot be read, so that the position in geometryHeads stays the geometry's index.
            if (header.id == RwGeometrySection::kSectionId &&
                parentId == RwGeometryListSection::kSectionId && depth == 2) {
                inspection.geometryHeads.push_back(geometryHead(contentBegin, contentEnd));
            }
            // A cut container still shows what it holds, as far as the bytes go.
            if (isContainer(header.id, parentId) && depth < kMaxDepth) {
                walk(contentBegin, contentEnd, depth + 1, header.id);
            }
            if (entry.cut) {
                return;
            }
            position = contentEnd;
        }
    }

  private:
    // Only the part that is kept is searched for a zero, so a zero beyond the first 64 bytes has
    // no effect, and a text without one is cut at 64. Empty content gives an empty string.
    std::string textAt(uint32_t begin, uint32_t end) const {
        uint32_t length = end - begin;
        if (length > DffInspection::kPreviewLength) {
            length = DffInspection::kPreviewLength;
        }
        const char* text = bytes + begin;
        const void* zero = std::memchr(text, 0, length);
        if (zero != nullptr) {
            length = static_cast<uint32_t>(static_cast<const char*>(zero) - text);
        }
        return std::string(text, length);
    }

    // The geometry's content starts with its Struct, which starts with the counts.
    DffGeometryHead geometryHead(uint32_t begin, uint32_t end) const {
        DffGeometryHead head;
        constexpr uint32_t kHeadSize = 16;
        // The Struct's header and the 16 bytes of counts must lie within the content; walk has
        // already pulled `end` back to the bytes that exist.
        if (end - begin < sizeof(RwSectionHeader) + kHeadSize) {
            return head;
        }
        RwSectionHeader structHeader;
        std::memcpy(&structHeader, bytes + begin, sizeof structHeader);
        if (structHeader.id != kRwStructId || structHeader.size < kHeadSize) {
            return head;
        }
        const char* counts = bytes + begin + sizeof structHeader;
        head.known = true;
        // Two bytes of flags, two single bytes, then three 32-bit counts at 4, 8 and 12. The
        // copies take the bytes in the order of the host, which must be that of the file.
        std::memcpy(&head.formatFlags, counts, 2);
        head.textureSetCount = static_cast<uint8_t>(counts[2]);
        head.nativeFlags = static_cast<uint8_t>(counts[3]);
        std::memcpy(&head.triangleCount, counts + 4, 4);
        std::memcpy(&head.vertexCount, counts + 8, 4);
        std::memcpy(&head.morphTargetCount, counts + 12, 4);
        return head;
    }

    const char* bytes;
    DffInspection& inspection;
};

}  // namespace

const char* sectionName(uint32_t id) {
    switch (id) {
        case 1:
            return "Struct";
        case 2:
            return "string";
        case 3:
            return "extension";
        case kCameraId:
            return "camera";
        case 6:
            return "texture";
        case 7:
            return "material";
        case 8:
            return "material list";
        case 14:
            return "frame list";
        case 15:
            return "geometry";
        case 16:
            return "clump";
        case kLightId:
            return "light";
        case 20:
            return "atomic";
        case 26:
            return "geometry list";
        case 0x1F:
            return "right to render";
        case 0x116:
            return "skin";
        case 0x11E:
            return "bone hierarchy";
        case 0x120:
            return "material effects";
        case kUvAnimationId:
            return "UV animation";
        case 0x50E:
            return "bin mesh";
        case 0x253F2F6:
            return "specular material data";
        case 0x253F2F8:
            return "opaque geometry data";
        case 0x253F2F9:
            return "extra vertex colours";
        case 0x253F2FA:
            return "opaque clump data";
        case 0x253F2FC:
            return "reflection material data";
        case 0x253F2FD:
            return "breakable geometry data";
        case kRwFrameNameId:
            return "frame name";
        default:
            return "unknown";
    }
}

void readClump(RwSectionInStream& in, RwClumpSection& clump, uint32_t& cameraCount) {
    clump.readHeader(in);
    // Older streams count only the atomics: their Struct is 4 bytes.
    const uint32_t structSize = in.sectionHeader.size;
    const uint32_t atomicCount = in.readUInt32();
    uint32_t lightCount = 0;
    cameraCount = 0;
    // Any Struct shorter than kStructSize is taken for the old form, and the lights and cameras
    // stay 0.
    if (structSize >= RwClumpSection::kStructSize) {
        lightCount = in.readUInt32();
        cameraCount = in.readUInt32();
    }
    // Steps over what is left of the Struct, so that the frame list's header is read from the
    // right place.
    if (in.tell() < in.sectionEnd) {
        in.seekChecked(in.sectionEnd);
    }
    clump.readContent(in);

    clump.frameList.readHeader(in);
    clump.frameList.readContent(in);
    clump.geometryList.readHeader(in);
    clump.geometryList.readContent(in);

    // The count is checked against the least an atomic can take up before memory is allocated for
    // it; the lights below follow the same order.
    in.checkAvailable(atomicCount, kRwMinimumReadSize<RwAtomicSection>);
    clump.atomics.allocate(atomicCount, nullptr);
    clump.atomics.read(in);
    in.checkAvailable(lightCount, RwLight::kSize);
    clump.lights.allocate(lightCount, nullptr);
    clump.lights.read(in);
    // Each camera is a Struct with its frame, then the camera section.
    in.checkAvailable(cameraCount, 2 * kRwHeaderSize);
    for (uint32_t i = 0; i < cameraCount; ++i) {
        in.readSectionHeader(kRwStructId);
        in.skipChecked(in.sectionHeader.size);
        in.readSectionHeader(kCameraId);
        in.skipChecked(in.sectionHeader.size);
    }

    in.beginSection(kRwExtensionId);
    in.readExtensions({&clump.binaryData});
}

DffInspection inspectDff(BufferStream& file, bool fullMaterialEffects) {
    DffInspection inspection;
    inspection.fileSize = file.getCount();
    try {
        SectionWalk(file.getData(), inspection).walk(0, inspection.fileSize, 0, 0);
        file.seek(0);
        RwSectionInStream in(file, fullMaterialEffects);
        readClump(in, inspection.clump, inspection.cameraCount);
        // Reached only when nothing threw. The clump is filled in place, so what was read before a
        // failure stays.
        inspection.read = true;
    } catch (const RsString& message) {
        inspection.error = message.text();
    } catch (...) {
        inspection.error = msg::unexpectedError.text;
    }
    return inspection;
}

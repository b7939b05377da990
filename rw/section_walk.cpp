#include "rw/section_walk.h"

#include "core/finding_text.h"
#include "core/strings.h"
#include "rw/animation_section.h"
#include "rw/check_messages.h"
#include "rw/geometry_section.h"
#include "rw/material_section.h"
#include "rw/rw_version.h"
#include "rw/section_header.h"
#include "rw/section_ids.h"
#include "rw/skin_section.h"

namespace {

// Real streams nest a few levels deep; a file that nests deeper is shown down to here.
constexpr uint32_t kMaxDepth = 16;
// A converted clump's geometries sit at this depth: clump, geometry list, geometry.
constexpr uint32_t kGeometryDepth = 2;
// The buffers that readers copy texture and mask names into.
constexpr uint32_t kReadersTextureName = 128;
// The releases whose layouts readers know: 3.1 to 3.6.0.3, as RenderWare numbers them.
constexpr uint32_t kEarliestKnownVersion = 0x31000;
constexpr uint32_t kLatestKnownVersion = 0x36003;

bool entered(uint32_t id, uint32_t parentId) {
    const RwSectionKind* kind = rwSectionKind(id);
    return kind != nullptr && kind->holdsSections && (parentId != kRwExtensionId || kind->plugIn);
}

class SectionWalk {
  public:
    SectionWalk(RsInStream& file, RwSectionWalk& into, RwSectionVisitor* visitor)
        : bytes(file), description(into), tree(visitor) {}

    // Lists the sections between `begin` and `end`, and those inside the containers among
    // them. `geometry` is the layout of the geometry whose content or extension this is.
    void walk(uint32_t begin, uint32_t end, uint32_t depth, uint32_t parentId,
              RwGeometryLayout* geometry) {
        uint32_t position = begin;
        while (position < end) {
            RwSectionEntry entry;
            entry.offset = position;
            entry.depth = depth;
            if (end - position < sizeof(RwSectionHeader)) {
                entry.stray = true;
                entry.size = end - position;
                error(said(checkmsg::kTooFewForAHeader, entry.size, position));
                visit(entry, false);
                return;
            }
            RwSectionHeader header;
            copyAt(position, &header, sizeof header);
            entry.id = header.id;
            entry.size = header.size;
            entry.stamp = header.version;
            const uint32_t contentBegin = position + sizeof header;
            const uint64_t declaredEnd = uint64_t{contentBegin} + header.size;
            entry.cut = declaredEnd > end;
            const uint32_t contentEnd = entry.cut ? end : static_cast<uint32_t>(declaredEnd);
            if (entry.cut) {
                error(said(checkmsg::kSectionPastItsParent, rwSectionName(header.id), header.id,
                           position));
            }
            if (header.id == kRwStringId || header.id == kRwFrameNameId) {
                entry.hasText = true;
                entry.text = textAt(contentBegin, contentEnd);
            }
            // A texture native's name, in its Struct behind the platform and the modes.
            constexpr uint32_t kNativeNameAt = sizeof(RwSectionHeader) + 8;
            if (header.id == kRwTextureNativeId &&
                contentEnd - contentBegin >= kNativeNameAt + 32) {
                entry.hasText = true;
                entry.text =
                    textAt(contentBegin + kNativeNameAt, contentBegin + kNativeNameAt + 32);
            }
            if (header.id == kRwStringId && header.size == 0) {
                warning(said(checkmsg::kEmptyString, position));
            }
            noteStrays(header, parentId, position, contentBegin, contentEnd);
            if (header.id == kRwStructId && position == begin) {
                noteStructOf(parentId, header, position);
            }

            RwGeometryLayout* inner = nullptr;
            if (header.id == kRwGeometryId && parentId == kRwGeometryListId &&
                depth == kGeometryDepth) {
                description.layouts.emplace_back();
                inner = &description.layouts.back();
            } else if (geometry != nullptr) {
                notePart(*geometry, header, parentId, position == begin, contentBegin, contentEnd);
                if (header.id == kRwExtensionId && parentId == kRwGeometryId) {
                    inner = geometry;
                }
            }

            // A cut container still shows what it holds, as far as the bytes go.
            const bool children =
                entered(header.id, parentId) && depth < kMaxDepth && contentBegin < contentEnd;
            visit(entry, children);
            if (header.id == kRwStringId && parentId == kRwTextureId && tree != nullptr) {
                tree->textureName(
                    textAt(contentBegin, contentEnd, RwSectionVisitor::kLongestTextureName));
            }
            if (children) {
                // A file that cannot be read any further still gets whole reports.
                try {
                    walk(contentBegin, contentEnd, depth + 1, header.id, inner);
                } catch (...) {
                    endChildren();
                    throw;
                }
                endChildren();
            }
            if (entry.cut) {
                return;
            }
            position = contentEnd;
        }
    }

    // After the walk: what many sections may share, one line each.
    void finish() {
        if (longTextureNames.count != 0) {
            error(said(checkmsg::kLongTextureName,
                       counted(longTextureNames.count, "string section of a texture is",
                               "string sections of textures are")
                           .c_str(),
                       longTextureNames.value, longTextureNames.first));
        }
        if (hierarchyVersions.count != 0) {
            error(
                said(checkmsg::kHierarchyVersion,
                     counted(hierarchyVersions.count, "bone hierarchy has", "bone hierarchies have")
                         .c_str(),
                     hierarchyVersions.value, hierarchyVersions.first));
        }
        if (layoutsAgainstStamps.count != 0) {
            error(said(checkmsg::kLayoutAgainstStamp,
                       counted(layoutsAgainstStamps.count, "section is", "sections are").c_str(),
                       rwSectionName(firstAgainstStampId), firstAgainstStampId,
                       layoutsAgainstStamps.first, versionText(layoutsAgainstStamps.value).c_str(),
                       firstAgainstStampLayout));
        }
        if (otherStamps.count != 0) {
            warning(said(checkmsg::kMixedStamps,
                         counted(otherStamps.count, "section has", "sections have").c_str(),
                         versionText(firstStamp).c_str(), rwSectionName(firstOtherStampId),
                         firstOtherStampId, otherStamps.first,
                         versionText(otherStamps.value).c_str()));
        }
        if (unknownStamps.count != 0) {
            warning(said(checkmsg::kStampOutsideReleases,
                         counted(unknownStamps.count, "section has", "sections have").c_str(),
                         rwSectionName(firstUnknownStampId), firstUnknownStampId,
                         unknownStamps.first, versionText(unknownStamps.value).c_str()));
        }
    }

  private:
    // Sections that readers trip over whatever holds them; `position` is the header's.
    void noteStrays(const RwSectionHeader& header, uint32_t parentId, uint32_t position,
                    uint32_t begin, uint32_t end) {
        if (position == 0) {
            firstStamp = header.version;
        } else if (header.version != firstStamp) {
            if (otherStamps.count == 0) {
                firstOtherStampId = header.id;
            }
            otherStamps.add(position, header.version);
        }
        const uint32_t version = RwVersion::ofStamp(header.version).library();
        if (version < kEarliestKnownVersion || version > kLatestKnownVersion) {
            if (unknownStamps.count == 0) {
                firstUnknownStampId = header.id;
            }
            unknownStamps.add(position, header.version);
        }
        if (header.id == kRwStringId && parentId == kRwTextureId &&
            header.size > kReadersTextureName) {
            longTextureNames.add(position, header.size);
        }
        if (header.id == kRwBoneHierarchyId && end - begin >= sizeof(uint32_t)) {
            uint32_t hierarchyVersion;
            copyAt(begin, &hierarchyVersion, sizeof hierarchyVersion);
            if (hierarchyVersion != RwAnimationSection::kVersion) {
                hierarchyVersions.add(position, hierarchyVersion);
            }
        }
    }

    void visit(const RwSectionEntry& entry, bool children) {
        if (tree != nullptr) {
            tree->section(entry, children);
        }
    }
    void endChildren() {
        if (tree != nullptr) {
            tree->endChildren();
        }
    }
    void error(std::string text) { description.findings.push_back({true, std::move(text)}); }
    void warning(std::string text) { description.findings.push_back({false, std::move(text)}); }

    std::string textAt(uint32_t begin, uint32_t end,
                       uint32_t longest = RwSectionEntry::kPreviewLength) const {
        uint32_t length = end - begin;
        if (length > longest) {
            length = longest;
        }
        char text[RwSectionVisitor::kLongestTextureName];
        copyAt(begin, text, length);
        return std::string(text, lengthUpToZero(text, length));
    }

    // The walk only reads what lies inside the file.
    void copyAt(uint32_t offset, void* into, uint32_t length) const {
        if (length != 0) {
            bytes.seek(offset);
            bytes.read(into, length);
        }
    }

    // What the readers take from a geometry's Struct and first plug-ins without keeping it.
    void notePart(RwGeometryLayout& layout, const RwSectionHeader& header, uint32_t parentId,
                  bool first, uint32_t begin, uint32_t end) {
        const uint32_t available = end - begin;
        if (parentId == kRwGeometryId && first && header.id == kRwStructId) {
            noteStruct(layout, header, begin, available);
        } else if (parentId == kRwExtensionId && header.id == kRwBinMeshId && !layout.hasBinMesh &&
                   available >= sizeof(RwBinMeshSection::Head)) {
            RwBinMeshSection::Head head;
            copyAt(begin, &head, sizeof head);
            layout.hasBinMesh = true;
            layout.binMeshIndexTotal = head.indexCount;
        } else if (parentId == kRwExtensionId && header.id == kRwSkinId && !layout.hasSkin &&
                   available >= sizeof(RwSkinSection::Head)) {
            noteSkin(layout, header, begin, available);
        }
    }

    void noteStruct(RwGeometryLayout& layout, const RwSectionHeader& header, uint32_t begin,
                    uint32_t available) {
        RwGeometrySection::StructHead head;
        if (available < sizeof head) {
            return;
        }
        copyAt(begin, &head, sizeof head);
        layout.hasHead = true;
        layout.formatFlags = head.formatFlags;
        layout.textureSetCount = head.textureSetCount;
        layout.nativeFlags = head.nativeFlags;
        layout.triangleCount = head.triangleCount;
        layout.vertexCount = head.vertexCount;
        layout.morphTargetCount = head.morphTargetCount;
        layout.structSize = header.size;
        if (head.nativeFlags != 0) {
            return;
        }
        // The layout the readers take: by the stamp, or by the size when it is exactly that
        // of the other release's.
        const bool stamped = RwGeometrySection::storesLighting(RwVersion::ofStamp(header.version));
        const uint64_t withLighting = structEnd(head, begin, available, true);
        const uint64_t withoutLighting = structEnd(head, begin, available, false);
        const bool lighting = holdsLayout(stamped, withLighting, withoutLighting, header.size);
        layout.structSizeMatches = header.size == (lighting ? withLighting : withoutLighting);
        if (lighting != stamped) {
            againstStamp(
                header, begin - sizeof header,
                lighting ? checkmsg::kLaidOutWithLighting : checkmsg::kLaidOutWithoutLighting);
        }
    }

    // Where the counts put the end of a geometry's Struct: the lighting floats or not, the
    // per-vertex sets and triangles, then each morph target with its own has-flags. Each step
    // moves on by at least 24 bytes, so a count that no file could hold ends the walk at the
    // end of the bytes; a Struct cut short of its morph targets has no end.
    uint64_t structEnd(const RwGeometrySection::StructHead& head, uint32_t begin,
                       uint32_t available, bool lighting) const {
        constexpr uint64_t kNoEnd = UINT64_MAX;
        const uint64_t n = head.vertexCount;
        uint64_t position = sizeof head;
        if (lighting) {
            position += RwGeometrySection::kLightingSize;
        }
        if ((head.formatFlags & RwGeometrySection::kPrelit) != 0) {
            position += sizeof(ColorRGBA) * n;
        }
        position += sizeof(FloatVector<2>) * n * RwGeometrySection::storedTextureSets(head);
        position += sizeof(MeshFace) * uint64_t{head.triangleCount};
        for (uint32_t target = 0; target < head.morphTargetCount; ++target) {
            RwGeometrySection::MorphTargetHead morph;
            if (position + sizeof morph > available) {
                return kNoEnd;
            }
            copyAt(begin + static_cast<uint32_t>(position), &morph, sizeof morph);
            position += sizeof morph;
            position += sizeof(Vertex) * n * ((morph.hasPositions != 0) + (morph.hasNormals != 0));
        }
        return position;
    }

    void noteSkin(RwGeometryLayout& layout, const RwSectionHeader& header, uint32_t begin,
                  uint32_t available) {
        RwSkinSection::Head head;
        copyAt(begin, &head, sizeof head);
        layout.hasSkin = true;
        layout.skinSize = header.size;
        layout.skinBoneCount = head.boneCount;
        layout.skinUsedBoneCount = head.usedBoneCount;
        layout.skinMaxWeights = head.maxWeightsPerVertex;
        if (!layout.hasHead) {
            return;
        }
        // Four indices and four weights per vertex of the geometry, then the matrices: with
        // the older layout a word before each and no trailer, else the used bones before
        // the indices and the 12-byte trailer of three counts (bone limit, split meshes,
        // runs) behind the matrices. A trailer that counts split meshes announces more data,
        // whose size is not checked; one whose counts no skin could have is not a trailer,
        // but what lies there when the skin is not what its counts say. The readers take the
        // layout of the stamp, or that of the size when it is exactly the other's.
        const uint64_t older = RwSkinSection::olderLayoutSize(head, layout.vertexCount);
        const uint64_t later = RwSkinSection::laterLayoutSize(head, layout.vertexCount);
        const bool stamped = RwSkinSection::olderLayout(RwVersion::ofStamp(header.version));
        layout.skinOlderLayout = holdsLayout(stamped, older, later, header.size);
        if (layout.skinOlderLayout != stamped) {
            againstStamp(header, begin - sizeof header,
                         layout.skinOlderLayout ? checkmsg::kLaidOutAsOlderSkin
                                                : checkmsg::kLaidOutAsLaterSkin);
        }
        if (layout.skinOlderLayout) {
            layout.skinSizeMatches = header.size == older;
            return;
        }
        const uint64_t trailer = later - sizeof(RwSkinSection::Trailer);
        constexpr uint32_t kMostSplitCounts = 0xFFFF;
        RwSkinSection::Trailer split;
        if (trailer + sizeof split <= available) {
            copyAt(begin + static_cast<uint32_t>(trailer), &split, sizeof split);
            if (split.meshCount != 0 && split.boneLimit <= RwSkinSection::kMaxBones &&
                split.meshCount <= kMostSplitCounts && split.runCount <= kMostSplitCounts) {
                return;
            }
        }
        layout.skinSizeMatches = header.size == later;
    }

    // The Structs of a clump and a material, whose layouts differ by release too.
    void noteStructOf(uint32_t parentId, const RwSectionHeader& header, uint32_t position) {
        const RwVersion version = RwVersion::ofStamp(header.version);
        if (parentId == kRwClumpId) {
            const bool stamped = RwClumpSection::countsLightsAndCameras(version);
            if (holdsLayout(stamped, RwClumpSection::kStructSize, RwClumpSection::kOlderStructSize,
                            header.size) != stamped) {
                againstStamp(
                    header, position,
                    stamped ? checkmsg::kLaidOutAsOlderClump : checkmsg::kLaidOutAsLaterClump);
            }
        } else if (parentId == kRwMaterialId) {
            const bool stamped = RwMaterialSection::storesSurfaceProperties(version);
            if (holdsLayout(stamped, RwMaterialSection::kStructSize,
                            RwMaterialSection::kOlderStructSize, header.size) != stamped) {
                againstStamp(
                    header, position,
                    stamped ? checkmsg::kLaidOutWithoutSurface : checkmsg::kLaidOutWithSurface);
            }
        }
    }

    // A section laid out for another release than its stamp names, as `layout` says.
    void againstStamp(const RwSectionHeader& header, uint32_t position, const char* layout) {
        if (layoutsAgainstStamps.count == 0) {
            firstAgainstStampId = header.id;
            firstAgainstStampLayout = layout;
        }
        layoutsAgainstStamps.add(position, header.version);
    }

    RsInStream& bytes;
    RwSectionWalk& description;
    RwSectionVisitor* tree;
    RwTally longTextureNames;   // value: the content size
    RwTally hierarchyVersions;  // value: the version
    RwTally unknownStamps;      // value: the stamp
    uint32_t firstUnknownStampId = 0;
    uint32_t firstStamp = 0;  // of the file's first header
    RwTally otherStamps;      // value: the stamp
    uint32_t firstOtherStampId = 0;
    RwTally layoutsAgainstStamps;  // value: the stamp
    uint32_t firstAgainstStampId = 0;
    const char* firstAgainstStampLayout = "";
};

}  // namespace

RwSectionWalk walkSections(RsInStream& file, RwSectionVisitor* tree) {
    RwSectionWalk result;
    SectionWalk walk(file, result, tree);
    walk.walk(0, file.size(), 0, 0, nullptr);
    walk.finish();
    return result;
}

std::string versionText(uint32_t stamp) {
    return RwVersion::ofStamp(stamp).text();
}

#include "tools/dffinfo/dffinfo_inspect.h"

#include <new>
#include <utility>

#include "core/messages.h"
#include "core/rs_failure.h"
#include "rw/clump_check.h"
#include "rw/clump_reading.h"
#include "rw/frame_check.h"
#include "rw/section_header.h"
#include "rw/section_ids.h"
#include "rw/section_walk.h"
#include "tools/common/failure_causes.h"
#include "txd/dictionary_check.h"

namespace {

// A geometry as the reports show it: counts and flags, the materials, split sizes and skin
// counts, without its arrays, which were read or only counted (storedCount()).
DffGeometry summaryOf(RwGeometrySection& geometry, const RwGeometryLayout& layout) {
    DffGeometry summary;
    summary.layout = layout;
    summary.vertexCount = geometry.positions.storedCount();
    summary.triangleCount = geometry.triangles.storedCount();
    // As the geometry writes them: a second set only behind a first.
    summary.textureSets = geometry.uvMap1.storedCount() == 0   ? 0
                          : geometry.uvMap2.storedCount() == 0 ? 1
                                                               : 2;
    summary.positions = geometry.positions.storedCount() != 0;
    summary.normals = geometry.normals.storedCount() != 0;
    summary.prelitColours = geometry.prelitColours.storedCount() != 0;
    summary.boundingSphere = geometry.boundingSphere;
    summary.materials = geometry.materialList;
    summary.strips = geometry.binMesh.strips;
    for (uint32_t s = 0; s < geometry.binMesh.getCount(); ++s) {
        const RsMaterialSplit<unsigned int>& split = geometry.binMesh.at(s);
        summary.splits.push_back({split.materialIndex, split.storedCount()});
    }
    if (const RwSkinSection* skin = geometry.skin.get()) {
        summary.skinned = true;
        summary.skinBones = skin->inverseBoneMatrices.getCount();
        summary.maxWeightsPerVertex = skin->maxWeightsPerVertex;
        if (!layout.hasSkin || layout.skinUsedBoneCount != 0) {
            const uint8_t* used = skin->usedBones.getData();
            summary.usedBones.assign(used, used + skin->usedBones.getCount());
        }
    }
    if (const RwExtraVertColourSection* colours = geometry.extraVertColour.get()) {
        summary.extraColours = true;
        summary.extraColourTag = colours->colourTag;
        summary.extraColourCount = colours->storedCount();
    }
    if (const RwBreakableSection* breakable = geometry.breakable.get()) {
        summary.breakable = true;
        summary.breakableVertices = breakable->vertices.storedCount();
        summary.breakableTriangles = breakable->faces.storedCount();
        for (uint32_t e = 0; e < breakable->entryNames.getCount(); ++e) {
            summary.breakableEntries.push_back(breakable->entryNames.at(e).text());
        }
    }
    if (const RwBinaryDataSection<kRwGeometryDataId>* data = geometry.binaryData.get()) {
        summary.opaqueData = true;
        summary.opaqueDataSize = data->getCount();
    }
    return summary;
}

// Whether the file's first header is of section `id`.
bool startsWith(RsInStream& file, uint32_t id) {
    uint32_t first = 0;
    if (file.size() < sizeof(RwSectionHeader)) {
        return false;
    }
    file.read(&first, sizeof first);
    file.seek(0);
    return first == id;
}

// A dictionary is read by the sizes of its levels alone, checked or not: no report shows a
// pixel, and the check needs only the sizes. What does not read in it is the check's first
// errors, or without the check the file's error.
void inspectDictionary(RwSectionInStream& in, DffDescription& description, bool check) {
    in.countsOnly = true;
    RwTextureDictionarySection& dictionary = description.dictionary.emplace();
    try {
        dictionary.read(in);
    } catch (const RsString& message) {
        description.error = message.text();
        return;
    } catch (const std::bad_alloc&) {
        description.error = msg::kOutOfMemory.text;
        return;
    }
    if (check) {
        description.read = true;
        checkDictionary(dictionary, description.findings);
        return;
    }
    description.read = dictionary.problems.empty();
    if (!description.read) {
        std::vector<RwFinding> problems;
        checkDictionary(dictionary, problems);
        description.error = problems.front().text;
    }
}

}  // namespace

DffFileHead readFileHead(RsInStream& file) {
    DffFileHead head;
    head.size = file.size();
    head.hasHeader = head.size >= sizeof head.header;
    if (head.hasHeader) {
        file.seek(0);
        file.read(&head.header, sizeof head.header);
    }
    return head;
}

bool isRenderWareStream(const DffFileHead& head) {
    return !head.hasHeader || rwSectionKind(head.header.id) != nullptr;
}

DffDescription inspectDff(RsInStream& file, RwSectionVisitor* tree, bool check,
                          bool fullMaterialEffects) {
    DffDescription description;
    description.fileSize = file.size();
    try {
        RwSectionWalk walk = walkSections(file, tree);
        description.findings = std::move(walk.findings);
        description.layouts = std::move(walk.layouts);
    } catch (const RsString& message) {
        // Only a file that changes while it is read, or a disk that fails, stops the walk:
        // it reads nothing beyond the size the file had.
        description.error = message.text();
        return description;
    }

    file.seek(0);
    RwSectionInStream in(file, fullMaterialEffects);
    if (startsWith(file, kRwTextureDictionaryId)) {
        inspectDictionary(in, description, check);
        return description;
    }
    in.idsInHex = true;
    // What is not checked is only counted: the reports show no element of a large array.
    in.countsOnly = !check;
    RwClumpSection& clump = description.clump;
    RwFrameCheck frames;
    try {
        readClump(
            in, clump, description.cameraCount,
            [&](uint32_t index, RwGeometrySection& geometry) {
                const RwGeometryLayout layout = index < description.layouts.size()
                                                    ? description.layouts[index]
                                                    : RwGeometryLayout{};
                if (check) {
                    checkGeometry(index, geometry, layout, frames, clump.frameList.frames,
                                  description.findings);
                }
                description.geometries.push_back(summaryOf(geometry, layout));
            },
            [&](uint32_t index, const NodeData& record, RwFrameExtensionSection& extension) {
                if (check) {
                    frames.frame(index, record, extension);
                }
            });
        description.read = true;
    } catch (const RsFailure& failure) {
        // What the file turned out to be follows, as every program says it.
        description.error = failure.text();
        const std::string cause = failureCause(failure);
        if (!cause.empty()) {
            description.error += " (" + cause + ")";
        }
    } catch (const RsString& message) {
        description.error = message.text();
    } catch (const std::bad_alloc&) {
        description.error = msg::kOutOfMemory.text;
    } catch (...) {
        description.error = msg::kUnexpectedError.text;
    }
    // What the frames show is told once all of them are in, after the geometries; atomics and
    // lights are checked once the clump is in.
    description.frameCount = clump.frameList.frames.getCount();
    if (check && clump.geometryList.loaded) {
        frames.finish(description.frameCount, description.findings);
    }
    if (check && description.read) {
        checkClumpIndices(clump, static_cast<uint32_t>(description.geometries.size()),
                          description.findings);
    }
    // The reports read the frames again, one at a time, from the file they came from.
    clump.frameList.frames.resize(0);
    description.readFrames = [&file, fullMaterialEffects](const RwFrameVisitor& visit) {
        file.seek(0);
        RwSectionInStream again(file, fullMaterialEffects);
        RwFrameListSection list;
        readClumpFrames(again, list, visit);
    };
    description.readGeometries = [&file, fullMaterialEffects](const RwGeometryVisitor& visit) {
        file.seek(0);
        RwSectionInStream again(file, fullMaterialEffects);
        again.idsInHex = true;
        readClumpGeometries(again, visit);
    };
    return description;
}

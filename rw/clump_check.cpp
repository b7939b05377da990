#include "rw/clump_check.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/finding_text.h"

namespace {

// The findings of one geometry, each starting with its name.
class GeometryFindings {
  public:
    GeometryFindings(uint32_t index, std::vector<RwFinding>& list)
        : prefix(printed("geometry %u: ", index)), findings(list) {}

    void error(const std::string& text) { findings.push_back({true, prefix + text}); }
    void warning(const std::string& text) { findings.push_back({false, prefix + text}); }

  private:
    std::string prefix;
    std::vector<RwFinding>& findings;
};

using Tally = RwTally;

bool finite(const float* values, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) {
        if (!std::isfinite(values[i])) {
            return false;
        }
    }
    return true;
}

template <typename T>
Tally notFinite(const DataArray<T>& array) {
    constexpr uint32_t floats = sizeof(T) / sizeof(float);
    Tally tally;
    for (uint32_t i = 0; i < array.getCount(); ++i) {
        if (!finite(reinterpret_cast<const float*>(&array.getData()[i]), floats)) {
            tally.add(i);
        }
    }
    return tally;
}

void checkTriangles(const RwGeometrySection& geometry, uint32_t vertexCount, uint32_t slots,
                    GeometryFindings& report) {
    Tally vertices;
    Tally materials;
    const MeshFace* faces = geometry.triangles.getData();
    for (uint32_t t = 0; t < geometry.triangles.getCount(); ++t) {
        for (uint16_t vertex : {faces[t].first, faces[t].second, faces[t].third}) {
            if (vertex >= vertexCount) {
                vertices.add(t, vertex);
                break;
            }
        }
        if (faces[t].material >= slots) {
            materials.add(t, faces[t].material);
        }
    }
    if (vertices.count != 0) {
        report.error(counted(vertices.count, "triangle names", "triangles name") +
                     printed(" a vertex at or past the %u vertices (the first: triangle %u, "
                             "vertex %u)",
                             vertexCount, vertices.first, vertices.value));
    }
    if (materials.count != 0) {
        report.error(counted(materials.count, "triangle names", "triangles name") +
                     printed(" a material past the %u of the material list (the first: "
                             "triangle %u, material %u)",
                             slots, materials.first, materials.value));
    }
}

void checkBinMesh(const RwGeometrySection& geometry, const RwGeometryLayout& layout,
                  uint32_t vertexCount, uint32_t slots, GeometryFindings& report) {
    const RwBinMeshSection& binMesh = geometry.binMesh;
    uint64_t total = 0;
    Tally indices;
    for (uint32_t s = 0; s < binMesh.getCount(); ++s) {
        const RsMaterialSplit<unsigned int>& split = binMesh.at(s);
        total += split.getCount();
        if (split.materialIndex >= slots) {
            report.error(
                printed("bin mesh split %u names material %u, past the %u of the "
                        "material list",
                        s, split.materialIndex, slots));
        }
        for (uint32_t i = 0; i < split.getCount(); ++i) {
            if (split.getData()[i] >= vertexCount) {
                indices.add(s, split.getData()[i]);
            }
        }
    }
    if (indices.count != 0) {
        report.error(counted(indices.count, "bin mesh index is", "bin mesh indices are") +
                     printed(" at or past the %u vertices (the first: split %u, vertex %u)",
                             vertexCount, indices.first, indices.value));
    }
    if (layout.hasBinMesh && layout.binMeshIndexTotal != total) {
        report.warning(
            printed("the bin mesh gives its index total as %u, but its splits hold "
                    "%llu",
                    layout.binMeshIndexTotal, static_cast<unsigned long long>(total)));
    }
    const uint64_t triangleIndices = 3 * uint64_t{geometry.triangles.getCount()};
    if (!binMesh.strips && total != triangleIndices) {
        report.error("the bin mesh holds " + counted(total, "index", "indices") +
                     ", but the geometry's " +
                     counted(geometry.triangles.getCount(), "triangle", "triangles") + " make " +
                     std::to_string(triangleIndices));
    }
}

void checkSkin(const RwSkinSection& skin, const RwGeometryLayout& layout,
               GeometryFindings& report) {
    const uint32_t boneCount = skin.inverseBoneMatrices.getCount();
    bool carried[256] = {};
    Tally pastBones;
    Tally weights;
    for (uint32_t v = 0; v < skin.boneIndices.getCount() && v < skin.boneWeights.getCount(); ++v) {
        const VertexBone<unsigned char>& bones = skin.boneIndices.getData()[v];
        const VertexBone<float>& weight = skin.boneWeights.getData()[v];
        float sum = 0.0f;
        bool counted = false;
        for (int slot = 0; slot < 4; ++slot) {
            sum += weight.values[slot];
            if (bones.values[slot] >= boneCount && !counted) {
                pastBones.add(v, bones.values[slot]);
                counted = true;
            }
            if (weight.values[slot] != 0.0f) {
                carried[bones.values[slot]] = true;
            }
        }
        if (!(std::fabs(sum - 1.0f) <= kRwWeightTolerance)) {
            weights.add(v);
        }
    }
    if (pastBones.count != 0) {
        report.error(counted(pastBones.count, "skin vertex names", "skin vertices name") +
                     " a bone at or past the skin's " + counted(boneCount, "bone", "bones") +
                     printed(" (the first: vertex %u, bone %u)", pastBones.first, pastBones.value));
    }
    if (weights.count != 0) {
        report.warning("the weights of " + counted(weights.count, "skin vertex", "skin vertices") +
                       printed(" do not sum to 1 (the first: vertex %u)", weights.first));
    }
    const Tally matrices = notFinite(skin.inverseBoneMatrices);
    if (matrices.count != 0) {
        report.warning(
            counted(matrices.count, "inverse bone matrix is", "inverse bone matrices are") +
            printed(" not finite (the first: bone %u)", matrices.first));
    }
    if (!layout.hasSkin) {
        return;
    }
    if (!layout.skinSizeMatches) {
        report.error("the skin's " + counted(layout.skinSize, "byte is", "bytes are") +
                     " not what its counts and the geometry's " +
                     counted(layout.vertexCount, "vertex", "vertices") + " make");
    }
    if (layout.skinUsedBoneCount == 0) {
        if (boneCount != 0) {
            report.warning("the skin's used-bone count is 0 in a skin of " +
                           counted(boneCount, "bone", "bones") +
                           ": readers take it for the older skin layout");
        }
        return;
    }
    bool listed[256] = {};
    for (uint32_t i = 0; i < skin.usedBones.getCount(); ++i) {
        listed[skin.usedBones.getData()[i]] = true;
    }
    std::vector<std::string> missing;
    for (uint32_t bone = 0; bone < boneCount && bone < 256; ++bone) {
        if (carried[bone] && !listed[bone]) {
            missing.push_back(std::to_string(bone));
        }
    }
    if (!missing.empty()) {
        report.error("the used-bone list misses bones that carry weight: " + joined(missing));
    }
}

}  // namespace

void checkGeometry(uint32_t index, const RwGeometrySection& geometry,
                   const RwGeometryLayout& layout, std::vector<RwFinding>& findings) {
    GeometryFindings report(index, findings);
    if (layout.hasHead && !layout.structSizeMatches) {
        report.error("its Struct's " + counted(layout.structSize, "byte is", "bytes are") +
                     " not what its counts make (" +
                     joined({counted(layout.vertexCount, "vertex", "vertices"),
                             counted(layout.triangleCount, "triangle", "triangles"),
                             counted(layout.morphTargetCount, "morph target", "morph targets")}) +
                     ")");
    }
    const uint32_t vertexCount =
        layout.hasHead ? layout.vertexCount : geometry.positions.getCount();
    const uint32_t slots = geometry.materialList.instances.getCount();
    if (layout.nativeFlags == 0) {
        checkTriangles(geometry, vertexCount, slots, report);
        checkBinMesh(geometry, layout, vertexCount, slots, report);
    }
    const Tally positions = notFinite(geometry.positions);
    if (positions.count != 0) {
        report.warning(counted(positions.count, "position is", "positions are") +
                       printed(" not finite (the first: vertex %u)", positions.first));
    }
    const Tally normals = notFinite(geometry.normals);
    if (normals.count != 0) {
        report.warning(counted(normals.count, "normal is", "normals are") +
                       printed(" not finite (the first: vertex %u)", normals.first));
    }
    if (const RwSkinSection* skin = geometry.skin.get()) {
        checkSkin(*skin, layout, report);
    }
}

void RwFrameCheck::frame(uint32_t index, const NodeData& record,
                          const RwFrameExtensionSection& extension) {
    if (record.parent == -1) {
        if (roots.size() <= kRootsShown) {
            roots.push_back(std::to_string(index));
        }
        ++rootCount;
    } else if (record.parent < 0 || static_cast<uint32_t>(record.parent) >= index) {
        badParents.add(index, static_cast<uint32_t>(record.parent));
    }
    if (!finite(&record.matrix[0][0], 12)) {
        nonFinite.add(index);
    }
    // Importers name bones by their frames, so two bones of one name become one, or get
    // renamed.
    if (extension.animation.isPresent() && extension.name.isPresent()) {
        const std::string text = nameText(*extension.name);
        const auto inserted = boneNames.emplace(std::hash<std::string>()(text), index);
        if (!inserted.second) {
            if (sameNames.count == 0) {
                firstSameName = text;
            }
            sameNames.add(index, inserted.first->second);
        }
    }
}

void RwFrameCheck::finish(uint32_t count, std::vector<RwFinding>& findings) const {
    if (count == 0) {
        findings.push_back({false,
                            "the clump has no frames: readers refuse it, or leave its "
                            "atomics without a frame"});
        return;
    }
    const int32_t firstParent = static_cast<int32_t>(badParents.value);
    if (badParents.count == 1) {
        findings.push_back({true, printed("frame %u has parent %d: a parent is -1 or an earlier "
                                          "frame",
                                          badParents.first, firstParent)});
    } else if (badParents.count > 1) {
        findings.push_back(
            {true, printed("%llu frames have a parent that is neither -1 nor an earlier frame "
                           "(the first: frame %u has parent %d)",
                           static_cast<unsigned long long>(badParents.count), badParents.first,
                           firstParent)});
    }
    if (nonFinite.count == 1) {
        findings.push_back({false, printed("frame %u: its matrix is not finite", nonFinite.first)});
    } else if (nonFinite.count > 1) {
        findings.push_back(
            {false, printed("%llu frames have matrices that are not finite (the "
                            "first: frame %u)",
                            static_cast<unsigned long long>(nonFinite.count), nonFinite.first)});
    }
    if (rootCount > 1) {
        std::vector<std::string> shown(roots.begin(),
                                       roots.begin() + std::min(roots.size(), kRootsShown));
        if (rootCount > kRootsShown) {
            shown.push_back("...");
        }
        findings.push_back({false, "more than one root frame (" + joined(shown) +
                                       "): readers attach only frame 0's tree to the clump"});
    }
    if (sameNames.count == 1) {
        findings.push_back({false, printed("frames %u and %u are bones of the same name ",
                                           sameNames.value, sameNames.first) +
                                       quotedText(firstSameName)});
    } else if (sameNames.count > 1) {
        findings.push_back(
            {false, printed("%llu bones have the frame name of an earlier bone (the first: "
                            "frames %u and %u, ",
                            static_cast<unsigned long long>(sameNames.count), sameNames.value,
                            sameNames.first) +
                        quotedText(firstSameName) + ")"});
    }
}

void checkClumpIndices(RwClumpSection& clump, uint32_t geometryCount,
                       std::vector<RwFinding>& findings) {
    const uint32_t frameCount = clump.frameList.frames.getCount();
    for (uint32_t i = 0; i < clump.atomics.getCount(); ++i) {
        RwAtomicSection& atomic = clump.atomics.at(i);
        if (atomic.frameIndex() >= frameCount) {
            findings.push_back({true, printed("atomic %u names frame %u, but the clump has ", i,
                                              atomic.frameIndex()) +
                                          counted(frameCount, "frame", "frames")});
        }
        if (atomic.geometryIndex() >= geometryCount) {
            findings.push_back({true, printed("atomic %u names geometry %u, but the clump has ", i,
                                              atomic.geometryIndex()) +
                                          counted(geometryCount, "geometry", "geometries")});
        }
    }
    for (uint32_t i = 0; i < clump.lights.getCount(); ++i) {
        const uint32_t frame = clump.lights.at(i).frameIndex;
        if (frame >= frameCount) {
            findings.push_back(
                {true, printed("light %u names frame %u, but the clump has ", i, frame) +
                           counted(frameCount, "frame", "frames")});
        }
    }
}

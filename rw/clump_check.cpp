#include "rw/clump_check.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/finding_text.h"
#include "rw/check_messages.h"
#include "rw/section_header.h"

namespace {

// The most weights per vertex that readers take.
constexpr uint32_t kMostWeights = 4;

// The findings of one geometry, each starting with its name.
class GeometryFindings {
  public:
    GeometryFindings(uint32_t index, std::vector<RwFinding>& list)
        : prefix(said(checkmsg::kGeometry, index)), findings(list) {}

    void error(const std::string& text) { findings.push_back({true, prefix + text}); }
    void warning(const std::string& text) { findings.push_back({false, prefix + text}); }
    void engineWarning(const std::string& text) {
        findings.push_back({false, prefix + text, true});
    }

  private:
    std::string prefix;
    // The caller's list, held by reference: it has to outlive this object.
    std::vector<RwFinding>& findings;
};

bool finite(const float* values, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) {
        if (!std::isfinite(values[i])) {
            return false;
        }
    }
    return true;
}

// Reads each element as a plain run of floats, sizeof(T) / sizeof(float) of them, so T must hold
// nothing but floats. An element counts once however many of its floats are bad, and the tally's
// value stays 0.
template <typename T>
RwTally notFinite(const DataArray<T>& array) {
    constexpr uint32_t floats = sizeof(T) / sizeof(float);
    RwTally tally;
    for (uint32_t i = 0; i < array.getCount(); ++i) {
        if (!finite(reinterpret_cast<const float*>(&array.getData()[i]), floats)) {
            tally.add(i);
        }
    }
    return tally;
}

// Both limits are exclusive: with 5 vertices, index 4 is good and 5 is an error. With no vertices
// or no materials, every triangle is counted.
void checkTriangles(const RwGeometrySection& geometry, uint32_t vertexCount, uint32_t slots,
                    GeometryFindings& report) {
    RwTally vertices;
    RwTally materials;
    const MeshFace* faces = geometry.triangles.getData();
    for (uint32_t t = 0; t < geometry.triangles.getCount(); ++t) {
        for (uint16_t vertex : {faces[t].first, faces[t].second, faces[t].third}) {
            if (vertex >= vertexCount) {
                vertices.add(t, vertex);
                // One bad corner is enough. With 5 vertices, a triangle of corners 2, 7 and 8
                // counts once, with 7 as its value. The break leaves only the corner loop, so the
                // material is still looked at.
                break;
            }
        }
        if (faces[t].material >= slots) {
            materials.add(t, faces[t].material);
        }
    }
    if (vertices.count != 0) {
        report.error(said(checkmsg::kTrianglesPastVertices,
                          counted(vertices.count, "triangle names", "triangles name").c_str(),
                          vertexCount, vertices.first, vertices.value));
    }
    if (materials.count != 0) {
        report.error(said(checkmsg::kTrianglesPastMaterials,
                          counted(materials.count, "triangle names", "triangles name").c_str(),
                          slots, materials.first, materials.value));
    }
}

void checkBinMesh(const RwGeometrySection& geometry, const RwGeometryLayout& layout,
                  uint32_t vertexCount, uint32_t slots, GeometryFindings& report) {
    const RwBinMeshSection& binMesh = geometry.binMesh;
    // 64 bits wide, because the sum of several 32-bit split counts can pass what 32 bits hold.
    uint64_t total = 0;
    RwTally indices;
    for (uint32_t s = 0; s < binMesh.getCount(); ++s) {
        const RsMaterialSplit<unsigned int>& split = binMesh.at(s);
        total += split.getCount();
        if (split.materialIndex >= slots) {
            // One line per split, whereas bad vertex indices are gathered over all splits into one
            // line below.
            report.error(said(checkmsg::kSplitPastMaterials, s, split.materialIndex, slots));
        }
        for (uint32_t i = 0; i < split.getCount(); ++i) {
            if (split.getData()[i] >= vertexCount) {
                // Counts indices, not splits: a split with three bad indices adds 3. The tally
                // keeps the split of the first one and the index it holds.
                indices.add(s, split.getData()[i]);
            }
        }
    }
    if (indices.count != 0) {
        report.error(
            said(checkmsg::kBinMeshPastVertices,
                 counted(indices.count, "bin mesh index is", "bin mesh indices are").c_str(),
                 vertexCount, indices.first, indices.value));
    }
    // The stored total is compared only when the layout has seen a bin mesh head. A default layout
    // would hold 0 here and disagree with any filled bin mesh.
    if (layout.hasBinMesh && layout.binMeshIndexTotal != total) {
        report.error(
            said(checkmsg::kBinMeshTotal, layout.binMeshIndexTotal, std::to_string(total).c_str()));
    }
    const uint32_t triangles = geometry.triangles.getCount();
    if (binMesh.getCount() == 0 && triangles != 0) {
        report.error(said(checkmsg::kBinMeshWithoutSplits,
                          counted(triangles, "triangle", "triangles").c_str()));
        // Without splits the total is 0, so going on could report the same lack a second time as a
        // wrong index count.
        return;
    }
    // Widened before use: in 32 bits, 3 times a count above 1431655765 would wrap.
    const uint64_t triangleIndices = 3 * uint64_t{triangles};
    // Only a triangle list has three indices per triangle, so 12 triangles need exactly 36. In
    // strips neighbouring triangles share indices, and the total says nothing this simple.
    if (!binMesh.strips && total != triangleIndices) {
        report.error(said(checkmsg::kBinMeshOfOtherTriangles,
                          counted(total, "index", "indices").c_str(),
                          counted(triangles, "triangle", "triangles").c_str(),
                          std::to_string(triangleIndices).c_str()));
    }
}

// Engines cull by the sphere: every vertex a reader keeps must be in it, up to what floats
// round away (a thousandth of the radius, or of a unit for a small one).
void checkSphere(const RwGeometrySection& geometry, GeometryFindings& report) {
    const RwGeometrySection::BoundingSphere& sphere = geometry.boundingSphere;
    const float centreAndRadius[] = {sphere.x, sphere.y, sphere.z, sphere.radius};
    if (!finite(centreAndRadius, 4)) {
        return;  // told of on its own
    }
    const double reach = sphere.radius + kRwSphereTolerance * std::max(1.0, double{sphere.radius});
    RwTally outside;
    const Vertex* positions = geometry.positions.getData();
    for (uint32_t v = 0; v < geometry.positions.getCount(); ++v) {
        const double x = positions[v].x - double{sphere.x};
        const double y = positions[v].y - double{sphere.y};
        const double z = positions[v].z - double{sphere.z};
        // What is not finite is told of on its own.
        if (x * x + y * y + z * z > reach * reach && std::isfinite(x * x + y * y + z * z)) {
            outside.add(v);
        }
    }
    if (outside.count != 0) {
        report.engineWarning(said(checkmsg::kSphereLeavesOut,
                                  counted(outside.count, "vertex", "vertices").c_str(),
                                  outside.first));
    }
}

// The texture and mask names of the materials, and of their effects.
void checkTextureNames(const RwGeometrySection& geometry, GeometryFindings& report) {
    constexpr uint32_t kLongestKept = 31;
    RwTally materials;
    std::string first;
    const RwMaterialListSection& list = geometry.materialList;
    for (uint32_t m = 0; m < list.getCount(); ++m) {
        const RwMaterialSection& material = list.getData()[m];
        std::vector<const RwTextureSection*> textures{material.texture.get()};
        if (const RwMaterialEffectsSection* effects = material.materialEffects.get()) {
            for (const RwMaterialEffect* effect : {&effects->firstEffect, &effects->secondEffect}) {
                textures.push_back(effect->texture.get());
                textures.push_back(effect->secondTexture.get());
            }
        }
        bool hasLongName = false;
        for (const RwTextureSection* texture : textures) {
            if (texture == nullptr) {
                continue;
            }
            for (const RwStringSection* name : {&texture->name, &texture->maskName}) {
                const std::string text = nameText(*name);
                if (text.size() > kLongestKept && !hasLongName) {
                    hasLongName = true;
                    if (materials.count == 0) {
                        first = text;
                    }
                }
            }
        }
        if (hasLongName) {
            materials.add(m);
        }
    }
    if (materials.count != 0) {
        report.engineWarning(
            said(checkmsg::kLongTextureNames,
                 counted(materials.count, "material has", "materials have").c_str(),
                 materials.first, quotedText(first).c_str()));
    }
}

// Everything found here is a warning, and each array gets a line of its own. An empty array gives
// a count of 0 and no line.
void checkNumbers(const RwGeometrySection& geometry, GeometryFindings& report) {
    const RwTally positions = notFinite(geometry.positions);
    if (positions.count != 0) {
        report.warning(said(checkmsg::kNotFinite,
                            counted(positions.count, "position is", "positions are").c_str(),
                            positions.first));
    }
    const RwTally normals = notFinite(geometry.normals);
    if (normals.count != 0) {
        report.warning(said(checkmsg::kNotFinite,
                            counted(normals.count, "normal is", "normals are").c_str(),
                            normals.first));
    }
    const DataArray<FloatVector<2>>* sets[] = {&geometry.uvMap1, &geometry.uvMap2};
    for (unsigned set = 0; set < 2; ++set) {
        const RwTally coordinates = notFinite(*sets[set]);
        if (coordinates.count != 0) {
            report.warning(said(
                checkmsg::kTexCoordsNotFinite,
                counted(coordinates.count, "texture coordinate", "texture coordinates").c_str(),
                set + 1, coordinates.count == 1 ? "is" : "are", coordinates.first));
        }
    }
    const RwGeometrySection::BoundingSphere& sphere = geometry.boundingSphere;
    // Copied into one array because finite() walks consecutive floats.
    const float centreAndRadius[] = {sphere.x, sphere.y, sphere.z, sphere.radius};
    if (!finite(centreAndRadius, 4)) {
        report.warning(said(checkmsg::kSphereNotFinite));
    }
}

// The skin's own counts, as stored: the weights a vertex may have, and the used-bone list,
// which a skin of a release before the list, or of the older layout, leaves empty.
void checkSkinHead(const RwSkinSection& skin, const RwGeometryLayout& layout,
                   const bool (&carried)[256], GeometryFindings& report) {
    const uint32_t boneCount = skin.inverseBoneMatrices.getCount();
    if (!layout.skinSizeMatches) {
        report.error(said(checkmsg::kSkinSize,
                          counted(layout.skinSize, "byte is", "bytes are").c_str(),
                          counted(layout.vertexCount, "vertex", "vertices").c_str()));
    }
    if (layout.skinMaxWeights > kMostWeights) {
        report.error(said(checkmsg::kTooManyWeights, unsigned{layout.skinMaxWeights}));
    }
    if (layout.skinUsedBoneCount == 0) {
        if (boneCount != 0 && !layout.skinOlderLayout) {
            report.warning(
                said(checkmsg::kNoUsedBones, counted(boneCount, "bone", "bones").c_str()));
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
        report.error(said(checkmsg::kUsedBonesMissing, joined(missing).c_str()));
    }
}

// Makes one pass over the vertices for bone indices, weight sums and the set of weighted bones,
// then looks at the matrices. The stored head comes last because it needs that set complete.
void checkSkin(const RwSkinSection& skin, const RwGeometryLayout& layout, RwFrameCheck& frames,
               const DataContainer<NodeData>& records, GeometryFindings& report) {
    const uint32_t boneCount = skin.inverseBoneMatrices.getCount();
    // Bone indices are bytes, so 256 entries take any of them, even one past the bone count.
    bool carried[256] = {};
    RwTally pastBones;
    RwTally weights;
    // The two arrays may differ in length; only vertices that have both indices and weights are
    // checked.
    for (uint32_t v = 0; v < skin.boneIndices.getCount() && v < skin.boneWeights.getCount(); ++v) {
        const VertexBone<unsigned char>& bones = skin.boneIndices.getData()[v];
        const VertexBone<float>& weight = skin.boneWeights.getData()[v];
        float sum = 0.0f;
        bool past = false;
        for (int slot = 0; slot < 4; ++slot) {
            sum += weight.values[slot];
            // Tested whatever the weight, so an unused slot with weight 0 must name an existing
            // bone too. The flag keeps a vertex from counting twice while the loop goes on to sum
            // all four weights.
            if (bones.values[slot] >= boneCount && !past) {
                pastBones.add(v, bones.values[slot]);
                past = true;
            }
            if (weight.values[slot] != 0.0f) {
                carried[bones.values[slot]] = true;
            }
        }
        // Written as a negated comparison so that a NaN sum, which fails every comparison, is
        // reported too. Weights of 0.33, 0.33, 0.33 and 0 sum to 0.99 and are counted, since 0.01
        // is more than the tolerance of 0.001.
        if (!(std::fabs(sum - 1.0f) <= kRwWeightTolerance)) {
            weights.add(v);
        }
    }
    if (pastBones.count != 0) {
        report.error(
            said(checkmsg::kSkinPastBones,
                 counted(pastBones.count, "skin vertex names", "skin vertices name").c_str(),
                 counted(boneCount, "bone", "bones").c_str(), pastBones.first, pastBones.value));
    }
    if (weights.count != 0) {
        report.warning(said(checkmsg::kWeightsNotOne,
                            counted(weights.count, "skin vertex", "skin vertices").c_str(),
                            weights.first));
    }
    const RwTally matrices = notFinite(skin.inverseBoneMatrices);
    if (matrices.count != 0) {
        report.warning(said(
            checkmsg::kBoneMatricesNotFinite,
            counted(matrices.count, "inverse bone matrix is", "inverse bone matrices are").c_str(),
            matrices.first));
    }
    // What is read from a skin of another size than its counts make is not its matrices.
    const RwTally bind = layout.skinSizeMatches ? frames.bindMismatches(skin, records) : RwTally{};
    if (bind.count != 0) {
        report.warning(
            said(checkmsg::kBindMatrices,
                 counted(bind.count, checkmsg::kBindMatrixOne, checkmsg::kBindMatrixMany).c_str(),
                 bind.first, bind.value));
    }
    // A default layout has no stored skin counts to compare.
    if (layout.hasSkin) {
        checkSkinHead(skin, layout, carried, report);
    }
}

}  // namespace

void checkGeometry(uint32_t index, const RwGeometrySection& geometry,
                   const RwGeometryLayout& layout, RwFrameCheck& frames,
                   const DataContainer<NodeData>& records, std::vector<RwFinding>& findings) {
    GeometryFindings report(index, findings);
    if (layout.hasHead && !layout.structSizeMatches) {
        report.error(
            said(checkmsg::kStructSize, counted(layout.structSize, "byte is", "bytes are").c_str(),
                 joined({counted(layout.vertexCount, "vertex", "vertices"),
                         counted(layout.triangleCount, "triangle", "triangles"),
                         counted(layout.morphTargetCount, "morph target", "morph targets")})
                     .c_str()));
    }
    const uint32_t vertexCount =
        layout.hasHead ? layout.vertexCount : geometry.positions.getCount();
    const uint32_t slots = geometry.materialList.instances.getCount();
    if (layout.nativeFlags == 0) {
        checkTriangles(geometry, vertexCount, slots, report);
        checkBinMesh(geometry, layout, vertexCount, slots, report);
    }
    checkNumbers(geometry, report);
    checkSphere(geometry, report);
    checkTextureNames(geometry, report);
    if (const RwSkinSection* skin = geometry.skin.get()) {
        checkSkin(*skin, layout, frames, records, report);
    }
}

// The geometry count is passed in because clump.geometryList stays empty when the geometries went
// to a visitor; counting it here would then make every geometry index an error.
void checkClumpIndices(RwClumpSection& clump, uint32_t geometryCount,
                       std::vector<RwFinding>& findings) {
    const uint32_t frameCount = clump.frameList.frames.getCount();
    for (uint32_t i = 0; i < clump.atomics.getCount(); ++i) {
        RwAtomicSection& atomic = clump.atomics.at(i);
        // The two tests are independent, so one atomic can give two errors. With no frames at all,
        // any frame index is past the end.
        if (atomic.frameIndex() >= frameCount) {
            findings.push_back({true, said(checkmsg::kAtomicFrame, i, atomic.frameIndex(),
                                           counted(frameCount, "frame", "frames").c_str())});
        }
        if (atomic.geometryIndex() >= geometryCount) {
            findings.push_back(
                {true, said(checkmsg::kAtomicGeometry, i, atomic.geometryIndex(),
                            counted(geometryCount, "geometry", "geometries").c_str())});
        }
    }
    for (uint32_t i = 0; i < clump.lights.getCount(); ++i) {
        const uint32_t frame = clump.lights.at(i).frameIndex;
        if (frame >= frameCount) {
            findings.push_back({true, said(checkmsg::kLightFrame, i, frame,
                                           counted(frameCount, "frame", "frames").c_str())});
        }
    }
}

std::vector<RwFinding> checkBuiltClump(RwClumpSection& clump) {
    std::vector<RwFinding> findings;
    RwFrameCheck frames;
    const RwFrameListSection& list = clump.frameList;
    const uint32_t frameCount = list.frames.getCount();
    for (uint32_t i = 0; i < frameCount && i < list.getCount(); ++i) {
        frames.frame(i, list.frames.getData()[i], list.getData()[i]);
    }
    // In the order of a file's: the geometries as they are read, then what the frames and
    // the indices show.
    RwGeometryListSection& geometries = clump.geometryList;
    for (uint32_t g = 0; g < geometries.getCount(); ++g) {
        checkGeometry(g, geometries.at(g), RwGeometryLayout{}, frames, list.frames, findings);
    }
    frames.finish(frameCount, findings);
    checkClumpIndices(clump, geometries.getCount(), findings);
    return findings;
}

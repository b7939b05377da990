// dff_expectations FILE.dff...: what an importer of each file's glTF file must hold, worked
// out from the .dff alone, as RenderWare draws it, for the glTF stage's check of Blender
// (blender_check.py counts): one JSON object of the files, each with
//
//   meshes    the atomics that draw a triangle
//   faces     the triangles they draw: the bin mesh's when it has splits (strips as lists),
//             else the triangle list's, without those that repeat a vertex or name one whose
//             position is not finite
//   vertices  the vertices of those triangles, per atomic and material (an importer makes
//             each primitive's vertices its own)
//   bones     the bones of the skins that bind to a hierarchy
//   low, high the box around every such vertex where RenderWare puts it: at its frame's
//             world matrix, or a skinned one at the weighted sum of its bones' world
//             matrices times their inverse bind matrices
#include <cmath>
#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "core/material_split.h"
#include "fixtures/random_clumps.h"
#include "rw/clump_reading.h"
#include "rw/clump_section.h"
#include "rw/section_in_stream.h"
#include "stream/input_file.h"

namespace {

bool finite(const Vertex& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The triangles a geometry draws, as (material slot, a, b, c).
template <typename Visit>
void forEachTriangle(const RwGeometrySection& geometry, Visit visit) {
    const Vertex* p = geometry.positions.getData();
    const auto drawn = [&](uint32_t a, uint32_t b, uint32_t c) {
        return a != b && b != c && a != c && finite(p[a]) && finite(p[b]) && finite(p[c]);
    };
    const RwBinMeshSection& binMesh = geometry.binMesh;
    if (binMesh.getCount() != 0) {
        for (uint32_t s = 0; s < binMesh.getCount(); ++s) {
            const RsMaterialSplit<unsigned int>& split = binMesh.at(s);
            forEachSplitTriangle(split.getData(), split.getCount(), binMesh.strips,
                                 [&](uint32_t a, uint32_t b, uint32_t c, bool) {
                                     if (drawn(a, b, c)) {
                                         visit(split.materialIndex, a, b, c);
                                     }
                                 });
        }
        return;
    }
    for (uint32_t t = 0; t < geometry.triangles.getCount(); ++t) {
        const MeshFace& f = geometry.triangles.getData()[t];
        if (drawn(f.first, f.second, f.third)) {
            visit(f.material, f.first, f.second, f.third);
        }
    }
}

nlohmann::json expectationsOf(const RwClumpSection& clump) {
    // The bone hierarchy, and the frames of the bone ids.
    std::vector<uint32_t> ids;
    int hierarchyFrame = -1;
    std::map<int32_t, uint32_t> frameOfBone;
    for (uint32_t f = 0; f < clump.frameList.getCount(); ++f) {
        const RwAnimationSection* bone = clump.frameList.at(f).animation.get();
        if (bone == nullptr) {
            continue;
        }
        frameOfBone.emplace(bone->nodeId, f);
        if (hierarchyFrame < 0 && bone->hierarchy.getCount() != 0) {
            hierarchyFrame = static_cast<int>(f);
            for (uint32_t e = 0; e < bone->hierarchy.getCount(); ++e) {
                ids.push_back(bone->hierarchy.getData()[e].values[0]);
            }
        }
    }
    uint64_t meshes = 0, faces = 0, vertices = 0, bones = 0;
    double low[3] = {HUGE_VAL, HUGE_VAL, HUGE_VAL};
    double high[3] = {-HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
    std::set<uint32_t> skinsCounted;
    for (uint32_t a = 0; a < clump.atomics.getCount(); ++a) {
        const RwAtomicSection& atomic = clump.atomics.at(a);
        const RwGeometrySection& geometry = clump.geometryList.at(atomic.geometryIndex());
        const std::vector<uint32_t> slots = geometry.materialList.slotMaterials();
        std::map<uint32_t, std::set<uint32_t>> used;  // material: vertices
        uint64_t drawn = 0;
        forEachTriangle(geometry, [&](uint32_t slot, uint32_t x, uint32_t y, uint32_t z) {
            std::set<uint32_t>& of = used[slot < slots.size() ? slots[slot] : UINT32_MAX];
            of.insert({x, y, z});
            ++drawn;
        });
        if (drawn == 0) {
            continue;
        }
        ++meshes;
        faces += drawn;
        for (const auto& material : used) {
            vertices += material.second.size();
        }
        const RwSkinSection* skin = geometry.skin.get();
        const uint32_t count = geometry.positions.getCount();
        const bool skinned =
            skin != nullptr && hierarchyFrame >= 0 && skin->inverseBoneMatrices.getCount() != 0 &&
            skin->boneIndices.getCount() == count && skin->boneWeights.getCount() == count;
        std::vector<fixture::FrameWorld> boneMatrices;
        if (skinned) {
            if (skinsCounted.insert(atomic.geometryIndex()).second) {
                bones += skin->inverseBoneMatrices.getCount();
            }
            for (uint32_t b = 0; b < skin->inverseBoneMatrices.getCount(); ++b) {
                const auto frame = b < ids.size() ? frameOfBone.find(static_cast<int32_t>(ids[b]))
                                                  : frameOfBone.end();
                fixture::FrameWorld inverse;
                const float* m = skin->inverseBoneMatrices.getData()[b].values;
                for (int c = 0; c < 4; ++c) {
                    for (int r = 0; r < 3; ++r) {
                        inverse.m[c][r] = m[4 * c + r];
                    }
                }
                boneMatrices.push_back(
                    fixture::frameWorld(clump, frame != frameOfBone.end()
                                                   ? frame->second
                                                   : static_cast<uint32_t>(hierarchyFrame)) *
                    inverse);
            }
        }
        const fixture::FrameWorld world = fixture::frameWorld(clump, atomic.frameIndex());
        std::set<uint32_t> all;
        for (const auto& material : used) {
            all.insert(material.second.begin(), material.second.end());
        }
        for (uint32_t v : all) {
            const Vertex& stored = geometry.positions.getData()[v];
            const double in[3] = {stored.x, stored.y, stored.z};
            double out[3] = {0, 0, 0};
            if (skinned) {
                const VertexBone<float>& w = skin->boneWeights.getData()[v];
                const VertexBone<unsigned char>& i = skin->boneIndices.getData()[v];
                for (int s = 0; s < 4; ++s) {
                    if (w.values[s] > 0) {
                        double placed[3];
                        boneMatrices.at(i.values[s]).place(in, placed);
                        for (int k = 0; k < 3; ++k) {
                            out[k] += w.values[s] * placed[k];
                        }
                    }
                }
            } else {
                world.place(in, out);
            }
            for (int k = 0; k < 3; ++k) {
                low[k] = std::min(low[k], out[k]);
                high[k] = std::max(high[k], out[k]);
            }
        }
    }
    nlohmann::json result = {
        {"meshes", meshes}, {"faces", faces}, {"vertices", vertices}, {"bones", bones}};
    if (meshes != 0) {
        result["low"] = {low[0], low[1], low[2]};
        result["high"] = {high[0], high[1], high[2]};
    }
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    nlohmann::json files = nlohmann::json::object();
    for (int i = 1; i < argc; ++i) {
        try {
            RsInputFile file(argv[i]);
            RwSectionInStream in(file);
            RwClumpSection clump;
            uint32_t cameras = 0;
            readClump(in, clump, cameras);
            files[argv[i]] = expectationsOf(clump);
        } catch (const RsString& message) {
            std::fprintf(stderr, "dff_expectations: %s: %s\n", argv[i], message.text());
            return 1;
        }
    }
    std::printf("%s\n", files.dump(1).c_str());
    return 0;
}

#include "render/clump_scene.h"

#include <algorithm>
#include <map>

#include "core/messages.h"
#include "render/frame_hierarchy.h"
#include "rw/clump_section.h"

namespace {

// The material of each slot of a material list: a slot marked -1 has the next material of
// the list; any other value names an earlier slot, whose material it shares. Anything else
// has none.
std::vector<const RwMaterialSection*> slotMaterials(const RwMaterialListSection& list) {
    const uint32_t slots = list.instances.getCount();
    std::vector<const RwMaterialSection*> materials(slots, nullptr);
    uint32_t next = 0;
    for (uint32_t i = 0; i < slots; ++i) {
        const int instance = list.instances.at(i);
        if (instance == -1) {
            materials[i] = next < list.getCount() ? &list.at(next) : nullptr;
            ++next;
        } else if (instance >= 0 && static_cast<uint32_t>(instance) < i) {
            materials[i] = materials[static_cast<uint32_t>(instance)];
        }
    }
    return materials;
}

// The triangles of one geometry, sorted into batches by material, without those that name a
// vertex that is not there or does not lie anywhere finite.
class MeshBuilder {
  public:
    explicit MeshBuilder(const RwGeometrySection& source)
        : geometry(source), vertexCount(source.positions.getCount()), usable(vertexCount) {
        const Vertex* positions = geometry.positions.getData();
        for (uint32_t i = 0; i < vertexCount; ++i) {
            usable[i] = Vector3::of(positions[i]).isFinite();
        }
        const std::vector<const RwMaterialSection*> materials =
            slotMaterials(geometry.materialList);
        slotColours.reserve(materials.size());
        for (const RwMaterialSection* material : materials) {
            slotColours.push_back(materialColour(material));
        }
    }

    SceneMesh build() {
        SceneMesh mesh;
        mesh.geometry = &geometry;
        mesh.vertexNormals = hasFiniteNormals();
        mesh.prelit = geometry.prelitColours.getCount() == vertexCount && vertexCount != 0;
        // Engines draw the bin mesh; the triangle list is what they rebuild it from.
        if (geometry.binMesh.getCount() != 0) {
            addSplits(mesh.batches);
        } else {
            addTriangles(mesh.batches);
        }
        mesh.batches.erase(std::remove_if(mesh.batches.begin(), mesh.batches.end(),
                                          [](const SceneBatch& b) { return b.indices.empty(); }),
                           mesh.batches.end());
        return mesh;
    }

  private:
    bool hasFiniteNormals() const {
        if (geometry.normals.getCount() != vertexCount || vertexCount == 0) {
            return false;
        }
        const Vertex* normals = geometry.normals.getData();
        return std::all_of(normals, normals + vertexCount,
                           [](const Vertex& n) { return Vector3::of(n).isFinite(); });
    }

    RenderColour colourOf(uint32_t slot) const {
        return slot < slotColours.size() ? slotColours[slot] : kNoMaterialColour;
    }

    void add(SceneBatch& batch, uint32_t a, uint32_t b, uint32_t c) const {
        if (a < vertexCount && b < vertexCount && c < vertexCount && usable[a] && usable[b] &&
            usable[c]) {
            batch.indices.insert(batch.indices.end(), {a, b, c});
        }
    }

    void addSplits(std::vector<SceneBatch>& batches) const {
        const RwBinMeshSection& binMesh = geometry.binMesh;
        for (uint32_t s = 0; s < binMesh.getCount(); ++s) {
            const RsMaterialSplit<unsigned int>& split = binMesh.at(s);
            const unsigned int* indices = split.getData();
            const uint32_t count = split.getCount();
            SceneBatch batch{colourOf(split.materialIndex), {}};
            if (binMesh.strips) {
                // Windows that repeat an index are the joints between strips.
                for (uint32_t j = 0; j + 3 <= count; ++j) {
                    const uint32_t a = indices[j];
                    const uint32_t b = indices[j + 1];
                    const uint32_t c = indices[j + 2];
                    if (a != b && b != c && a != c) {
                        add(batch, a, b, c);
                    }
                }
            } else {
                for (uint32_t j = 0; j + 3 <= count; j += 3) {
                    add(batch, indices[j], indices[j + 1], indices[j + 2]);
                }
            }
            batches.push_back(std::move(batch));
        }
    }

    void addTriangles(std::vector<SceneBatch>& batches) const {
        std::map<uint32_t, size_t> batchOfSlot;
        for (uint32_t t = 0; t < geometry.triangles.getCount(); ++t) {
            const MeshFace& face = geometry.triangles.at(t);
            auto [entry, isNew] = batchOfSlot.try_emplace(face.material, batches.size());
            if (isNew) {
                batches.push_back({colourOf(face.material), {}});
            }
            add(batches[entry->second], face.first, face.second, face.third);
        }
    }

    const RwGeometrySection& geometry;
    const uint32_t vertexCount;
    std::vector<bool> usable;
    std::vector<RenderColour> slotColours;
};

// The smallest box around the points, then the farthest point from its centre: not the
// smallest sphere, but close to it for the shapes models have. False when there is no point.
template <typename EachPoint>
bool fitSphere(const EachPoint& eachPoint, BoundingSphere& sphere) {
    Vector3 low{HUGE_VAL, HUGE_VAL, HUGE_VAL};
    Vector3 high{-HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
    bool any = false;
    eachPoint([&](const Vector3& p) {
        low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
        any = true;
    });
    if (!any) {
        return false;
    }
    const Vector3 centre = (low + high) * 0.5;
    double farthest = 0.0;
    eachPoint([&](const Vector3& p) { farthest = std::max(farthest, length(p - centre)); });
    // Points too far apart to measure frame the origin; a single point gets a unit sphere.
    sphere.centre = centre.isFinite() ? centre : Vector3{};
    sphere.radius = farthest > 0.0 && std::isfinite(farthest) ? farthest : 1.0;
    return true;
}

}  // namespace

ClumpScene::ClumpScene(const RwClumpSection& clump, bool withBones) {
    const FrameHierarchy frames(clump.frameList);
    const uint32_t geometryCount = clump.geometryList.getCount();
    std::vector<int64_t> meshOfGeometry(geometryCount, -1);
    uint64_t elements = 0;
    for (uint32_t a = 0; a < clump.atomics.getCount(); ++a) {
        const RwAtomicSection& atomic = clump.atomics.at(a);
        const uint32_t geometryIndex = atomic.geometryIndex();
        if (geometryIndex >= geometryCount) {
            continue;
        }
        const uint32_t frame = atomic.frameIndex();
        const Transform world = frame < frames.count() ? frames.world(frame) : Transform{};
        if (!world.isFinite()) {
            continue;
        }
        if (meshOfGeometry[geometryIndex] < 0) {
            meshOfGeometry[geometryIndex] = static_cast<int64_t>(meshes.size());
            meshes.push_back(MeshBuilder(clump.geometryList.at(geometryIndex)).build());
        }
        const auto mesh = static_cast<uint32_t>(meshOfGeometry[geometryIndex]);
        elements += meshes[mesh].geometry->positions.getCount();
        for (const SceneBatch& batch : meshes[mesh].batches) {
            elements += batch.indices.size() / 3;
        }
        if (elements > kMaxSceneElements) {
            constexpr uint64_t million = 1000000;
            throwMessage(msg::sceneTooLarge, static_cast<unsigned>((elements + million - 1) / million),
                         static_cast<unsigned>(kMaxSceneElements / million));
        }
        atomics.push_back({mesh, world});
    }

    std::vector<Vector3> origins;
    for (uint32_t f = 0; f < frames.count(); ++f) {
        const Vector3& origin = frames.world(f).position;
        if (origin.isFinite()) {
            origins.push_back(origin);
        }
        const int32_t parent = frames.parent(f);
        if (withBones && parent >= 0) {
            const Vector3& parentOrigin = frames.world(static_cast<uint32_t>(parent)).position;
            if (origin.isFinite() && parentOrigin.isFinite()) {
                bones.push_back({parentOrigin, origin});
            }
        }
    }
    if (withBones) {
        joints = origins;
    }

    // The vertices that some triangle names, in each mesh.
    std::vector<std::vector<bool>> drawn(meshes.size());
    for (size_t m = 0; m < meshes.size(); ++m) {
        drawn[m].resize(meshes[m].geometry->positions.getCount());
        for (const SceneBatch& batch : meshes[m].batches) {
            for (uint32_t index : batch.indices) {
                drawn[m][index] = true;
            }
        }
    }
    const auto eachDrawnPoint = [&](const auto& take) {
        for (const SceneAtomic& atomic : atomics) {
            const std::vector<bool>& marks = drawn[atomic.mesh];
            const Vertex* positions = meshes[atomic.mesh].geometry->positions.getData();
            for (size_t v = 0; v < marks.size(); ++v) {
                if (marks[v]) {
                    const Vector3 p = atomic.world.apply(Vector3::of(positions[v]));
                    if (p.isFinite()) {
                        take(p);
                    }
                }
            }
        }
        for (const Vector3& joint : joints) {
            take(joint);
        }
    };
    const auto eachOrigin = [&](const auto& take) {
        for (const Vector3& origin : origins) {
            take(origin);
        }
    };
    if (!fitSphere(eachDrawnPoint, bounds)) {
        fitSphere(eachOrigin, bounds);
    }
}

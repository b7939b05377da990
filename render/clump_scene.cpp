#include "render/clump_scene.h"

#include <algorithm>
#include <cmath>

#include "core/finding_text.h"
#include "core/material_split.h"
#include "core/messages.h"
#include "render/frame_hierarchy.h"
#include "render/render_textures.h"
#include "rw/clump_section.h"

namespace {

// Which copy of a geometry's vertex a mesh made last, for which material.
struct VertexUse {
    uint32_t material = 0;
    uint32_t index = UINT32_MAX;  // none yet
};

// The mesh of one geometry: its sound triangles, each with its own copies of the vertices it
// names (one per material colour), so that the drawing needs nothing of the geometry.
//
// `uses` has an entry for each vertex of the geometry, all without a copy; the builder leaves
// them so, for the next geometry. (One table for all geometries spares the pages of a new
// one for each.)
class MeshBuilder {
  public:
    // `textures` are the pictures of the scene so far, to which those this geometry draws
    // with are added.
    MeshBuilder(const RwGeometrySection& source, std::vector<VertexUse>& table,
                const RenderTextures* pictures, std::vector<const RgbaImage*>& textures)
        : geometry(source),
          vertexCount(source.positions.getCount()),
          hasNormals(source.normals.getCount() == vertexCount),
          prelit(source.prelitColours.getCount() == vertexCount),
          hasTexCoords(source.uvMap1.getCount() == vertexCount),
          slots(source.materialList.slotMaterials()),
          uses(table) {
        if (uses.size() < vertexCount) {
            uses.resize(vertexCount);
        }
        const RwMaterialListSection& materials = geometry.materialList;
        for (uint32_t m = 0; m < materials.getCount(); ++m) {
            const RwMaterialSection& material = materials.at(m);
            const RgbaImage* picture = nullptr;
            if (pictures != nullptr && hasTexCoords && material.texture.isPresent()) {
                picture = pictures->find(nameText(material.texture->name));
            }
            if (picture == nullptr) {
                colours.push_back(materialColour(&material));
                textureOfMaterial.push_back(-1);
                continue;
            }
            const ColorRGBA& own = material.colour;
            colours.push_back({own.red / 255.0f, own.green / 255.0f, own.blue / 255.0f});
            const auto known = std::find(textures.begin(), textures.end(), picture);
            textureOfMaterial.push_back(static_cast<int32_t>(known - textures.begin()));
            if (known == textures.end()) {
                textures.push_back(picture);
            }
            textured = true;
        }
        colours.push_back(kNoMaterialColour);
        textureOfMaterial.push_back(-1);
    }

    SceneMesh build() {
        // Engines draw the bin mesh; the triangle list is what they rebuild it from.
        const RwBinMeshSection& binMesh = geometry.binMesh;
        if (binMesh.getCount() != 0) {
            for (uint32_t s = 0; s < binMesh.getCount(); ++s) {
                addSplit(binMesh.at(s), binMesh.strips);
            }
        } else {
            for (uint32_t t = 0; t < geometry.triangles.getCount(); ++t) {
                const MeshFace& face = geometry.triangles.at(t);
                add(face.material, face.first, face.second, face.third);
            }
        }
        // The triangles of each texture together, in the order the textures come, so that
        // each is drawn in one go.
        for (Batch& batch : batches) {
            mesh.batches.push_back({static_cast<uint32_t>(mesh.indices.size()),
                                    static_cast<uint32_t>(batch.indices.size()), batch.texture});
            mesh.indices.insert(mesh.indices.end(), batch.indices.begin(), batch.indices.end());
            batch.indices = std::vector<uint32_t>();
        }
        const bool finiteNormals =
            std::all_of(mesh.normals.begin(), mesh.normals.end(),
                        [](const Vertex& n) { return Vector3::of(n).isFinite(); });
        if (!finiteNormals) {
            mesh.normals.clear();
        }
        for (uint32_t source : mesh.sources) {
            uses[source] = VertexUse{};
        }
        return std::move(mesh);
    }

  private:
    // Strip triangles keep the winding they come in: pictures draw and light both sides of
    // a triangle alike.
    void addSplit(const RsMaterialSplit<unsigned int>& split, bool strips) {
        forEachSplitTriangle(
            split.getData(), split.getCount(), strips,
            [&](uint32_t a, uint32_t b, uint32_t c, bool) { add(split.materialIndex, a, b, c); });
    }

    bool sound(uint32_t v) const {
        return v < vertexCount && Vector3::of(geometry.positions.getData()[v]).isFinite();
    }

    void add(uint32_t slot, uint32_t a, uint32_t b, uint32_t c) {
        if (sound(a) && sound(b) && sound(c)) {
            const uint32_t material =
                slot < slots.size() ? slots[slot] : static_cast<uint32_t>(colours.size() - 1);
            std::vector<uint32_t>& indices = batchOf(textureOfMaterial[material]);
            indices.insert(indices.end(),
                           {copyOf(a, material), copyOf(b, material), copyOf(c, material)});
        }
    }

    uint32_t copyOf(uint32_t source, uint32_t material) {
        VertexUse& use = uses[source];
        if (use.index != UINT32_MAX && use.material == material) {
            return use.index;
        }
        use = {material, static_cast<uint32_t>(mesh.positions.size())};
        mesh.positions.push_back(geometry.positions.getData()[source]);
        if (hasNormals) {
            mesh.normals.push_back(geometry.normals.getData()[source]);
        }
        const RenderColour& colour = colours[material];
        const ColorRGBA light = prelit ? geometry.prelitColours.getData()[source] : ColorRGBA{};
        const auto channel = [](float share, uint8_t prelitChannel) {
            return static_cast<uint8_t>(std::lround(share * static_cast<float>(prelitChannel)));
        };
        mesh.colours.push_back({channel(colour.red, light.red), channel(colour.green, light.green),
                                channel(colour.blue, light.blue), 0xFF});
        if (textured) {
            mesh.texCoords.push_back(geometry.uvMap1.getData()[source]);
        }
        mesh.sources.push_back(source);
        return use.index;
    }

    // The indices of the triangles drawn with `texture`.
    std::vector<uint32_t>& batchOf(int32_t texture) {
        for (Batch& batch : batches) {
            if (batch.texture == texture) {
                return batch.indices;
            }
        }
        batches.push_back({texture, {}});
        return batches.back().indices;
    }

    struct Batch {
        int32_t texture;
        std::vector<uint32_t> indices;
    };

    const RwGeometrySection& geometry;
    const uint32_t vertexCount;
    const bool hasNormals;
    const bool prelit;
    const bool hasTexCoords;
    bool textured = false;                   // some material is drawn with a picture
    const std::vector<uint32_t> slots;       // the material of each slot
    std::vector<RenderColour> colours;       // of each material, then of none
    std::vector<int32_t> textureOfMaterial;  // the same, -1 for none
    std::vector<Batch> batches;
    std::vector<VertexUse>& uses;  // per vertex of the geometry
    SceneMesh mesh;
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

ClumpScene::ClumpScene(const RwClumpSection& clump, bool withBones, bool zUp,
                       const RenderTextures* pictures) {
    const FrameHierarchy frames(clump.frameList);
    // The images of x, y and z: a turn of -90 degrees about x.
    const Transform upright =
        zUp ? Transform{{1.0, 0.0, 0.0}, {0.0, 0.0, -1.0}, {0.0, 1.0, 0.0}, {}} : Transform{};
    const uint32_t geometryCount = clump.geometryList.getCount();
    std::vector<int64_t> meshOfGeometry(geometryCount, -1);
    std::vector<VertexUse> uses;
    uint64_t elements = 0;
    for (uint32_t a = 0; a < clump.atomics.getCount(); ++a) {
        const RwAtomicSection& atomic = clump.atomics.at(a);
        const uint32_t geometryIndex = atomic.geometryIndex();
        if (geometryIndex >= geometryCount) {
            continue;
        }
        const uint32_t frame = atomic.frameIndex();
        const Transform world =
            upright.after(frame < frames.count() ? frames.world(frame) : Transform{});
        if (!world.isFinite()) {
            continue;
        }
        if (meshOfGeometry[geometryIndex] < 0) {
            meshOfGeometry[geometryIndex] = static_cast<int64_t>(meshes.size());
            meshes.push_back(
                MeshBuilder(clump.geometryList.at(geometryIndex), uses, pictures, textures)
                    .build());
        }
        const auto mesh = static_cast<uint32_t>(meshOfGeometry[geometryIndex]);
        elements += meshes[mesh].positions.size() + meshes[mesh].indices.size() / 3;
        if (elements > kMaxSceneElements) {
            constexpr uint64_t million = 1000000;
            throwMessage(msg::kSceneTooLarge,
                         static_cast<unsigned>((elements + million - 1) / million),
                         static_cast<unsigned>(kMaxSceneElements / million));
        }
        atomics.push_back({mesh, world});
    }

    std::vector<Vector3> origins;
    for (uint32_t f = 0; f < frames.count(); ++f) {
        const Vector3 origin = upright.apply(frames.world(f).position);
        if (origin.isFinite()) {
            origins.push_back(origin);
        }
        const int32_t parent = frames.parent(f);
        if (withBones && parent >= 0) {
            const Vector3 parentOrigin =
                upright.apply(frames.world(static_cast<uint32_t>(parent)).position);
            if (origin.isFinite() && parentOrigin.isFinite()) {
                bones.push_back({parentOrigin, origin});
            }
        }
    }
    if (withBones) {
        joints = origins;
    }

    const auto eachDrawnPoint = [&](const auto& take) {
        for (const SceneAtomic& atomic : atomics) {
            for (const Vertex& position : meshes[atomic.mesh].positions) {
                const Vector3 p = atomic.world.apply(Vector3::of(position));
                if (p.isFinite()) {
                    take(p);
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

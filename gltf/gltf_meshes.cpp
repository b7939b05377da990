#include "gltf/gltf_meshes.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/finding_text.h"
#include "core/material_split.h"
#include "core/messages.h"
#include "gltf/gltf_buffer.h"
#include "gltf/gltf_materials.h"
#include "gltf/gltf_skins.h"
#include "rw/finding.h"
#include "rw/geometry_section.h"

namespace {

// Where a vertex has no normal of its own nor a face to take one from: glTF's up.
constexpr float kUp[3] = {0.0f, 1.0f, 0.0f};

template <typename T>
bool finite(const T& element) {
    const auto* values = reinterpret_cast<const float*>(&element);
    for (size_t i = 0; i < sizeof(T) / sizeof(float); ++i) {
        if (!std::isfinite(values[i])) {
            return false;
        }
    }
    return true;
}

// The triangles that a geometry draws, as (material slot, a, b, c): from the bin mesh when
// it has splits (what engines draw), strips made lists with the winding of every other
// triangle turned back; otherwise from the triangle list. Triangles that repeat a vertex draw
// nothing, and those that name a vertex of `unusable` cannot be placed: both are left out.
template <typename Visit>
void forEachTriangle(const RwGeometrySection& geometry, const std::vector<bool>& unusable,
                     Visit visit) {
    const auto drawn = [&unusable](uint32_t a, uint32_t b, uint32_t c) {
        return a != b && b != c && a != c &&
               (unusable.empty() || !(unusable[a] || unusable[b] || unusable[c]));
    };
    const RwBinMeshSection& binMesh = geometry.binMesh;
    if (binMesh.getCount() != 0) {
        for (uint32_t s = 0; s < binMesh.getCount(); ++s) {
            const RsMaterialSplit<unsigned int>& split = binMesh.at(s);
            forEachSplitTriangle(split.getData(), split.getCount(), binMesh.strips,
                                 [&](uint32_t a, uint32_t b, uint32_t c, bool odd) {
                                     if (drawn(a, b, c)) {
                                         if (odd) {
                                             visit(split.materialIndex, b, a, c);
                                         } else {
                                             visit(split.materialIndex, a, b, c);
                                         }
                                     }
                                 });
        }
        return;
    }
    const MeshFace* faces = geometry.triangles.getData();
    for (uint32_t t = 0; t < geometry.triangles.getCount(); ++t) {
        const MeshFace& f = faces[t];
        if (drawn(f.first, f.second, f.third)) {
            visit(f.material, f.first, f.second, f.third);
        }
    }
}

// Every triangle of a mesh's primitives, as visit(a, b, c).
template <typename Visit>
void forEachIndexedTriangle(tinygltf::Model& model, GltfBuffer& buffer, const tinygltf::Mesh& mesh,
                            Visit visit) {
    for (const tinygltf::Primitive& primitive : mesh.primitives) {
        const tinygltf::Accessor& indices = model.accessors[static_cast<size_t>(primitive.indices)];
        if (indices.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT) {
            const uint16_t* i = buffer.elements<uint16_t>(primitive.indices);
            for (size_t t = 0; t + 3 <= indices.count; t += 3) {
                visit(uint32_t{i[t]}, uint32_t{i[t + 1]}, uint32_t{i[t + 2]});
            }
        } else {
            const uint32_t* i = buffer.elements<uint32_t>(primitive.indices);
            for (size_t t = 0; t + 3 <= indices.count; t += 3) {
                visit(i[t], i[t + 1], i[t + 2]);
            }
        }
    }
}

// Makes the 3 floats at `n` unit length; false, leaving them, when they have no direction.
bool normalise(const double in[3], float* n) {
    const double length = std::sqrt(in[0] * in[0] + in[1] * in[1] + in[2] * in[2]);
    if (!(length > 0.0) || !std::isfinite(length)) {
        return false;
    }
    for (int i = 0; i < 3; ++i) {
        n[i] = static_cast<float>(in[i] / length);
    }
    // Rounding can still leave a float vector whose length is 0 (a denormal input).
    return std::isfinite(n[0]) && (n[0] != 0.0f || n[1] != 0.0f || n[2] != 0.0f);
}

// The accessor's bounds, from the floats as they are.
void setBounds(tinygltf::Accessor& positions, const float* p) {
    float low[3] = {HUGE_VALF, HUGE_VALF, HUGE_VALF};
    float high[3] = {-HUGE_VALF, -HUGE_VALF, -HUGE_VALF};
    for (size_t v = 0; v < positions.count; ++v) {
        for (int i = 0; i < 3; ++i) {
            low[i] = std::min(low[i], p[3 * v + i]);
            high[i] = std::max(high[i], p[3 * v + i]);
        }
    }
    positions.minValues = {low[0], low[1], low[2]};
    positions.maxValues = {high[0], high[1], high[2]};
}

// Gives each vertex of `bad` the normal of the triangles that name it, each weighted by its
// area; glTF's up where they have none.
void normalsOfFaces(tinygltf::Model& model, GltfBuffer& buffer, int mesh,
                    const std::vector<uint32_t>& bad) {
    if (bad.empty()) {
        return;
    }
    const tinygltf::Mesh& m = model.meshes[static_cast<size_t>(mesh)];
    const tinygltf::Primitive& first = m.primitives.front();
    const int positionsAccessor = first.attributes.at("POSITION");
    const float* p = buffer.elements<float>(positionsAccessor);
    float* n = buffer.elements<float>(first.attributes.at("NORMAL"));
    std::vector<int32_t> slot(model.accessors[static_cast<size_t>(positionsAccessor)].count, -1);
    for (size_t i = 0; i < bad.size(); ++i) {
        slot[bad[i]] = static_cast<int32_t>(i);
    }
    std::vector<double> sums(3 * bad.size(), 0.0);
    forEachIndexedTriangle(model, buffer, m, [&](uint32_t a, uint32_t b, uint32_t c) {
        if (slot[a] < 0 && slot[b] < 0 && slot[c] < 0) {
            return;
        }
        double e1[3], e2[3];
        for (int i = 0; i < 3; ++i) {
            e1[i] = double{p[3 * b + i]} - p[3 * a + i];
            e2[i] = double{p[3 * c + i]} - p[3 * a + i];
        }
        const double face[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                                e1[0] * e2[1] - e1[1] * e2[0]};
        for (uint32_t v : {a, b, c}) {
            if (slot[v] >= 0) {
                for (int i = 0; i < 3; ++i) {
                    sums[3 * static_cast<size_t>(slot[v]) + i] += face[i];
                }
            }
        }
    });
    for (size_t i = 0; i < bad.size(); ++i) {
        float* to = n + 3 * size_t{bad[i]};
        if (!normalise(&sums[3 * i], to)) {
            std::memcpy(to, kUp, sizeof kUp);
        }
    }
}

}  // namespace

GltfMeshes::GltfMeshes(tinygltf::Model& asset, GltfBuffer& arrays, GltfMaterials& made,
                       GltfSkins& bound, std::vector<std::string>& said)
    : model(asset), buffer(arrays), materials(made), skins(bound), warnings(said) {}

void GltfMeshes::add(uint32_t index, const RwGeometrySection& geometry) {
    geometries.emplace_back();
    const auto number = static_cast<unsigned>(index);
    const uint32_t vertexCount = geometry.positions.getCount();
    // Positions that are not finite cannot be placed: their triangles draw nothing.
    std::vector<bool> unusable;
    RwTally badPositions;
    for (uint32_t v = 0; v < vertexCount; ++v) {
        if (!finite(geometry.positions.getData()[v])) {
            if (badPositions.count == 0) {
                unusable.assign(vertexCount, false);
            }
            badPositions.add(v);
            unusable[v] = true;
        }
    }
    const std::vector<uint32_t> slots = geometry.materialList.slotMaterials();
    const uint32_t materialCount = geometry.materialList.getCount();
    // One primitive per material, and one for the triangles of slots without one.
    std::vector<uint64_t> counts(materialCount + 1, 0);
    const auto keyOf = [&](uint32_t slot) {
        return slot < slots.size() ? slots[slot] : materialCount;
    };
    forEachTriangle(geometry, unusable,
                    [&](uint32_t slot, uint32_t, uint32_t, uint32_t) { ++counts[keyOf(slot)]; });
    if (badPositions.count != 0) {
        warnings.push_back(said(msg::kGltfPositionsNotFinite, number,
                                counted(badPositions.count, "position is", "positions are").c_str(),
                                badPositions.first));
    }
    if (vertexCount == 0 ||
        std::all_of(counts.begin(), counts.end(), [](uint64_t n) { return n == 0; })) {
        return;
    }

    tinygltf::Primitive shape;
    shape.mode = TINYGLTF_MODE_TRIANGLES;
    const int positions = buffer.addCopy(geometry.positions.getData(), vertexCount, sizeof(Vertex),
                                         TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3);
    if (badPositions.count != 0) {
        auto* p = buffer.elements<Vertex>(positions);
        for (uint32_t v = 0; v < vertexCount; ++v) {
            if (unusable[v]) {
                p[v] = Vertex{};
            }
        }
    }
    setBounds(model.accessors[static_cast<size_t>(positions)], buffer.elements<float>(positions));
    shape.attributes["POSITION"] = positions;

    // Unit length, as glTF wants normals; those without a direction are fixed once the
    // triangles are in.
    std::vector<uint32_t> badNormals;
    if (geometry.normals.getCount() == vertexCount) {
        const int normals = buffer.addCopy(geometry.normals.getData(), vertexCount, sizeof(Vertex),
                                           TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3);
        float* n = buffer.elements<float>(normals);
        for (uint32_t v = 0; v < vertexCount; ++v) {
            const double stored[3] = {n[3 * v], n[3 * v + 1], n[3 * v + 2]};
            if (!normalise(stored, n + 3 * size_t{v})) {
                badNormals.push_back(v);
            }
        }
        shape.attributes["NORMAL"] = normals;
    }

    const bool textured = geometry.uvMap1.getCount() == vertexCount;
    RwTally badCoordinates;
    const auto coordinates = [&](const DataArray<FloatVector<2>>& set) {
        const int accessor = buffer.addCopy(set.getData(), vertexCount, sizeof(FloatVector<2>),
                                            TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC2);
        auto* uv = buffer.elements<FloatVector<2>>(accessor);
        for (uint32_t v = 0; v < vertexCount; ++v) {
            if (!finite(uv[v])) {
                badCoordinates.add(v);
                uv[v] = FloatVector<2>{};
            }
        }
        return accessor;
    };
    if (textured) {
        shape.attributes["TEXCOORD_0"] = coordinates(geometry.uvMap1);
        if (geometry.uvMap2.getCount() == vertexCount) {
            shape.attributes["TEXCOORD_1"] = coordinates(geometry.uvMap2);
        }
    }
    if (badCoordinates.count != 0) {
        warnings.push_back(
            said(msg::kGltfTexCoordsNotFinite, number,
                 counted(badCoordinates.count, "texture coordinate is", "texture coordinates are")
                     .c_str(),
                 badCoordinates.first));
    }
    if (geometry.prelitColours.getCount() == vertexCount) {
        shape.attributes["COLOR_0"] =
            buffer.addCopy(geometry.prelitColours.getData(), vertexCount, sizeof(ColorRGBA),
                           TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE, TINYGLTF_TYPE_VEC4, true);
    }
    const RwSkinSection* skin = geometry.skin.get();
    if (skin != nullptr && skin->inverseBoneMatrices.getCount() != 0 &&
        skin->boneIndices.getCount() == vertexCount &&
        skin->boneWeights.getCount() == vertexCount) {
        geometries.back().skinned = skins.addGeometry(index, *skin, shape);
    }

    std::vector<int> materialOf(materialCount + 1, -1);
    for (uint32_t m = 0; m < materialCount; ++m) {
        if (counts[m] != 0) {
            materialOf[m] = materials.materialFor(geometry.materialList.at(m), textured);
        }
    }

    // 65535 is the primitive restart value of 16-bit indices, which glTF forbids.
    const bool shortIndices = vertexCount <= 0xFFFF;
    const size_t indexSize = shortIndices ? 2 : 4;
    tinygltf::Mesh mesh;
    std::vector<int> views(counts.size(), -1);
    for (size_t key = 0; key < counts.size(); ++key) {
        if (counts[key] == 0) {
            continue;
        }
        views[key] = buffer.addView(counts[key] * 3 * indexSize, kGltfElementArrayBuffer);
        tinygltf::Primitive primitive = shape;
        primitive.material = materialOf[key];
        primitive.indices = buffer.addAccessor(views[key],
                                               shortIndices ? TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT
                                                            : TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT,
                                               counts[key] * 3, TINYGLTF_TYPE_SCALAR);
        mesh.primitives.push_back(std::move(primitive));
    }
    std::vector<unsigned char*> at(counts.size(), nullptr);
    for (size_t key = 0; key < counts.size(); ++key) {
        if (views[key] >= 0) {
            at[key] = buffer.viewData(views[key]);
        }
    }
    forEachTriangle(geometry, unusable, [&](uint32_t slot, uint32_t a, uint32_t b, uint32_t c) {
        unsigned char*& to = at[keyOf(slot)];
        if (shortIndices) {
            const uint16_t values[3] = {static_cast<uint16_t>(a), static_cast<uint16_t>(b),
                                        static_cast<uint16_t>(c)};
            std::memcpy(to, values, sizeof values);
        } else {
            const uint32_t values[3] = {a, b, c};
            std::memcpy(to, values, sizeof values);
        }
        to += 3 * indexSize;
    });
    geometries.back().mesh = static_cast<int>(model.meshes.size());
    model.meshes.push_back(std::move(mesh));

    if (!badNormals.empty()) {
        normalsOfFaces(model, buffer, geometries.back().mesh, badNormals);
        warnings.push_back(
            said(msg::kGltfNormalsReplaced, number,
                 counted(badNormals.size(), "normal has no direction or is not finite",
                         "normals have no direction or are not finite")
                     .c_str(),
                 badNormals.front()));
    }
}

void GltfMeshes::plan(uint32_t index, const Linear3* residual) {
    std::vector<const Linear3*>& residuals = geometries[index].residuals;
    if (std::find(residuals.begin(), residuals.end(), residual) == residuals.end()) {
        residuals.push_back(residual);
    }
}

int GltfMeshes::meshFor(uint32_t index, const Linear3* residual) {
    Geometry& geometry = geometries[index];
    if (geometry.meshes.empty()) {
        bake(index);
    }
    return geometry.meshes.at(residual);
}

// The meshes of every residual planned: the stored mesh serves the first (or none), copies
// of it the others, made before it is changed.
void GltfMeshes::bake(uint32_t index) {
    Geometry& geometry = geometries[index];
    std::vector<const Linear3*> order = geometry.residuals;
    const auto none = std::find(order.begin(), order.end(), nullptr);
    if (none != order.end()) {
        std::rotate(order.begin(), none, none + 1);
    }
    for (size_t i = 1; i < order.size(); ++i) {
        const int copy = copyMesh(geometry.mesh);
        transform(copy, *order[i]);
        geometry.meshes[order[i]] = copy;
    }
    if (!order.empty()) {
        if (order.front() != nullptr) {
            transform(geometry.mesh, *order.front());
        }
        geometry.meshes[order.front()] = geometry.mesh;
    }
}

// A mesh that shares everything with `mesh` but its positions and normals.
int GltfMeshes::copyMesh(int mesh) {
    tinygltf::Mesh copy = model.meshes[static_cast<size_t>(mesh)];
    const std::map<std::string, int>& attributes = copy.primitives.front().attributes;
    std::map<int, int> replaced;
    for (const char* name : {"POSITION", "NORMAL"}) {
        const auto found = attributes.find(name);
        if (found == attributes.end()) {
            continue;
        }
        const tinygltf::Accessor accessor = model.accessors[static_cast<size_t>(found->second)];
        const tinygltf::BufferView& view =
            model.bufferViews[static_cast<size_t>(accessor.bufferView)];
        // Out of the buffer first: adding a view may move it.
        const unsigned char* from = buffer.viewData(accessor.bufferView);
        const std::vector<unsigned char> bytes(from, from + view.byteLength);
        tinygltf::Accessor made = accessor;
        made.bufferView = buffer.addView(bytes.size(), kGltfArrayBuffer, bytes.data());
        model.accessors.push_back(std::move(made));
        replaced[found->second] = static_cast<int>(model.accessors.size() - 1);
    }
    for (tinygltf::Primitive& primitive : copy.primitives) {
        for (auto& attribute : primitive.attributes) {
            const auto now = replaced.find(attribute.second);
            if (now != replaced.end()) {
                attribute.second = now->second;
            }
        }
    }
    model.meshes.push_back(std::move(copy));
    return static_cast<int>(model.meshes.size() - 1);
}

// Positions by the residual, normals by its cofactors: a normal stays at right angles to its
// surface however the residual shears it.
void GltfMeshes::transform(int mesh, const Linear3& residual) {
    const std::map<std::string, int>& attributes =
        model.meshes[static_cast<size_t>(mesh)].primitives.front().attributes;
    const int positions = attributes.at("POSITION");
    tinygltf::Accessor& bounds = model.accessors[static_cast<size_t>(positions)];
    float* p = buffer.elements<float>(positions);
    for (size_t v = 0; v < bounds.count; ++v) {
        const double in[3] = {p[3 * v], p[3 * v + 1], p[3 * v + 2]};
        double out[3];
        residual.apply(in, out);
        for (int i = 0; i < 3; ++i) {
            p[3 * v + i] = static_cast<float>(out[i]);
        }
        // Past the largest float: where RenderWare puts nothing either.
        if (!std::isfinite(p[3 * v] + p[3 * v + 1] + p[3 * v + 2])) {
            p[3 * v] = p[3 * v + 1] = p[3 * v + 2] = 0.0f;
        }
    }
    setBounds(bounds, p);
    const auto normals = attributes.find("NORMAL");
    if (normals == attributes.end()) {
        return;
    }
    const Linear3 cofactors = residual.cofactors();
    float* n = buffer.elements<float>(normals->second);
    std::vector<uint32_t> flat;
    for (size_t v = 0; v < bounds.count; ++v) {
        const double in[3] = {n[3 * v], n[3 * v + 1], n[3 * v + 2]};
        double out[3];
        cofactors.apply(in, out);
        if (!normalise(out, n + 3 * v)) {
            flat.push_back(static_cast<uint32_t>(v));
        }
    }
    normalsOfFaces(model, buffer, mesh, flat);
}

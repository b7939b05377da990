#include "gltf/clump_gltf.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

#include "core/eight_bit_text.h"
#include "core/finding_text.h"
#include "core/material_split.h"
#include "core/messages.h"
#include "core/version.h"
#include "gltf/gltf_file.h"
#include "gltf/node_transform.h"
#include "gltf/texture_folder.h"
#include "rw/clump_check.h"
#include "rw/clump_reading.h"
#include "rw/clump_section.h"
#include "rw/geometry_section.h"
#include "stream/file_system.h"
#include "stream/input_file.h"

namespace {

// glTF's numbers for what the buffers hold.
constexpr int kArrayBuffer = TINYGLTF_TARGET_ARRAY_BUFFER;
constexpr int kElementArrayBuffer = TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER;
constexpr int kNoTarget = 0;

// The eight bytes that open every PNG file, then the header chunk's length (13) and type.
constexpr unsigned char kPngStart[16] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n',
                                         0,    0,   0,   13,  'I',  'H',  'D',  'R'};

bool finite(const float* values, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        if (!std::isfinite(values[i])) {
            return false;
        }
    }
    return true;
}

// A stored colour byte, sRGB-encoded as RenderWare colours are, as the linear factor glTF's
// colour factors are.
double linearOf(uint8_t channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// A name of the file (a frame's, a texture's) as the file names made of model names read
// theirs: text of the game's code page, Windows-1252, whatever bytes it holds.
std::string utf8Name(const DataContainer<char>& stored) {
    return windows1252ToUtf8(nameText(stored).c_str());
}

// The triangles that a geometry draws, as (material slot, a, b, c): from the bin mesh when
// it has splits (what engines draw), strips made lists with the winding of every other
// triangle turned back; otherwise from the triangle list. Triangles that repeat a vertex draw
// nothing and are left out.
template <typename Visit>
void forEachTriangle(const RwGeometrySection& geometry, Visit visit) {
    const RwBinMeshSection& binMesh = geometry.binMesh;
    if (binMesh.getCount() != 0) {
        for (uint32_t s = 0; s < binMesh.getCount(); ++s) {
            const RsMaterialSplit<unsigned int>& split = binMesh.at(s);
            forEachSplitTriangle(split.getData(), split.getCount(), binMesh.strips,
                                 [&](uint32_t a, uint32_t b, uint32_t c, bool odd) {
                                     if (a != b && b != c && a != c) {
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
        if (f.first != f.second && f.second != f.third && f.first != f.third) {
            visit(f.material, f.first, f.second, f.third);
        }
    }
}

}  // namespace

class ClumpGltf::Builder {
  public:
    explicit Builder(const GltfOptions& chosen)
        : options(chosen),
          textures(chosen.textureFolder.empty() ? TextureFolder()
                                                : TextureFolder(chosen.textureFolder)) {
        // glTF keeps each node's matrix, whatever an engine would take it for.
        frameCheck.flagsWords = false;
        model.asset.version = "2.0";
        model.asset.generator = std::string("vorlen ") + kVorlenVersion;
        model.buffers.emplace_back();
    }

    void addFrame(uint32_t index, const NodeData& record,
                  const RwFrameExtensionSection& extension) {
        frameCheck.frame(index, record, extension);
        tinygltf::Node node;
        if (extension.name.isPresent()) {
            node.name = utf8Name(*extension.name);
        }
        NodeTransform transform = nodeTransformOf(index, record);
        node.translation = std::move(transform.translation);
        node.rotation = std::move(transform.rotation);
        node.matrix = std::move(transform.matrix);
        model.nodes.push_back(std::move(node));
        parents.push_back(record.parent);
        int32_t boneId = -1;
        if (const RwAnimationSection* bone = extension.animation.get()) {
            boneId = bone->nodeId;
            if (bone->hierarchy.getCount() != 0 && hierarchyFrame < 0) {
                hierarchyFrame = static_cast<int32_t>(index);
                const StaticVector<unsigned int, 3>* entries = bone->hierarchy.getData();
                for (uint32_t e = 0; e < bone->hierarchy.getCount(); ++e) {
                    hierarchyIds.push_back(entries[e].values[0]);
                }
            }
        }
        if (boneId >= 0) {
            framesOfBones.emplace(boneId, index);
        }
    }

    void reserveBuffer(uint64_t bytes) {
        model.buffers.front().data.reserve(static_cast<size_t>(bytes));
    }

    void addGeometry(uint32_t index, const RwGeometrySection& geometry,
                     const DataContainer<NodeData>& records) {
        std::vector<RwFinding> findings;
        checkGeometry(index, geometry, RwGeometryLayout{}, frameCheck, records, findings);
        for (const RwFinding& finding : findings) {
            if (finding.error) {
                throw RsString(finding.text.c_str());
            }
        }
        geometries.push_back(MeshOf(index, geometry));
    }

    void finish(RwClumpSection& clump) {
        const uint32_t frameCount = static_cast<uint32_t>(model.nodes.size());
        std::vector<RwFinding> findings;
        frameCheck.finish(frameCount, findings);
        checkClumpIndices(clump, static_cast<uint32_t>(geometries.size()), findings);
        for (const RwFinding& finding : findings) {
            if (finding.error) {
                throw RsString(finding.text.c_str());
            }
        }
        std::vector<int> roots;
        for (uint32_t f = 0; f < frameCount; ++f) {
            if (parents[f] == -1) {
                roots.push_back(static_cast<int>(f));
            } else {
                model.nodes[static_cast<size_t>(parents[f])].children.push_back(
                    static_cast<int>(f));
            }
        }

        std::vector<int> skinnedNodes;
        for (uint32_t a = 0; a < clump.atomics.getCount(); ++a) {
            const RwAtomicSection& atomic = clump.atomics.at(a);
            const GeometryMesh& mesh = geometries[atomic.geometryIndex()];
            if (mesh.mesh < 0) {
                continue;
            }
            const auto frame = static_cast<int>(atomic.frameIndex());
            tinygltf::Node& frameNode = model.nodes[static_cast<size_t>(frame)];
            // Importers name what they make of a mesh on a joint after the mesh.
            std::string& meshName = model.meshes[static_cast<size_t>(mesh.mesh)].name;
            if (meshName.empty()) {
                meshName = frameNode.name;
            }
            if (mesh.ibmAccessor >= 0) {
                tinygltf::Node node;
                node.name = frameNode.name;
                node.mesh = mesh.mesh;
                node.skin = skinOf(atomic.geometryIndex());
                skinnedNodes.push_back(addNode(std::move(node), -1));
            } else if (frameNode.mesh < 0) {
                frameNode.mesh = mesh.mesh;
            } else {
                // A node holds one mesh: a frame's further atomics hang below it.
                tinygltf::Node node;
                node.name = frameNode.name;
                node.mesh = mesh.mesh;
                addNode(std::move(node), frame);
            }
        }

        tinygltf::Scene scene;
        scene.name = options.name;
        if (options.zUp || needsCommonRoot) {
            tinygltf::Node root;
            root.name = options.name;
            if (options.zUp) {
                // Turns +Z up into +Y up: -90 degrees about x, as (x, y, z, w).
                const double half = std::sqrt(0.5);
                root.rotation = {-half, 0.0, 0.0, half};
            }
            root.children = roots;
            const int rootIndex = addNode(std::move(root), -1);
            for (tinygltf::Skin& skin : model.skins) {
                skin.skeleton = rootIndex;
            }
            roots = {rootIndex};
        }
        scene.nodes = roots;
        scene.nodes.insert(scene.nodes.end(), skinnedNodes.begin(), skinnedNodes.end());
        model.scenes.push_back(std::move(scene));
        model.defaultScene = 0;
        if (model.buffers.front().data.empty()) {
            model.buffers.clear();
        }
    }

    tinygltf::Model model;
    std::vector<std::string> warnings;

  private:
    // What became of one geometry: its mesh (-1: none, it draws nothing) and, when skinned,
    // its inverse bind matrices and bone count, for the skin of the atomics that draw it.
    struct GeometryMesh {
        int mesh = -1;
        int ibmAccessor = -1;
        uint32_t bones = 0;
        int skin = -1;  // made for the first atomic
    };

    void warn(const RsString& text) { warnings.emplace_back(text.text()); }

    // Appends a node below `parent` (-1: none), with its entry in `parents`; returns its
    // index.
    int addNode(tinygltf::Node node, int32_t parent) {
        const auto added = static_cast<int>(model.nodes.size());
        model.nodes.push_back(std::move(node));
        parents.push_back(parent);
        if (parent >= 0) {
            model.nodes[static_cast<size_t>(parent)].children.push_back(added);
        }
        return added;
    }

    // ---- The binary buffer ----------------------------------------------------------------

    // A buffer view of `bytes`, 4-byte aligned as every accessor wants it, copied from
    // `source`, or left for the caller to fill when that is null; returns its index, and its
    // bytes in `data` (valid until the next view). Copied bytes are appended as they are,
    // never zeroed first.
    int addView(size_t bytes, int target, unsigned char*& data, const void* source = nullptr) {
        std::vector<unsigned char>& buffer = model.buffers.front().data;
        const size_t start = (buffer.size() + 3) & ~size_t{3};
        const size_t end = start + bytes;
        if (buffer.capacity() < end) {
            // Many small geometries grow it by half each time; one large one takes its size.
            buffer.reserve(std::max(end, buffer.capacity() + buffer.capacity() / 2));
        }
        buffer.resize(start);
        if (source != nullptr) {
            const auto* from = static_cast<const unsigned char*>(source);
            buffer.insert(buffer.end(), from, from + bytes);
        } else {
            buffer.resize(end);
        }
        data = buffer.data() + start;
        tinygltf::BufferView view;
        view.buffer = 0;
        view.byteOffset = start;
        view.byteLength = bytes;
        view.target = target;
        model.bufferViews.push_back(view);
        return static_cast<int>(model.bufferViews.size() - 1);
    }

    unsigned char* viewData(int view) {
        return model.buffers.front().data.data() +
               model.bufferViews[static_cast<size_t>(view)].byteOffset;
    }

    int addAccessor(int view, int componentType, size_t count, int type, bool normalized = false) {
        tinygltf::Accessor accessor;
        accessor.bufferView = view;
        accessor.componentType = componentType;
        accessor.count = count;
        accessor.type = type;
        accessor.normalized = normalized;
        model.accessors.push_back(accessor);
        return static_cast<int>(model.accessors.size() - 1);
    }

    // A view and an accessor of `count` elements copied from `source`.
    int addCopy(const void* source, size_t count, size_t elementSize, int componentType, int type,
                bool normalized = false) {
        unsigned char* data = nullptr;
        const int view = addView(count * elementSize, kArrayBuffer, data, source);
        return addAccessor(view, componentType, count, type, normalized);
    }

    // ---- Geometries -----------------------------------------------------------------------

    GeometryMesh MeshOf(uint32_t index, const RwGeometrySection& geometry) {
        GeometryMesh result;
        const uint32_t vertexCount = geometry.positions.getCount();
        const std::vector<uint32_t> slots = geometry.materialList.slotMaterials();
        const uint32_t materialCount = geometry.materialList.getCount();
        // One primitive per material, and one for the triangles of slots without one.
        std::vector<uint64_t> counts(materialCount + 1, 0);
        const auto keyOf = [&](uint32_t slot) {
            return slot < slots.size() ? slots[slot] : materialCount;
        };
        forEachTriangle(
            geometry, [&](uint32_t slot, uint32_t, uint32_t, uint32_t) { ++counts[keyOf(slot)]; });
        if (vertexCount == 0 ||
            std::all_of(counts.begin(), counts.end(), [](uint64_t n) { return n == 0; })) {
            return result;
        }
        requireFinite(index, geometry.positions, "position is", "positions are");
        requireFinite(index, geometry.uvMap1, "texture coordinate is", "texture coordinates are");
        requireFinite(index, geometry.uvMap2, "texture coordinate is", "texture coordinates are");

        tinygltf::Primitive shape;
        shape.mode = TINYGLTF_MODE_TRIANGLES;
        shape.attributes["POSITION"] = positionsOf(geometry);
        if (geometry.normals.getCount() == vertexCount) {
            const int normals = normalsOf(index, geometry.normals);
            if (normals >= 0) {
                shape.attributes["NORMAL"] = normals;
            }
        }
        const bool textured = geometry.uvMap1.getCount() == vertexCount;
        if (textured) {
            shape.attributes["TEXCOORD_0"] =
                addCopy(geometry.uvMap1.getData(), vertexCount, sizeof(FloatVector<2>),
                        TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC2);
            if (geometry.uvMap2.getCount() == vertexCount) {
                shape.attributes["TEXCOORD_1"] =
                    addCopy(geometry.uvMap2.getData(), vertexCount, sizeof(FloatVector<2>),
                            TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC2);
            }
        }
        if (geometry.prelitColours.getCount() == vertexCount) {
            shape.attributes["COLOR_0"] =
                addCopy(geometry.prelitColours.getData(), vertexCount, sizeof(ColorRGBA),
                        TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE, TINYGLTF_TYPE_VEC4, true);
        }
        const RwSkinSection* skin = geometry.skin.get();
        if (skin != nullptr && skin->inverseBoneMatrices.getCount() != 0 &&
            skin->boneIndices.getCount() == vertexCount &&
            skin->boneWeights.getCount() == vertexCount) {
            addSkinAttributes(index, *skin, shape);
            result.bones = skin->inverseBoneMatrices.getCount();
            result.ibmAccessor = inverseBindMatricesOf(index, *skin);
        }

        std::vector<int> materialOf(materialCount + 1, -1);
        for (uint32_t m = 0; m < materialCount; ++m) {
            if (counts[m] != 0) {
                materialOf[m] = materialFor(geometry.materialList.at(m), textured);
            }
        }
        tinygltf::Mesh mesh;
        addPrimitives(geometry, counts, keyOf, vertexCount, shape, materialOf, mesh);
        result.mesh = static_cast<int>(model.meshes.size());
        model.meshes.push_back(std::move(mesh));
        return result;
    }

    template <typename T>
    void requireFinite(uint32_t index, const DataArray<T>& array, const char* one,
                       const char* many) {
        constexpr size_t floats = sizeof(T) / sizeof(float);
        RwTally bad;
        for (uint32_t i = 0; i < array.getCount(); ++i) {
            if (!finite(reinterpret_cast<const float*>(&array.getData()[i]), floats)) {
                bad.add(i);
            }
        }
        if (bad.count != 0) {
            throwMessage(msg::kGltfNotFinite, static_cast<unsigned>(index),
                         counted(bad.count, one, many).c_str(), "vertex",
                         static_cast<unsigned>(bad.first));
        }
    }

    int positionsOf(const RwGeometrySection& geometry) {
        const uint32_t count = geometry.positions.getCount();
        const int accessor = addCopy(geometry.positions.getData(), count, sizeof(Vertex),
                                     TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3);
        float low[3] = {HUGE_VALF, HUGE_VALF, HUGE_VALF};
        float high[3] = {-HUGE_VALF, -HUGE_VALF, -HUGE_VALF};
        const Vertex* p = geometry.positions.getData();
        for (uint32_t v = 0; v < count; ++v) {
            const float xyz[3] = {p[v].x, p[v].y, p[v].z};
            for (int i = 0; i < 3; ++i) {
                low[i] = std::min(low[i], xyz[i]);
                high[i] = std::max(high[i], xyz[i]);
            }
        }
        tinygltf::Accessor& positions = model.accessors[static_cast<size_t>(accessor)];
        positions.minValues = {low[0], low[1], low[2]};
        positions.maxValues = {high[0], high[1], high[2]};
        return accessor;
    }

    // Unit length, as glTF wants normals; -1 when some normal has no direction, and the mesh
    // goes without them.
    int normalsOf(uint32_t index, const DataArray<Vertex>& normals) {
        RwTally flat;
        for (uint32_t v = 0; v < normals.getCount(); ++v) {
            const Vertex& n = normals.getData()[v];
            const double length =
                std::sqrt(double{n.x} * n.x + double{n.y} * n.y + double{n.z} * n.z);
            if (!(length > 0.0) || !std::isfinite(length)) {
                flat.add(v);
            }
        }
        if (flat.count != 0) {
            warn(formatMessage(msg::kGltfNormalsDropped, static_cast<unsigned>(index),
                               counted(flat.count, "normal has", "normals have").c_str(),
                               static_cast<unsigned>(flat.first)));
            return -1;
        }
        unsigned char* data = nullptr;
        const uint32_t count = normals.getCount();
        const int view = addView(count * sizeof(Vertex), kArrayBuffer, data);
        auto* out = reinterpret_cast<float*>(data);
        for (uint32_t v = 0; v < count; ++v) {
            const Vertex& n = normals.getData()[v];
            const double length =
                std::sqrt(double{n.x} * n.x + double{n.y} * n.y + double{n.z} * n.z);
            out[3 * v] = static_cast<float>(n.x / length);
            out[3 * v + 1] = static_cast<float>(n.y / length);
            out[3 * v + 2] = static_cast<float>(n.z / length);
        }
        return addAccessor(view, TINYGLTF_COMPONENT_TYPE_FLOAT, count, TINYGLTF_TYPE_VEC3);
    }

    // JOINTS_0 and WEIGHTS_0: each vertex's weights scaled to sum 1, a bone named twice
    // given its weights once, and slots without weight naming joint 0, as glTF wants them.
    void addSkinAttributes(uint32_t index, const RwSkinSection& skin, tinygltf::Primitive& shape) {
        const uint32_t count = skin.boneIndices.getCount();
        unsigned char* data = nullptr;
        const int jointView =
            addView(count * sizeof(VertexBone<unsigned char>), kArrayBuffer, data);
        const int weightView = addView(count * sizeof(VertexBone<float>), kArrayBuffer, data);
        // Both in place, now that neither view can move the buffer.
        unsigned char* jointData = viewData(jointView);
        auto* weights = reinterpret_cast<VertexBone<float>*>(viewData(weightView));
        RwTally negative;
        RwTally scaled;
        RwTally none;
        for (uint32_t v = 0; v < count; ++v) {
            const VertexBone<unsigned char>& bones = skin.boneIndices.getData()[v];
            const VertexBone<float>& stored = skin.boneWeights.getData()[v];
            unsigned char joints[4] = {};
            float weight[4] = {};
            bool bad = false;
            for (int slot = 0; slot < 4; ++slot) {
                float w = stored.values[slot];
                if (!(w >= 0.0f) || !std::isfinite(w)) {
                    bad = bad || w != 0.0f;
                    w = 0.0f;
                }
                if (w == 0.0f) {
                    continue;
                }
                int same = 0;
                while (same < slot &&
                       !(weight[same] != 0.0f && joints[same] == bones.values[slot])) {
                    ++same;
                }
                joints[same] = bones.values[slot];
                weight[same] += w;
            }
            if (bad) {
                negative.add(v);
            }
            const double sum = double{weight[0]} + weight[1] + weight[2] + weight[3];
            if (sum == 0.0) {
                none.add(v);
                joints[0] = bones.values[0];
                weight[0] = 1.0f;
            } else {
                if (!(std::fabs(sum - 1.0) <= kRwWeightTolerance)) {
                    scaled.add(v);
                }
                float total = 0.0f;
                int last = 0;
                for (int slot = 0; slot < 4; ++slot) {
                    if (weight[slot] != 0.0f) {
                        weight[slot] = static_cast<float>(weight[slot] / sum);
                        last = slot;
                    }
                }
                for (int slot = 0; slot < last; ++slot) {
                    total += weight[slot];
                }
                // The last weight takes what rounding left, so that the sum is 1 in floats.
                weight[last] = 1.0f - total;
            }
            for (int slot = 0; slot < 4; ++slot) {
                if (weight[slot] == 0.0f) {
                    joints[slot] = 0;
                }
                weights[v].values[slot] = weight[slot];
            }
            std::memcpy(jointData + 4 * size_t{v}, joints, 4);
        }
        shape.attributes["JOINTS_0"] = addAccessor(jointView, TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE,
                                                   count, TINYGLTF_TYPE_VEC4);
        shape.attributes["WEIGHTS_0"] =
            addAccessor(weightView, TINYGLTF_COMPONENT_TYPE_FLOAT, count, TINYGLTF_TYPE_VEC4);
        const auto geometryNumber = static_cast<unsigned>(index);
        if (negative.count != 0) {
            warn(formatMessage(
                msg::kGltfWeightsNegative, geometryNumber,
                counted(negative.count, "skin vertex has weights", "skin vertices have weights")
                    .c_str(),
                static_cast<unsigned>(negative.first)));
        }
        if (none.count != 0) {
            warn(formatMessage(msg::kGltfWeightsNone, geometryNumber,
                               counted(none.count, "skin vertex has", "skin vertices have").c_str(),
                               static_cast<unsigned>(none.first)));
        }
        if (scaled.count != 0) {
            warn(formatMessage(msg::kGltfWeightsScaled, geometryNumber,
                               counted(scaled.count, "skin vertex", "skin vertices").c_str(),
                               static_cast<unsigned>(scaled.first)));
        }
    }

    // RenderWare's matrices are stored as frames are, a row per axis, with a padding word
    // after each row where glTF has the matrix's last row: that is (0, 0, 0, 1).
    int inverseBindMatricesOf(uint32_t index, const RwSkinSection& skin) {
        const uint32_t count = skin.inverseBoneMatrices.getCount();
        unsigned char* data = nullptr;
        const int view = addView(count * sizeof(StaticVector<float, 16>), kNoTarget, data);
        auto* out = reinterpret_cast<float*>(data);
        for (uint32_t b = 0; b < count; ++b) {
            const float* m = skin.inverseBoneMatrices.getData()[b].values;
            for (int i = 0; i < 16; ++i) {
                const bool padding = i % 4 == 3;
                const float value = padding ? (i == 15 ? 1.0f : 0.0f) : m[i];
                if (!std::isfinite(value)) {
                    throwMessage(msg::kGltfNotFinite, static_cast<unsigned>(index),
                                 "an inverse bone matrix is", "bone", static_cast<unsigned>(b));
                }
                out[16 * b + static_cast<uint32_t>(i)] = value;
            }
        }
        return addAccessor(view, TINYGLTF_COMPONENT_TYPE_FLOAT, count, TINYGLTF_TYPE_MAT4);
    }

    template <typename KeyOf>
    void addPrimitives(const RwGeometrySection& geometry, const std::vector<uint64_t>& counts,
                       const KeyOf& keyOf, uint32_t vertexCount, const tinygltf::Primitive& shape,
                       const std::vector<int>& materialOf, tinygltf::Mesh& mesh) {
        // 65535 is the primitive restart value of 16-bit indices, which glTF forbids.
        const bool shortIndices = vertexCount <= 0xFFFF;
        const size_t indexSize = shortIndices ? 2 : 4;
        std::vector<int> views(counts.size(), -1);
        std::vector<size_t> offsets(counts.size(), 0);
        for (size_t key = 0; key < counts.size(); ++key) {
            if (counts[key] == 0) {
                continue;
            }
            unsigned char* data = nullptr;
            views[key] = addView(counts[key] * 3 * indexSize, kElementArrayBuffer, data);
            tinygltf::Primitive primitive = shape;
            primitive.material = materialOf[key];
            primitive.indices = addAccessor(views[key],
                                            shortIndices ? TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT
                                                         : TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT,
                                            counts[key] * 3, TINYGLTF_TYPE_SCALAR);
            mesh.primitives.push_back(std::move(primitive));
        }
        unsigned char* buffer = model.buffers.front().data.data();
        forEachTriangle(geometry, [&](uint32_t slot, uint32_t a, uint32_t b, uint32_t c) {
            const uint32_t key = keyOf(slot);
            unsigned char* at = buffer +
                                model.bufferViews[static_cast<size_t>(views[key])].byteOffset +
                                offsets[key];
            if (shortIndices) {
                const uint16_t values[3] = {static_cast<uint16_t>(a), static_cast<uint16_t>(b),
                                            static_cast<uint16_t>(c)};
                std::memcpy(at, values, sizeof values);
            } else {
                const uint32_t values[3] = {a, b, c};
                std::memcpy(at, values, sizeof values);
            }
            offsets[key] += 3 * indexSize;
        });
    }

    // ---- Materials and textures -----------------------------------------------------------

    int materialFor(const RwMaterialSection& source, bool textured) {
        tinygltf::Material material;
        const ColorRGBA& colour = source.colour;
        material.pbrMetallicRoughness.baseColorFactor = {
            linearOf(colour.red), linearOf(colour.green), linearOf(colour.blue),
            colour.alpha / 255.0};
        // RenderWare materials are lit as plastics are, not as metals.
        material.pbrMetallicRoughness.metallicFactor = 0.0;
        if (colour.alpha != 0xFF) {
            material.alphaMode = "BLEND";
        }
        if (const RwTextureSection* texture = source.texture.get()) {
            const std::string name = utf8Name(texture->name);
            material.name = name;
            tinygltf::Value::Object extras;
            extras["texture"] = tinygltf::Value(name);
            material.extras = tinygltf::Value(std::move(extras));
            if (textured) {
                material.pbrMetallicRoughness.baseColorTexture.index = textureFor(name);
            }
        }
        model.materials.push_back(std::move(material));
        return static_cast<int>(model.materials.size() - 1);
    }

    // The glTF texture of DIR/NAME.png, made once per file; -1 without one.
    int textureFor(const std::string& name) {
        const std::string path = textures.find(name);
        if (path.empty()) {
            return -1;
        }
        const auto known = texturesByPath.find(path);
        if (known != texturesByPath.end()) {
            return known->second;
        }
        RsInputFile file(path.c_str());
        const uint64_t size = file.size();
        std::vector<unsigned char> start(sizeof kPngStart);
        if (size >= start.size()) {
            file.read(start.data(), static_cast<uint32_t>(start.size()));
        }
        int texture = -1;
        if (size < start.size() || std::memcmp(start.data(), kPngStart, sizeof kPngStart) != 0) {
            warn(formatMessage(msg::kGltfTextureNotPng, quotedText(name).c_str(),
                               displayableUtf8(path.c_str()).c_str()));
        } else {
            tinygltf::Image image;
            image.name = name;
            if (options.embedImages) {
                unsigned char* data = nullptr;
                image.bufferView = addView(static_cast<size_t>(size), kNoTarget, data);
                image.mimeType = "image/png";
                std::memcpy(data, start.data(), start.size());
                file.read(data + start.size(), static_cast<uint32_t>(size - start.size()));
            } else {
                image.uri = uriReference(fileSystem::relativePath(path, options.outputFolder));
            }
            model.images.push_back(std::move(image));
            tinygltf::Texture made;
            made.source = static_cast<int>(model.images.size() - 1);
            model.textures.push_back(made);
            texture = static_cast<int>(model.textures.size() - 1);
        }
        texturesByPath.emplace(path, texture);
        return texture;
    }

    // ---- Skins ----------------------------------------------------------------------------

    // The skin of a geometry's atomics, made for the first: its joints are the frames of the
    // bone hierarchy's entries, in its order, which the bone indices follow.
    int skinOf(uint32_t geometryIndex) {
        GeometryMesh& mesh = geometries[geometryIndex];
        if (mesh.skin >= 0) {
            return mesh.skin;
        }
        if (hierarchyFrame < 0) {
            throwMessage(msg::kGltfNoHierarchy, static_cast<unsigned>(geometryIndex),
                         counted(mesh.bones, "bone", "bones").c_str());
        }
        tinygltf::Skin skin;
        skin.inverseBindMatrices = mesh.ibmAccessor;
        std::map<int, uint32_t> bonesOfNodes;
        for (uint32_t b = 0; b < mesh.bones; ++b) {
            int joint = -1;
            const auto frame = b < hierarchyIds.size()
                                   ? framesOfBones.find(static_cast<int32_t>(hierarchyIds[b]))
                                   : framesOfBones.end();
            if (frame != framesOfBones.end()) {
                joint = static_cast<int>(frame->second);
            } else {
                joint = placeholderJoint(b);
            }
            const auto [known, isNew] = bonesOfNodes.emplace(joint, b);
            if (!isNew) {
                throwMessage(msg::kGltfJointTwice, static_cast<unsigned>(known->second),
                             static_cast<unsigned>(b), static_cast<unsigned>(joint));
            }
            skin.joints.push_back(joint);
        }
        skin.skeleton = commonRoot(skin.joints);
        if (skin.skeleton < 0) {
            needsCommonRoot = true;
        }
        model.skins.push_back(std::move(skin));
        mesh.skin = static_cast<int>(model.skins.size() - 1);
        return mesh.skin;
    }

    // A joint for a bone that no frame carries: a node of its own at the hierarchy's frame.
    int placeholderJoint(uint32_t bone) {
        const unsigned id = bone < hierarchyIds.size() ? hierarchyIds[bone] : bone;
        const auto known = placeholders.find(bone);
        if (known != placeholders.end()) {
            return known->second;
        }
        warn(formatMessage(msg::kGltfMissingBone, static_cast<unsigned>(bone), id));
        tinygltf::Node node;
        node.name = "bone " + std::to_string(id);
        const int added = addNode(std::move(node), hierarchyFrame);
        placeholders.emplace(bone, added);
        return added;
    }

    // The deepest node that is each joint or above it; -1 when they lie under different roots.
    int commonRoot(const std::vector<int>& joints) const {
        if (joints.empty()) {
            return -1;
        }
        std::vector<int> chain;  // the first joint and its ancestors, nearest first
        for (int n = joints.front(); n >= 0; n = parents[static_cast<size_t>(n)]) {
            chain.push_back(n);
        }
        size_t deepest = 0;
        for (int joint : joints) {
            bool found = false;
            for (int n = joint; n >= 0 && !found; n = parents[static_cast<size_t>(n)]) {
                const auto at =
                    std::find(chain.begin() + static_cast<std::ptrdiff_t>(deepest), chain.end(), n);
                if (at != chain.end()) {
                    deepest = static_cast<size_t>(at - chain.begin());
                    found = true;
                }
            }
            if (!found) {
                return -1;
            }
        }
        return chain[deepest];
    }

    const GltfOptions options;
    TextureFolder textures;
    RwFrameCheck frameCheck;
    // Per node, its parent (-1: a root).
    std::vector<int32_t> parents;
    std::multimap<int32_t, uint32_t> framesOfBones;  // bone id: frame
    int32_t hierarchyFrame = -1;                     // the frame with the bone hierarchy
    std::vector<unsigned> hierarchyIds;              // its entries' bone ids
    std::map<uint32_t, int> placeholders;            // bone index: its joint node
    std::vector<GeometryMesh> geometries;
    std::map<std::string, int> texturesByPath;  // -1: not a PNG
    bool needsCommonRoot = false;
};

ClumpGltf::ClumpGltf(const GltfOptions& options) : builder(std::make_unique<Builder>(options)) {}

ClumpGltf::~ClumpGltf() = default;

void ClumpGltf::addFrame(uint32_t index, const NodeData& record,
                         const RwFrameExtensionSection& extension) {
    builder->addFrame(index, record, extension);
}

void ClumpGltf::addGeometry(uint32_t index, const RwGeometrySection& geometry,
                            const DataContainer<NodeData>& frames) {
    builder->addGeometry(index, geometry, frames);
}

void ClumpGltf::reserveBuffer(uint64_t bytes) {
    builder->reserveBuffer(bytes);
}

void ClumpGltf::finish(RwClumpSection& clump) {
    builder->finish(clump);
}

const tinygltf::Model& ClumpGltf::model() const {
    return builder->model;
}

const std::vector<std::string>& ClumpGltf::warnings() const {
    return builder->warnings;
}

void addClump(RwClumpSection& clump, ClumpGltf& asset) {
    // A frame is its record; a clump built without its extensions has frames without names.
    const RwFrameListSection& frames = clump.frameList;
    const RwFrameExtensionSection none;
    for (uint32_t f = 0; f < frames.frames.getCount(); ++f) {
        asset.addFrame(f, frames.frames.at(f), f < frames.getCount() ? frames.at(f) : none);
    }
    for (uint32_t g = 0; g < clump.geometryList.getCount(); ++g) {
        asset.addGeometry(g, clump.geometryList.at(g), frames.frames);
    }
    asset.finish(clump);
}

void readClumpGltf(RwSectionInStream& in, ClumpGltf& asset) {
    // The buffer holds what the file's arrays hold, in about as many bytes: taken at once, it
    // is not moved as the geometries come. Pages are taken only as they are written.
    asset.reserveBuffer(in.size());
    RwClumpSection clump;
    uint32_t cameras = 0;
    readClump(
        in, clump, cameras,
        [&](uint32_t index, RwGeometrySection& geometry) {
            asset.addGeometry(index, geometry, clump.frameList.frames);
        },
        [&](uint32_t index, const NodeData& record, RwFrameExtensionSection& extension) {
            asset.addFrame(index, record, extension);
        });
    asset.finish(clump);
}

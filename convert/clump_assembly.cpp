// The clump of one model: how the records of the model file become RenderWare sections.
//
//   node i            frame record i and frame extension i (name; bone hierarchy for bones)
//   mesh entry i      geometry i: vertex arrays, triangles, bin mesh, materials, skin
//   pair i            atomic i: frame = node index, geometry = mesh index
//
// A clump has one root, frame 0: engines attach frame 0's tree to the clump and nothing else.
// A model with several top-level nodes gets an identity frame 0 above them, and every frame
// index then counts one more (frame i + 1 comes from node i). A model without nodes gets the
// identity frame alone, so that its atomics' frame 0 exists.
//
// Nothing else is validated beyond what the file format can hold: parent, frame, material
// and bone indices are written as the model file gives them. Only triangles that name
// vertices the mesh does not have are left out, of the triangle list and of the bin mesh
// alike: readers would index past the vertex arrays with them.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "core/material_split.h"
#include "core/messages.h"
#include "mdl/mesh.h"
#include "mdl/qvr_model.h"
#include "mdl/qvr_node.h"
#include "rw/clump_section.h"
#include "rw/matrix_flags.h"

namespace {

// The identity root of a model without nodes, or above several top-level nodes: the record
// as allocated (identity rotation, zero translation, parent -1) with the flags every
// converted frame carries, which means without the identity mark; no name and no bone.
void clearIdentityMark(NodeData& frame) {
    frame.flagsHigh = 0;
}

uint32_t topLevelNodes(const std::vector<QvrNode>& nodes) {
    uint32_t count = 0;
    for (const QvrNode& node : nodes) {
        count += node.parent == -1 ? 1 : 0;
    }
    return count;
}

// Builds the frames and returns the index of node 0's frame: 1 when a root frame was put
// above the nodes, else 0.
uint32_t buildFrames(RwFrameListSection& frameList, const std::vector<QvrNode>& nodes) {
    const uint32_t count = static_cast<uint32_t>(nodes.size());
    const uint32_t first = topLevelNodes(nodes) > 1 ? 1 : 0;
    const uint32_t frames = count == 0 ? 1 : first + count;
    frameList.allocate(frames, nullptr);
    frameList.frames.allocate(frames, nullptr);
    if (count == 0 || first == 1) {
        clearIdentityMark(frameList.frames.at(0));
    }
    for (uint32_t i = 0; i < count; ++i) {
        const QvrNode& node = nodes[i];
        RwFrameExtensionSection& extension = frameList.at(first + i);
        if (node.name.getCount() != 0) {
            extension.name.emplace(node.name.getData(), node.name.getCount());
        }
        // Only bones carry the bone-hierarchy plug-in; the hierarchy itself is non-empty only
        // on the node that held the skeleton block. Bones name frames by their ids, which
        // stay as they are.
        if (node.boneId >= 0) {
            extension.animation.emplace(node.boneId, node.hierarchy);
        }
        NodeData& frame = frameList.frames.at(first + i);
        frame = static_cast<const NodeData&>(node);
        // Engines trust the word: a scaled or sheared matrix flagged orthonormal would be
        // inverted by transposing it.
        frame.flagsLow = static_cast<uint16_t>(rwMatrixFlags(frame.matrix));
        if (first == 1) {
            // The reader gives -1 or an earlier node, so the sum stays far from overflowing.
            frame.parent = node.parent == -1 ? 0 : node.parent + 1;
        }
    }
    return first;
}

// The file's 16-bit split indices, widened to the bin mesh's 32 bits. With `leaveOutStray`,
// the triangles that name a vertex the mesh does not have go, as they go from the triangle
// list; each split stays, emptied when none of its triangles is left.
void buildBinMesh(RwBinMeshSection& binMesh, const QvrMesh& mesh, bool leaveOutStray) {
    const RsMaterialSplitList<unsigned short>& splits = mesh.materialSplits;
    const uint32_t vertexCount = mesh.vertexCount();
    binMesh.strips = splits.strips;
    binMesh.resize(splits.getCount());
    for (uint32_t s = 0; s < splits.getCount(); ++s) {
        const RsMaterialSplit<unsigned short>& from = splits.at(s);
        RsMaterialSplit<unsigned int>& to = binMesh.at(s);
        to.materialIndex = from.materialIndex;
        const unsigned short* source = from.getData();
        if (!leaveOutStray) {
            to.resize(from.getCount());
            unsigned int* target = to.getData();
            for (uint32_t i = 0; i < from.getCount(); ++i) {
                target[i] = source[i];
            }
            continue;
        }
        uint32_t kept = 0;
        forEachSplitTriangle(source, from.getCount(), false,
                             [&](unsigned a, unsigned b, unsigned c, bool) {
                                 kept += namesOwnVertices(a, b, c, vertexCount) ? 3 : 0;
                             });
        to.resize(kept);
        unsigned int* target = to.getData();
        forEachSplitTriangle(source, from.getCount(), false,
                             [&](unsigned a, unsigned b, unsigned c, bool) {
                                 if (namesOwnVertices(a, b, c, vertexCount)) {
                                     *target++ = a;
                                     *target++ = b;
                                     *target++ = c;
                                 }
                             });
    }
}

// Every material gets a texture, also one without a name. The stored name ends with its
// zero byte; the texture takes the characters before it.
void buildMaterials(RwMaterialListSection& materialList, const RsMaterialList& materials) {
    const uint32_t count = materials.getCount();
    materialList.allocate(count, nullptr);
    for (uint32_t j = 0; j < count; ++j) {
        const RsMaterial& from = materials.at(j);
        RwMaterialSection& to = materialList.at(j);
        to.colour = from.colour;
        to.texture.emplace(from.textureName.getData(), from.textureName.getCount());
    }
    // Every material is written as a child of its own.
    materialList.instances.allocate(count, nullptr);
    for (uint32_t j = 0; j < count; ++j) {
        materialList.instances.at(j) = -1;
    }
}

// The file lists a vertex's bones and weights in the opposite order to the skin plug-in.
void buildSkin(RwSkinSection& skin, const QvrMesh& mesh,
               const DataArray<StaticVector<float, 16>>& boneMatrices) {
    const uint32_t vertexCount = mesh.skin.getCount();
    skin.maxWeightsPerVertex = 4;
    // Every entry is set below.
    skin.boneIndices.resizeForOverwrite(vertexCount);
    skin.boneWeights.resizeForOverwrite(vertexCount);
    const QvrSkin* source = mesh.skin.getData();
    VertexBone<unsigned char>* bones = skin.boneIndices.getData();
    VertexBone<float>* weights = skin.boneWeights.getData();
    for (uint32_t k = 0; k < vertexCount; ++k) {
        for (int slot = 0; slot < 4; ++slot) {
            bones[k].values[slot] = source[k].bone[3 - slot];
            weights[k].values[slot] = source[k].weight[3 - slot];
        }
    }
    skin.inverseBoneMatrices = boneMatrices;
    skin.complete();
}

// Refused before anything is written: the skin header holds the bone count in one byte.
void requireSkinBones(const QvrMeshEntry& entry, uint32_t index) {
    if (entry.hasSkin() && entry.boneMatrices->getCount() > RwSkinSection::kMaxBones) {
        throwMessage(msg::kMeshHasTooManyBones, static_cast<unsigned>(index),
                     static_cast<unsigned>(entry.boneMatrices->getCount()));
    }
}

// What the geometry makes of the mesh's splits, materials and skin.
void buildFromSplitsAndSkin(RwGeometrySection& geometry, const QvrMeshEntry& entry) {
    const QvrMesh& mesh = *entry.mesh;
    buildBinMesh(geometry.binMesh, mesh, mesh.strayTriangleCount() != 0);
    mesh.buildFaces(geometry.triangles);
    buildMaterials(geometry.materialList, *entry.materials);
    if (entry.hasSkin()) {
        buildSkin(geometry.skin.emplace(), mesh, *entry.boneMatrices);
    }
}

void setBoundingSphere(RwGeometrySection& geometry, const QvrMesh& mesh) {
    geometry.boundingSphere = {mesh.boundingSphere.x, mesh.boundingSphere.y, mesh.boundingSphere.z,
                               mesh.boundingSphere.radius};
}

void buildGeometry(RwGeometrySection& geometry, const QvrMeshEntry& entry, uint32_t index) {
    const QvrMesh& mesh = *entry.mesh;
    requireSkinBones(entry, index);
    setBoundingSphere(geometry, mesh);
    geometry.positions = mesh.positions;
    geometry.normals = mesh.normals;
    geometry.uvMap1 = mesh.texCoords1;
    geometry.uvMap2 = mesh.texCoords2;
    geometry.prelitColours = mesh.colours;
    buildFromSplitsAndSkin(geometry, entry);
}

// The geometry of a mesh that no other entry holds: its vertex arrays move into the geometry
// as they are, and what the geometry makes anew of the rest lets the mesh's own go first.
void buildGeometry(RwGeometrySection& geometry, QvrMesh& mesh, const QvrMeshEntry& entry,
                   uint32_t index) {
    requireSkinBones(entry, index);
    setBoundingSphere(geometry, mesh);
    // The vertex count decides which triangles stay: the positions go last.
    buildFromSplitsAndSkin(geometry, entry);
    mesh.materialSplits.resize(0);
    mesh.skin.resize(0);
    geometry.positions = std::move(mesh.positions);
    geometry.normals = std::move(mesh.normals);
    geometry.uvMap1 = std::move(mesh.texCoords1);
    geometry.uvMap2 = std::move(mesh.texCoords2);
    geometry.prelitColours = std::move(mesh.colours);
}

void buildAtomics(RwAtomicList& atomics,
                  const std::vector<std::pair<uint32_t, uint32_t>>& atomicPairs,
                  uint32_t firstNodeFrame) {
    const uint32_t pairCount = static_cast<uint32_t>(atomicPairs.size());
    atomics.allocate(pairCount, nullptr);
    for (uint32_t i = 0; i < pairCount; ++i) {
        // Meshes without a node name node 0 and keep its frame, as all others keep theirs.
        atomics.at(i).frameIndex() = atomicPairs[i].first + firstNodeFrame;
        atomics.at(i).geometryIndex() = atomicPairs[i].second;
    }
    // No lights and no opaque clump data: model files have neither.
}

}  // namespace

RwClumpSection::RwClumpSection(const std::vector<QvrNode>& nodes,
                               const std::vector<QvrMeshEntry>& meshes,
                               const std::vector<std::pair<uint32_t, uint32_t>>& atomicPairs) {
    const uint32_t firstNodeFrame = buildFrames(frameList, nodes);
    const uint32_t meshCount = static_cast<uint32_t>(meshes.size());
    geometryList.allocate(meshCount, nullptr);
    for (uint32_t i = 0; i < meshCount; ++i) {
        buildGeometry(geometryList.at(i), meshes[i], i);
    }
    buildAtomics(atomics, atomicPairs, firstNodeFrame);
}

RwClumpSection::RwClumpSection(const std::vector<QvrNode>& nodes,
                               std::vector<QvrMeshEntry>&& meshes,
                               const std::vector<std::pair<uint32_t, uint32_t>>& atomicPairs) {
    const uint32_t firstNodeFrame = buildFrames(frameList, nodes);
    const uint32_t meshCount = static_cast<uint32_t>(meshes.size());
    geometryList.allocate(meshCount, nullptr);
    for (uint32_t i = 0; i < meshCount; ++i) {
        QvrMeshEntry& entry = meshes[i];
        // The model read the mesh and gave its entries up: when no other entry holds the
        // mesh, nothing else can see its arrays go. The last entry of a shared mesh is left
        // holding it alone, and takes its arrays too.
        if (entry.mesh.use_count() == 1) {
            buildGeometry(geometryList.at(i), *std::const_pointer_cast<QvrMesh>(entry.mesh), entry,
                          i);
        } else {
            buildGeometry(geometryList.at(i), entry, i);
        }
        entry = QvrMeshEntry{};
    }
    buildAtomics(atomics, atomicPairs, firstNodeFrame);
}

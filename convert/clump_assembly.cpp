// The clump of one model: how the records of the model file become RenderWare sections.
//
//   node i            frame record i and frame extension i (name; bone hierarchy for bones)
//   mesh entry i      geometry i: vertex arrays, triangles, bin mesh, materials, skin
//   pair i            atomic i: frame = node index, geometry = mesh index
//
// Nothing is validated here beyond what the file format can hold: parent, frame, geometry,
// material and bone indices are written as the model file gives them. A model without nodes
// still gets one frame, so that its atomics' frame 0 exists.
#include <cstdint>

#include "core/messages.h"
#include "mdl/qvr_model.h"
#include "mdl/qvr_node.h"
#include "rw/clump_section.h"

namespace {

// The frame of a model without nodes: readers refuse a clump without frames, or leave its
// atomics without one. An identity root with the flags every converted frame carries, no name
// and no bone: a new record is the identity root already, but for the identity mark that
// converted frames go without.
void buildLoneFrame(RwFrameListSection& frameList) {
    frameList.allocate(1, nullptr);
    frameList.frames.allocate(1, nullptr);
    frameList.frames.at(0).flagsHigh = 0;
}

void buildFrames(RwFrameListSection& frameList, const std::vector<QvrNode>& nodes) {
    const uint32_t count = static_cast<uint32_t>(nodes.size());
    if (count == 0) {
        buildLoneFrame(frameList);
        return;
    }
    frameList.allocate(count, nullptr);
    frameList.frames.allocate(count, nullptr);
    for (uint32_t i = 0; i < count; ++i) {
        const QvrNode& node = nodes[i];
        RwFrameExtensionSection& extension = frameList.at(i);
        if (node.name.getCount() != 0) {
            extension.name.emplace(node.name.getData(), node.name.getCount());
        }
        // Only bones carry the bone-hierarchy plug-in; the hierarchy itself is non-empty only
        // on the node that held the skeleton block.
        if (node.boneId >= 0) {
            extension.animation.emplace(node.boneId, node.hierarchy);
        }
        frameList.frames.at(i) = static_cast<const NodeData&>(node);
    }
}

// The file's 16-bit split indices, widened to the bin mesh's 32 bits.
void buildBinMesh(RwBinMeshSection& binMesh, const QvrMesh& mesh) {
    const RsMaterialSplitList<unsigned short>& splits = mesh.materialSplits;
    binMesh.strips = splits.strips;
    binMesh.resize(splits.getCount());
    for (uint32_t s = 0; s < splits.getCount(); ++s) {
        const RsMaterialSplit<unsigned short>& from = splits.at(s);
        RsMaterialSplit<unsigned int>& to = binMesh.at(s);
        to.materialIndex = from.materialIndex;
        to.resize(from.getCount());
        const unsigned short* source = from.getData();
        unsigned int* target = to.getData();
        for (uint32_t i = 0; i < from.getCount(); ++i) {
            target[i] = source[i];
        }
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

void buildGeometry(RwGeometrySection& geometry, const QvrMeshEntry& entry, uint32_t index) {
    const QvrMesh& mesh = *entry.mesh;
    const DataArray<StaticVector<float, 16>>& boneMatrices = *entry.boneMatrices;
    const bool skinned = entry.hasSkin();
    // Refused before anything is written: the skin header holds the bone count in one byte.
    if (skinned && boneMatrices.getCount() > RwSkinSection::kMaxBones) {
        throwMessage(msg::kMeshHasTooManyBones, static_cast<unsigned>(index),
                     static_cast<unsigned>(boneMatrices.getCount()));
    }

    geometry.boundingSphere = {mesh.boundingSphere.x, mesh.boundingSphere.y, mesh.boundingSphere.z,
                               mesh.boundingSphere.radius};
    geometry.positions = mesh.positions;
    geometry.normals = mesh.normals;
    geometry.uvMap1 = mesh.texCoords1;
    geometry.uvMap2 = mesh.texCoords2;
    geometry.prelitColours = mesh.colours;
    buildBinMesh(geometry.binMesh, mesh);
    mesh.buildFaces(geometry.triangles);
    buildMaterials(geometry.materialList, *entry.materials);
    if (skinned) {
        buildSkin(geometry.skin.emplace(), mesh, boneMatrices);
    }
}

}  // namespace

RwClumpSection::RwClumpSection(const std::vector<QvrNode>& nodes,
                               const std::vector<QvrMeshEntry>& meshes,
                               const std::vector<std::pair<uint32_t, uint32_t>>& atomicPairs) {
    buildFrames(frameList, nodes);

    const uint32_t meshCount = static_cast<uint32_t>(meshes.size());
    geometryList.allocate(meshCount, nullptr);
    for (uint32_t i = 0; i < meshCount; ++i) {
        buildGeometry(geometryList.at(i), meshes[i], i);
    }

    const uint32_t pairCount = static_cast<uint32_t>(atomicPairs.size());
    atomics.allocate(pairCount, nullptr);
    for (uint32_t i = 0; i < pairCount; ++i) {
        atomics.at(i).frameIndex() = atomicPairs[i].first;
        atomics.at(i).geometryIndex() = atomicPairs[i].second;
    }
    // No lights and no opaque clump data: model files have neither.
}

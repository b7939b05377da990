// QvrModel: everything the converter needs of one model of a model file, read completely
// by the constructor. It keeps no reference to the stream.
//
// Model header, 32 bytes at the offset that the model list gives ("-" is never read):
//    0   4  uint32 offset of the root node record (QvrNode); 0 = no nodes
//    4  16  -
//   20   4  uint32 mesh list head: the first mesh link, or this header's offset + 20
//   24   8  -
//
// Mesh link, 28 bytes:
//    0   4  uint32 next mesh link; the model header's offset + 20 after the last mesh
//    4   4  -
//    8   4  uint32 offset of the node record that carries the mesh
//   12   4  uint32 offset of the mesh header
//   16  12  -
//
// Mesh header, 32 bytes, directly followed by the geometry block (QvrMesh):
//    0   4  uint32 offset of the material table (QvrModelInStream::QvrMaterial records)
//    4   4  uint32 number of materials
//    8   4  uint32 offset of the bone matrix block; 0 = none
//   12  20  -
//
// Bone matrix block, 8 bytes:
//    0   4  uint32 number of matrices
//    4   4  uint32 offset of the matrices: 4 x 4 floats each, back to back
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "core/data_container.h"
#include "core/element_types.h"
#include "core/rs_string.h"
#include "mdl/byte_record.h"
#include "mdl/qvr_mesh.h"
#include "mdl/qvr_model_in_stream.h"
#include "mdl/qvr_node.h"
#include "mdl/rs_material.h"

// One mesh of a model. Copies share all of it: the mesh links that name one mesh header
// share one reading of it, so a list that names a mesh again and again costs a few bytes
// per link, not a mesh.
struct QvrMeshEntry {
    std::shared_ptr<const QvrMesh> mesh;
    std::shared_ptr<const RsMaterialList> materials;
    // 16 floats each, exactly as stored; empty (never null) when the mesh has none.
    std::shared_ptr<const DataArray<StaticVector<float, 16>>> boneMatrices;

    // A mesh is skinned when it has bone matrices and its vertices name bones: with only
    // one of the two there is nothing to skin.
    bool hasSkin() const { return boneMatrices->getCount() != 0 && mesh->isSkinned(); }
};

class QvrModel {
  public:
    // One bone of a skeleton block, 8 bytes:
    //    0  2  int16 bone id; -1 = none of its own (the reader makes one up)
    //    2  2  uint16 bone flags
    //    4  4  uint32 offset of the bone's node record
    struct QvrAnimationData : ByteRecord<8> {
        int16_t boneId() const { return i16(0); }
        uint16_t flags() const { return u16(2); }
        uint32_t nodeOffset() const { return u32(4); }
    };

    // Bounds on what a model may unfold to (see msg::kTooManyNodes): the 100,000-node
    // chains of stress tests fit many times over.
    static constexpr uint32_t kMaxNodes = 1000000;
    static constexpr uint32_t kMaxSkeletonBones = 1000000;

    // Reads the model whose header is at `headerOffset`. The stream's position afterwards
    // is unspecified.
    QvrModel(QvrModelInStream& stream, uint32_t headerOffset);

    // In mesh list order, one per mesh link.
    const std::vector<QvrMeshEntry>& getMeshes() const { return meshes; }
    // The same, given up: the model has no meshes afterwards. For the clump assembly, which
    // takes the arrays of the meshes that no other entry shares.
    std::vector<QvrMeshEntry> takeMeshes() {
        std::vector<QvrMeshEntry> taken = std::move(meshes);
        meshes.clear();
        return taken;
    }
    // Per mesh: (index of the node that carries it, index of the mesh).
    const std::vector<std::pair<uint32_t, uint32_t>>& getAtomicPairs() const { return atomicPairs; }
    // The first non-empty node name in node order; empty when no node has a name.
    const RsString& getName() const { return name; }
    // Depth-first: a node comes before its children, a subtree before the next sibling.
    const std::vector<QvrNode>& getNodes() const { return nodes; }
    // Node record offset to index into getNodes(); the last node read from an offset wins.
    const std::map<uint32_t, int32_t>& getNodeIndexByOffset() const { return nodeIndexByOffset; }
    // Per bone of the last skeleton block read: (bone id, node record offset).
    const DataArray<NumericVector<unsigned int, 2>>& getBoneNodes() const { return boneNodes; }

  private:
    // Reads the node at `offset` (nothing for 0), its descendants and its next siblings.
    void readNode(QvrModelInStream& stream, uint32_t offset, int32_t parent);
    // Reads the skeleton block, then appends `node` with its hierarchy; returns its index.
    int32_t readSkeleton(QvrModelInStream& stream, QvrNode node, uint32_t skeletonOffset);
    void readMeshes(QvrModelInStream& stream, uint32_t head, uint32_t end);
    QvrMeshEntry readMesh(QvrModelInStream& stream, uint32_t meshHeaderOffset);
    // The node index for a record offset; an offset that names no node is entered as 0.
    int32_t nodeIndexAt(uint32_t offset) { return nodeIndexByOffset[offset]; }
    void assignBoneIds();

    std::vector<QvrMeshEntry> meshes;
    std::vector<std::pair<uint32_t, uint32_t>> atomicPairs;
    RsString name;
    std::vector<QvrNode> nodes;
    std::map<uint32_t, int32_t> nodeIndexByOffset;
    DataArray<NumericVector<unsigned int, 2>> boneNodes;
    uint32_t skeletonBonesRead = 0;
};

static_assert(isByteRecord<QvrModel::QvrAnimationData>);

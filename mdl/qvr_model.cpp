#include "mdl/qvr_model.h"

#include <cstring>
#include <unordered_map>
#include <unordered_set>

namespace {

struct ModelHeader : ByteRecord<32> {
    static constexpr uint32_t kMeshListHeadField = 20;

    uint32_t rootNode() const { return u32(0); }
    uint32_t meshListHead() const { return u32(kMeshListHeadField); }
};

struct MeshLink : ByteRecord<28> {
    uint32_t next() const { return u32(0); }
    uint32_t node() const { return u32(8); }
    uint32_t meshHeader() const { return u32(12); }
};

struct MeshHeader : ByteRecord<32> {
    uint32_t materialTable() const { return u32(0); }
    uint32_t materialCount() const { return u32(4); }
    uint32_t boneMatrixBlock() const { return u32(8); }
};

struct BoneMatrixBlock : ByteRecord<8> {
    uint32_t matrixCount() const { return u32(0); }
    uint32_t matrices() const { return u32(4); }
};

static_assert(isByteRecord<ModelHeader> && isByteRecord<MeshLink> && isByteRecord<MeshHeader> &&
              isByteRecord<BoneMatrixBlock>);

// Bones without an id of their own get this plus their position in the skeleton.
constexpr uint32_t kMadeUpBoneIdBase = 100000;

}  // namespace

QvrModel::QvrModel(QvrModelInStream& stream, uint32_t headerOffset) {
    stream.seekChecked(headerOffset);
    ModelHeader header = stream.readRecord<ModelHeader>();
    readNode(stream, header.rootNode(), -1);
    // The list is circular: its last link names the head field itself. The header was
    // read whole, so its offset + 20 does not overflow.
    readMeshes(stream, header.meshListHead(), headerOffset + ModelHeader::kMeshListHeadField);
}

void QvrModel::readNode(QvrModelInStream& stream, uint32_t offset, int32_t parent) {
    // The tree is walked with an explicit stack, child before next sibling, which gives
    // the order of a recursive walk without its depth: a chain of siblings is as deep as
    // it is long.
    //
    // A node's read is "open" until its subtree and its following siblings are read, as
    // in the recursive walk. `open` lists them outermost first; a link to an open node
    // would repeat forever. A link to a node that was read and closed is a shared subtree
    // and is read again.
    struct Pending {
        uint32_t offset;
        int32_t parent;
        uint32_t openDepth;  // how many reads are open at the node that links here
    };
    std::vector<Pending> pending;
    std::vector<uint32_t> open;
    std::unordered_set<uint32_t> openOffsets;
    if (offset != 0) {
        pending.push_back({offset, parent, 0});
    }
    while (!pending.empty()) {
        Pending next = pending.back();
        pending.pop_back();
        while (open.size() > next.openDepth) {
            openOffsets.erase(open.back());
            open.pop_back();
        }
        if (!openOffsets.insert(next.offset).second) {
            throwMessage(msg::kNodeTreeLoop, static_cast<unsigned>(next.offset));
        }
        open.push_back(next.offset);
        if (nodes.size() >= kMaxNodes) {
            throwMessage(msg::kTooManyNodes, static_cast<unsigned>(kMaxNodes));
        }

        stream.seekChecked(next.offset);
        auto record = stream.readRecord<QvrNode::Record>();
        QvrNode node = QvrNode::fromRecord(record, next.parent);
        int32_t index;
        if (record.skeleton() != 0) {
            index = readSkeleton(stream, std::move(node), record.skeleton());
        } else {
            index = static_cast<int32_t>(nodes.size());
            nodes.push_back(std::move(node));
        }
        nodeIndexByOffset[next.offset] = index;
        const QvrNode& added = nodes.back();
        if (name.isEmpty() && added.name.getCount() != 0) {
            char text[QvrNode::Record::kNameSize + 1];
            std::memcpy(text, added.name.getData(), added.name.getCount());
            text[added.name.getCount()] = '\0';
            name = text;
        }

        // Popped in reverse: the child's subtree first, then the next sibling.
        uint32_t depth = static_cast<uint32_t>(open.size());
        if (record.sibling() != 0) {
            pending.push_back({record.sibling(), next.parent, depth});
        }
        if (record.child() != 0) {
            pending.push_back({record.child(), index, depth});
        }
    }
}

int32_t QvrModel::readSkeleton(QvrModelInStream& stream, QvrNode node, uint32_t skeletonOffset) {
    stream.seekChecked(skeletonOffset);
    auto skeleton = stream.readRecord<QvrNode::SkeletonRecord>();
    stream.seekChecked(skeleton.bones());
    DataArray<QvrAnimationData> bones;
    stream.readArray(bones, skeleton.boneCount());
    // A skeleton inside a shared subtree is read once per link.
    if (bones.getCount() > kMaxSkeletonBones - skeletonBonesRead) {
        throwMessage(msg::kTooManyBones, static_cast<unsigned>(kMaxSkeletonBones));
    }
    skeletonBonesRead += bones.getCount();

    const uint32_t count = bones.getCount();
    boneNodes.resize(count);
    node.hierarchy.resize(count);
    for (uint32_t i = 0; i < count; ++i) {
        const QvrAnimationData& bone = bones.at(i);
        // Stored ids are signed 16-bit: 0x8000 is the id -32768, kept as its 32-bit pattern.
        uint32_t id = bone.boneId() == -1 ? kMadeUpBoneIdBase + i
                                          : static_cast<uint32_t>(int32_t{bone.boneId()});
        node.hierarchy.at(i) = StaticVector<unsigned int, 3>{{id, i, bone.flags()}};
        boneNodes.at(i) = NumericVector<unsigned int, 2>{{id, bone.nodeOffset()}};
    }
    int32_t index = static_cast<int32_t>(nodes.size());
    nodes.push_back(std::move(node));
    return index;
}

void QvrModel::readMeshes(QvrModelInStream& stream, uint32_t head, uint32_t end) {
    // Each link is visited once on a list that ends: meeting one again means a loop.
    std::unordered_set<uint32_t> visited;
    // A mesh header reads the same whichever link names it.
    std::unordered_map<uint32_t, QvrMeshEntry> meshByHeader;
    bool skinned = false;
    for (uint32_t link = head; link != end;) {
        if (!visited.insert(link).second) {
            throwMessage(msg::kMeshListLoop, static_cast<unsigned>(link));
        }
        stream.seekChecked(link);
        auto meshLink = stream.readRecord<MeshLink>();
        link = meshLink.next();

        const uint32_t header = meshLink.meshHeader();
        auto known = meshByHeader.find(header);
        if (known == meshByHeader.end()) {
            known = meshByHeader.emplace(header, readMesh(stream, header)).first;
        }
        QvrMeshEntry entry = known->second;
        // One skinned mesh makes a skinned model; a later mesh cannot unset it.
        if (entry.hasSkin()) {
            skinned = true;
        }
        uint32_t nodeIndex = static_cast<uint32_t>(nodeIndexAt(meshLink.node()));
        atomicPairs.emplace_back(nodeIndex, static_cast<uint32_t>(meshes.size()));
        meshes.push_back(std::move(entry));
    }
    if (skinned) {
        assignBoneIds();
    }
}

QvrMeshEntry QvrModel::readMesh(QvrModelInStream& stream, uint32_t meshHeaderOffset) {
    stream.seekChecked(meshHeaderOffset);
    auto header = stream.readRecord<MeshHeader>();
    QvrMeshEntry entry;
    entry.mesh = std::make_shared<QvrMesh>(stream);

    // The list's own allocation failure comes first; a table that cannot be in the file
    // fails before a default material is built for each of its records.
    const uint32_t materialCount = header.materialCount();
    QvrModelInStream::requireAllocatable<RsMaterial>(materialCount);
    stream.seekChecked(header.materialTable());
    stream.requireBytes(static_cast<uint64_t>(materialCount) *
                        QvrModelInStream::QvrMaterial::kSize);
    auto materials = std::make_shared<RsMaterialList>(materialCount);
    stream.readMaterials(header.materialTable(), *materials);
    entry.materials = std::move(materials);

    auto boneMatrices = std::make_shared<DataArray<StaticVector<float, 16>>>();
    if (header.boneMatrixBlock() != 0) {
        stream.seekChecked(header.boneMatrixBlock());
        auto block = stream.readRecord<BoneMatrixBlock>();
        QvrModelInStream::requireAllocatable<StaticVector<float, 16>>(block.matrixCount());
        stream.seekChecked(block.matrices());
        stream.readArray(*boneMatrices, block.matrixCount());
    }
    entry.boneMatrices = std::move(boneMatrices);
    return entry;
}

void QvrModel::assignBoneIds() {
    for (uint32_t i = 0; i < boneNodes.getCount(); ++i) {
        const NumericVector<unsigned int, 2>& bone = boneNodes.at(i);
        // Every index in the map names a node: boneNodes is only filled by a skeleton,
        // whose node was appended, and offsets that name no node map to node 0.
        uint32_t index = static_cast<uint32_t>(nodeIndexAt(bone.values[1]));
        nodes[index].boneId = static_cast<int32_t>(bone.values[0]);
    }
}

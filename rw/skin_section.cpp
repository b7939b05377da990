#include "rw/skin_section.h"

#include "core/container.h"
#include "core/serializable.h"
#include "rw/section_in_stream.h"
#include "rw/section_parts.h"

void RwSkinSection::complete() {
    if (maxWeightsPerVertex == 0) {
        maxWeightsPerVertex = 4;
    }
    if (usedBones.getCount() != 0) {
        return;
    }
    bool used[256] = {};
    uint32_t usedCount = 0;
    const uint32_t vertexCount = boneIndices.getCount();
    const uint32_t boneCount = inverseBoneMatrices.getCount();
    for (uint32_t v = 0; v < vertexCount; ++v) {
        const VertexBone<unsigned char>& bones = boneIndices.at(v);
        const VertexBone<float>& weights = boneWeights.at(v);
        for (int slot = 0; slot < 4; ++slot) {
            const unsigned char bone = bones.values[slot];
            if (weights.values[slot] != 0.0f && bone < boneCount && !used[bone]) {
                used[bone] = true;
                ++usedCount;
            }
        }
    }
    if (usedCount == 0 && boneCount != 0) {
        used[0] = true;
        usedCount = 1;
    }
    usedBones.resize(usedCount);
    uint32_t next = 0;
    for (unsigned bone = 0; bone < 256; ++bone) {
        if (used[bone]) {
            usedBones.at(next++) = static_cast<unsigned char>(bone);
        }
    }
}

int32_t RwSkinSection::computeContentSize() {
    // A count written as its low 8 bits would make readers take the wrong number of records;
    // refuse it rather than write a skin nobody can read back. (The clump assembly refuses
    // such a mesh earlier, naming it; the used bones are distinct bones of the skin, so never
    // more than the bones themselves.)
    for (uint32_t countToStore : {inverseBoneMatrices.getCount(), usedBones.getCount()}) {
        if (countToStore > kMaxBones) {
            throwMessage(msg::kTooManySkinBones, static_cast<unsigned>(countToStore));
        }
    }
    if (olderLayout(version)) {
        return addDataSizes(
            sumSizes(kHeadSize, int64_t{sizeof(MarkedMatrix)} * inverseBoneMatrices.getCount()),
            {&boneIndices, &boneWeights});
    }
    return addDataSizes(kHeadSize + kTrailerSize,
                        {&usedBones, &boneIndices, &boneWeights, &inverseBoneMatrices});
}

void RwSkinSection::writeContent(RsOutStream& out) {
    const uint32_t boneCount = inverseBoneMatrices.getCount();
    if (olderLayout(version)) {
        const Head head{static_cast<uint8_t>(boneCount), 0, 0, 0};
        out.write(&head, sizeof head);
        writeDataOf({&boneIndices, &boneWeights}, out);
        // All matrices in one block.
        DataContainer<MarkedMatrix> marked(boneCount, nullptr);
        for (uint32_t i = 0; i < boneCount; ++i) {
            marked.at(i) = MarkedMatrix{kMatrixMark, inverseBoneMatrices.at(i)};
        }
        marked.writeData(out);
        return;
    }
    const Head head{static_cast<uint8_t>(boneCount), static_cast<uint8_t>(usedBones.getCount()),
                    maxWeightsPerVertex, 0};
    out.write(&head, sizeof head);
    writeDataOf({&usedBones, &boneIndices, &boneWeights, &inverseBoneMatrices}, out);
    const Trailer trailer{0, 0, 0};
    out.write(&trailer, sizeof trailer);
}

// ---- Reading ------------------------------------------------------------------------------

uint64_t RwSkinSection::laterLayoutSize(const Head& head, uint32_t vertexCount) {
    return kHeadSize + head.usedBoneCount +
           (sizeof(VertexBone<unsigned char>) + sizeof(VertexBone<float>)) * uint64_t{vertexCount} +
           sizeof(StaticVector<float, 16>) * head.boneCount + kTrailerSize;
}

uint64_t RwSkinSection::olderLayoutSize(const Head& head, uint32_t vertexCount) {
    return kHeadSize +
           (sizeof(VertexBone<unsigned char>) + sizeof(VertexBone<float>)) * uint64_t{vertexCount} +
           sizeof(MarkedMatrix) * head.boneCount;
}

RwSkinSection::RwSkinSection(uint32_t vertexCount, const Head& head, bool older,
                             RwSectionInStream& in)
    : maxWeightsPerVertex(older ? 0 : head.maxWeightsPerVertex) {
    if (!older) {
        readPart(in, usedBones, head.usedBoneCount);
    }
    // A skin without its list of used bones has it made from these (complete()).
    if (usedBones.getCount() != 0) {
        readBulkPart(in, boneIndices, vertexCount);
        readBulkPart(in, boneWeights, vertexCount);
    } else {
        readPart(in, boneIndices, vertexCount);
        readPart(in, boneWeights, vertexCount);
    }
    if (!older) {
        readPart(in, inverseBoneMatrices, head.boneCount);
        in.skipChecked(kTrailerSize);
    } else {
        DataArray<MarkedMatrix> records;
        readPart(in, records, head.boneCount);
        inverseBoneMatrices.resize(head.boneCount);
        for (uint32_t i = 0; i < head.boneCount; ++i) {
            inverseBoneMatrices.at(i) = records.at(i).matrix;
        }
    }
    complete();
}

// RwSkinSection: the skin plug-in of a geometry (section id 278, 0x116): per-vertex bone
// indices and weights, the inverse bone matrices and the bones the vertices use.
//
//   {278, 16 + u + 20v + 64b}
//      0  uint8      bone count b (at most 255)
//      1  uint8      used-bone count u (at most 255)
//      2  uint8      maximum weights per vertex
//      3  uint8      padding, 0
//      4  u bytes    used bone indices, ascending
//         4v bytes   four bone indices per vertex
//         16v bytes  four float weights per vertex, in the order of the indices
//         64b bytes  one inverse bone matrix per bone, 16 floats
//         12 bytes   trailer: how the skin is split for a bone limit (the limit, the
//                    meshes and the runs it makes), three uint32 zeros: not split
//
// Releases before 3.4 know neither the used bones nor the split, and mark each matrix:
//
//   {278, 4 + 20v + 68b}
//      0  uint8      bone count b
//      1  uint8      0: readers take a used-bone count of 0 for this layout
//      2  uint8      0
//      3  uint8      0
//      4  4v bytes   four bone indices per vertex
//         16v bytes  four float weights per vertex
//         68b bytes  per bone, the word 0xDEADDEAD, then its inverse bone matrix
#pragma once

#include <cstdint>

#include "core/data_container.h"
#include "core/element_types.h"
#include "rw/section.h"

class RwSectionInStream;

class RwSkinSection final : public RwSizedSection<kRwSkinId> {
  public:
    // The head of the content, as stored.
    struct Head {
        uint8_t boneCount;
        uint8_t usedBoneCount;
        uint8_t maxWeightsPerVertex;
        uint8_t padding;
    };
    static_assert(sizeof(Head) == 4);
    // What follows the matrices, as stored.
    struct Trailer {
        uint32_t boneLimit;
        uint32_t meshCount;
        uint32_t runCount;
    };
    static_assert(sizeof(Trailer) == 12);

    // The head stores both counts in one byte each.
    static constexpr uint32_t kMaxBones = 255;
    static constexpr int32_t kHeadSize = sizeof(Head);
    static constexpr int32_t kTrailerSize = sizeof(Trailer);
    // The older layout's matrix, as stored.
    struct MarkedMatrix {
        uint32_t mark;
        StaticVector<float, 16> matrix;
    };
    static_assert(sizeof(MarkedMatrix) == 68);
    static constexpr uint32_t kMatrixMark = 0xDEADDEAD;

    static constexpr bool olderLayout(RwVersion version) { return version.library() < 0x34000; }
    // The content sizes of the two layouts (the later one without split data), for `head`
    // and `vertexCount` vertices.
    static uint64_t laterLayoutSize(const Head& head, uint32_t vertexCount);
    static uint64_t olderLayoutSize(const Head& head, uint32_t vertexCount);

    RwSkinSection() = default;
    // Reads the content behind the 4-byte head, whose values are given, in the older layout
    // or the later one.
    RwSkinSection(uint32_t vertexCount, const Head& head, bool older, RwSectionInStream& in);

    // Supplies what the builder left open: 4 weights per vertex when not set, and the
    // used-bone list when empty. The list is every bone of the skin (bone 0 included) that
    // some vertex names in a slot of non-zero weight, ascending and without repeats; an index
    // past the bone count names no bone and is left out, so that no reader looks for a
    // matrix that is not there. A skin with bones never gets an empty list: readers take a
    // used-bone count of 0 for the older skin layout and misread the rest, so when no weight
    // is set the list is bone 0 alone.
    void complete();

    // Fails, as an array that cannot exist, when a count passes what the header can store.
    int32_t computeContentSize() override;
    void writeContent(RsOutStream& out) override;

    uint8_t maxWeightsPerVertex = 0;  // 0 until set
    DataArray<unsigned char> usedBones;
    DataArray<VertexBone<unsigned char>> boneIndices;
    DataContainer<VertexBone<float>> boneWeights;
    DataArray<StaticVector<float, 16>> inverseBoneMatrices;
};

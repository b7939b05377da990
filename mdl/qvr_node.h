// QvrNode: one frame of a model's node tree, as the reader builds it from a node record.
//
// Node record, 192 bytes (little-endian; offsets into the uncompressed data, 0 = none;
// "-" is never read):
//     0   4  -
//     4   4  uint32 offset of the next sibling's node record
//     8   8  -
//    16   4  uint32 offset of the first child's node record
//    20   4  uint32 offset of the skeleton block
//    24  40  node name, zero-terminated unless all 40 bytes are used
//    64  64  frame matrix: 4 rows of 4 floats; the fourth float of each row is not used
//   128  64  -  (a second matrix)
//
// Skeleton block, 20 bytes:
//     0   4  uint32 number of bones
//     4   8  -
//    12   4  uint32 offset of the bones: that many QvrAnimationData records (QvrModel)
//    16   4  -
#pragma once

#include <cstdint>
#include <type_traits>

#include "core/data_container.h"
#include "core/element_types.h"
#include "core/strings.h"
#include "mdl/byte_record.h"

struct QvrNode : NodeData {
    struct Record : ByteRecord<192> {
        static constexpr uint32_t kSiblingField = 4;
        static constexpr uint32_t kChildField = 16;
        static constexpr uint32_t kSkeletonField = 20;
        static constexpr uint32_t kNameField = 24;
        static constexpr uint32_t kNameSize = 40;
        static constexpr uint32_t kMatrixField = 64;

        uint32_t sibling() const { return u32(kSiblingField); }
        uint32_t child() const { return u32(kChildField); }
        uint32_t skeleton() const { return u32(kSkeletonField); }
        // The characters before the first zero byte of the name field.
        uint32_t nameLength() const;
        const char* nameCharacters() const {
            return reinterpret_cast<const char*>(bytes + kNameField);
        }
        // Row `row`, column `column` (both below 4) of the frame matrix.
        float matrix(uint32_t row, uint32_t column) const {
            return f32(kMatrixField + row * 16 + column * 4);
        }
    };

    struct SkeletonRecord : ByteRecord<20> {
        static constexpr uint32_t kBoneCountField = 0;
        static constexpr uint32_t kBonesField = 12;

        uint32_t boneCount() const { return u32(kBoneCountField); }
        uint32_t bones() const { return u32(kBonesField); }
    };

    // A node of the record's frame matrix and name, with the given parent, flags 3 and 0,
    // no bone id and no hierarchy.
    static QvrNode fromRecord(const Record& record, int32_t parent);

    SizedString name;     // without terminator; may be empty
    int32_t boneId = -1;  // -1: not a bone (bone ids are set for skinned models only)
    // The bone list (bone id, bone index, flags) of the skeleton block this node carries;
    // empty on every other node.
    DataArray<StaticVector<unsigned int, 3>> hierarchy;
};

static_assert(isByteRecord<QvrNode::Record>);
static_assert(isByteRecord<QvrNode::SkeletonRecord>);
// Nodes live in a growing vector: moving them must not copy their arrays.
static_assert(std::is_nothrow_move_constructible_v<QvrNode>);

// QvrMesh: the geometry block of one mesh of a model file.
//
// Geometry block, directly behind the mesh header (little-endian; "-" is never read):
//     0    4  uint32 type tag, 0x0045D454
//     4    8  -
//    12    4  uint32 number of split records
//    16    4  uint32 total number of indices; the triangle count is a third of it
//    20   16  bounding sphere: float centre x, y, z, radius
//    36   12  -
//    48    4  uint32 vertex count
//    52   60  -
//   112    4  uint32 vertex format
//   116   32  -
//   148   44 x split count: split records (QvrSplitEnry)
//   then      each split's indices in split order, index count x uint16
//   then      vertex count x vertex record
//
// Vertex record, the parts in this order:
//   12  position: float x, y, z
//   20  skin (QvrSkin), when the format has it
//    8  normal: int16 x, y, z, 2 bytes unused; each component is value x 2^-15
//    4  colour: blue, green, red, alpha
//    8  texture coordinates 1: float u, v, when the format has them
//    8  texture coordinates 2: float u, v, when the format has them
// Format 0x52 has neither texture coordinates nor skin (24 bytes); every other format has
// the first set, the second when (format & 0xFF0) == 0x250 and skin when
// (format & 0xF0FF) == 0x105E: 32, 40, 52 or 60 bytes.
#pragma once

#include <cstdint>

#include "core/element_types.h"
#include "mdl/byte_record.h"
#include "mdl/mesh.h"
#include "mdl/qvr_model_in_stream.h"
#include "mdl/qvr_skin.h"

class QvrMesh final : public RsMesh<Vertex, FloatVector<2>, ColorRGBA, QvrSkin> {
  public:
    // The head of the geometry block, its first 148 bytes (offsets in the table above). It is
    // read in the parts the fields lie in, the bytes between them skipped unread.
    struct GeometryHead : ByteRecord<148> {
        static constexpr uint32_t kTagField = 0;
        // The tag, the bytes behind it, the split count and the index total: read as one.
        static constexpr uint32_t kCountsSize = 20;
        static constexpr uint32_t kSplitCountField = 12;
        static constexpr uint32_t kIndexTotalField = 16;
        static constexpr uint32_t kSphereField = 20;
        static constexpr uint32_t kSphereSize = 16;
        static constexpr uint32_t kVertexCountField = 48;
        static constexpr uint32_t kFormatField = 112;

        uint32_t tag() const { return u32(kTagField); }
        uint32_t splitCount() const { return u32(kSplitCountField); }
        uint32_t indexTotal() const { return u32(kIndexTotalField); }
        float sphere(uint32_t component) const { return f32(kSphereField + 4 * component); }
        uint32_t vertexCount() const { return u32(kVertexCountField); }
        uint32_t format() const { return u32(kFormatField); }
    };

    // Split record, 44 bytes:
    //    0  24  -
    //   24   2  uint16 number of indices of the split
    //   26   2  uint16 material index
    //   28  16  -
    struct QvrSplitEnry : ByteRecord<44> {
        static constexpr uint32_t kIndexCountField = 24;
        static constexpr uint32_t kMaterialIndexField = 26;

        uint16_t indexCount() const { return u16(kIndexCountField); }
        uint16_t materialIndex() const { return u16(kMaterialIndexField); }
    };

    // Which parts a vertex record of a given format has.
    struct VertexLayout {
        bool texCoords1;
        bool texCoords2;
        bool skin;

        static VertexLayout of(uint32_t format);
        // Bytes of one vertex record.
        uint32_t recordSize() const;
    };

    static constexpr uint32_t kGeometryTag = 0x0045D454;

    // Reads the geometry block at the stream's position and leaves the stream behind the
    // last vertex record.
    explicit QvrMesh(QvrModelInStream& stream);

  private:
    void readVertices(QvrModelInStream& stream, uint32_t vertexCount, VertexLayout layout);
    template <bool HasTexCoords1, bool HasTexCoords2, bool HasSkin>
    void decodeVertices(const uint8_t* records, uint32_t first, uint32_t count);
};

static_assert(isByteRecord<QvrMesh::GeometryHead> && isByteRecord<QvrMesh::QvrSplitEnry>);

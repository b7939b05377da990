#include "mdl/qvr_mesh.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

constexpr uint32_t kPositionSize = 12;
constexpr uint32_t kSkinSize = 20;
constexpr uint32_t kNormalSize = 8;
constexpr uint32_t kColourSize = 4;
constexpr uint32_t kTexCoordSize = 8;

constexpr uint32_t kFormatWithoutTexCoords = 0x52;

// A fixed record filled part by part from the stream, which stands at its first byte: each
// part is read at its offset after the bytes before it are skipped (skipChecked), never read.
template <typename Record>
class RecordParts {
  public:
    explicit RecordParts(QvrModelInStream& in) : stream(in) {}

    // Reads the `size` bytes at `offset`, which lies at or behind the end of the last part.
    void read(uint32_t offset, uint32_t size) {
        stream.skipChecked(offset - position);
        stream.read(record.bytes + offset, size);
        position = offset + size;
    }
    // Skips the bytes behind the last part, leaving the stream behind the record.
    void skipRest() {
        stream.skipChecked(Record::kSize - position);
        position = Record::kSize;
    }

    // The bytes of the parts read; the others are zero.
    Record record{};

  private:
    QvrModelInStream& stream;
    uint32_t position = 0;
};

// Normals are stored as signed 1.15 fixed point.
constexpr float kNormalScale = 1.0f / 32768.0f;

// Vertex data is decoded from pieces of whole records of at most this many bytes: large
// enough that a read costs nothing next to the decoding, small enough to stay in cache.
constexpr uint32_t kVertexPieceBytes = 64 * 1024;

}  // namespace

QvrMesh::VertexLayout QvrMesh::VertexLayout::of(uint32_t format) {
    if (format == kFormatWithoutTexCoords) {
        return VertexLayout{false, false, false};
    }
    return VertexLayout{true, (format & 0xFF0) == 0x250, (format & 0xF0FF) == 0x105E};
}

uint32_t QvrMesh::VertexLayout::recordSize() const {
    return kPositionSize + (skin ? kSkinSize : 0) + kNormalSize + kColourSize +
           (texCoords1 ? kTexCoordSize : 0) + (texCoords2 ? kTexCoordSize : 0);
}

QvrMesh::QvrMesh(QvrModelInStream& stream) {
    // The first 20 bytes are read whole and the tag is checked before anything else; then
    // the sphere, the vertex count and the format, the bytes between them skipped unread. A
    // head cut short thus fails with the message of the read or the skip that holds the cut.
    RecordParts<GeometryHead> head(stream);
    head.read(GeometryHead::kTagField, GeometryHead::kCountsSize);
    if (head.record.tag() != kGeometryTag) {
        throwMessage(msg::kNotValidGeometry);
    }
    head.read(GeometryHead::kSphereField, GeometryHead::kSphereSize);
    head.read(GeometryHead::kVertexCountField, sizeof(uint32_t));
    head.read(GeometryHead::kFormatField, sizeof(uint32_t));
    head.skipRest();

    const uint32_t splitCount = head.record.splitCount();
    triangleCount = head.record.indexTotal() / 3;
    boundingSphere = {head.record.sphere(0), head.record.sphere(1), head.record.sphere(2),
                      head.record.sphere(3)};
    const uint32_t vertexCount = head.record.vertexCount();
    const VertexLayout layout = VertexLayout::of(head.record.format());

    // The vertex arrays are due first; the largest element decides whether they can exist
    // at all. They are allocated only once their data is known to be in the file.
    QvrModelInStream::requireAllocatable<Vertex>(vertexCount);
    if (layout.skin) {
        QvrModelInStream::requireAllocatable<QvrSkin>(vertexCount);
    }

    DataArray<QvrSplitEnry> splitRecords;
    stream.readArray(splitRecords, splitCount);

    materialSplits.resize(splitCount);
    materialSplits.strips = false;
    for (uint32_t i = 0; i < splitCount; ++i) {
        const QvrSplitEnry& record = splitRecords.at(i);
        RsMaterialSplit<unsigned short>& split = materialSplits.at(i);
        split.materialIndex = record.materialIndex();
        stream.readArray(split, record.indexCount());
    }

    readVertices(stream, vertexCount, layout);
}

void QvrMesh::readVertices(QvrModelInStream& stream, uint32_t vertexCount, VertexLayout layout) {
    const uint32_t recordSize = layout.recordSize();
    const uint32_t recordsPerPiece = kVertexPieceBytes / recordSize;
    const uint32_t pieceBytes = recordsPerPiece * recordSize;
    stream.requireBytes(static_cast<uint64_t>(vertexCount) * recordSize, pieceBytes);

    // The decoder below fills every element of each array the layout has (a layout with
    // a second set or a skin always has the first set), or the read fails and the mesh is
    // dropped: construction values would never be seen.
    positions.resizeForOverwrite(vertexCount);
    normals.resizeForOverwrite(vertexCount);
    colours.resizeForOverwrite(vertexCount);
    if (layout.texCoords1) {
        texCoords1.resizeForOverwrite(vertexCount);
    }
    if (layout.texCoords2) {
        texCoords2.resizeForOverwrite(vertexCount);
    }
    if (layout.skin) {
        skin.resizeForOverwrite(vertexCount);
    }
    if (vertexCount == 0) {
        return;
    }

    auto decode = &QvrMesh::decodeVertices<false, false, false>;
    if (layout.texCoords1) {
        if (layout.skin) {
            decode = layout.texCoords2 ? &QvrMesh::decodeVertices<true, true, true>
                                       : &QvrMesh::decodeVertices<true, false, true>;
        } else {
            decode = layout.texCoords2 ? &QvrMesh::decodeVertices<true, true, false>
                                       : &QvrMesh::decodeVertices<true, false, false>;
        }
    }

    std::unique_ptr<uint8_t[]> piece(allocateArray<uint8_t>(pieceBytes));
    if (!piece) {
        throwMessage(msg::kArrayAllocationFailed, static_cast<unsigned>(pieceBytes));
    }
    for (uint32_t first = 0; first < vertexCount; first += recordsPerPiece) {
        uint32_t count = std::min(recordsPerPiece, vertexCount - first);
        stream.read(piece.get(), count * recordSize);
        (this->*decode)(piece.get(), first, count);
    }
}

template <bool HasTexCoords1, bool HasTexCoords2, bool HasSkin>
void QvrMesh::decodeVertices(const uint8_t* record, uint32_t first, uint32_t count) {
    Vertex* position = positions.getData() + first;
    Vertex* normal = normals.getData() + first;
    ColorRGBA* colour = colours.getData() + first;
    [[maybe_unused]] FloatVector<2>* uv1 = HasTexCoords1 ? texCoords1.getData() + first : nullptr;
    [[maybe_unused]] FloatVector<2>* uv2 = HasTexCoords2 ? texCoords2.getData() + first : nullptr;
    [[maybe_unused]] QvrSkin* weights = HasSkin ? skin.getData() + first : nullptr;

    for (uint32_t i = 0; i < count; ++i) {
        *position++ = Vertex{le::f32(record), le::f32(record + 4), le::f32(record + 8)};
        record += kPositionSize;
        if constexpr (HasSkin) {
            // Weights and bone indices are kept exactly as stored.
            std::memcpy(static_cast<void*>(weights++), record, kSkinSize);
            record += kSkinSize;
        }
        *normal++ = Vertex{le::i16(record) * kNormalScale, le::i16(record + 2) * kNormalScale,
                           le::i16(record + 4) * kNormalScale};
        record += kNormalSize;
        // Stored blue first; kept red first.
        *colour++ = ColorRGBA{record[2], record[1], record[0], record[3]};
        record += kColourSize;
        if constexpr (HasTexCoords1) {
            *uv1++ = FloatVector<2>{le::f32(record), le::f32(record + 4)};
            record += kTexCoordSize;
        }
        if constexpr (HasTexCoords2) {
            *uv2++ = FloatVector<2>{le::f32(record), le::f32(record + 4)};
            record += kTexCoordSize;
        }
    }
}

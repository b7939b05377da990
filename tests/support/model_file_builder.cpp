/*
 * Turns Model descriptions into the bytes of a model file, and makes sample models to feed it.
 * buildModelFile works in two passes: a Layouter first hands out the offset of each record, noted
 * in a ModelLayout, and then the write functions fill a buffer of the final size, so a record can
 * point to one that lies after it. ModelFile keeps the offsets beside the bytes, so that a caller
 * can patch fields, append records or relist models afterwards. Numbers are stored with the least
 * significant byte first, whatever the host's order.
 */
#include "tests/support/model_file_builder.h"

#include <zlib.h>

#include <cstring>
#include <stdexcept>

namespace fixture {

bool hasTexCoords1(uint32_t vertexFormat) {
    return vertexFormat != format::bare;
}

bool hasTexCoords2(uint32_t vertexFormat) {
    // The mask ignores the lowest hex digit and those above the third, so 0x1250 and 0x125E both
    // have a second set.
    return vertexFormat != format::bare && (vertexFormat & 0xFF0) == 0x250;
}

bool hasSkin(uint32_t vertexFormat) {
    // The mask ignores the third hex digit, which the texture coordinate test looks at. 0x105E and
    // 0x125E are both skinned, and only the latter has a second set.
    return vertexFormat != format::bare && (vertexFormat & 0xF0FF) == 0x105E;
}

// The sum has to agree with how far writeVertex moves through a record, because placeMesh reserves
// the vertex array by it. Skin and both coordinate sets give 24 + 20 + 8 + 8 = 60 bytes.
uint32_t vertexRecordSize(uint32_t vertexFormat) {
    // position 12, normal 8, colour 4; skin 20; 8 per texture coordinate set
    return 24 + (hasSkin(vertexFormat) ? 20 : 0) + (hasTexCoords1(vertexFormat) ? 8 : 0) +
           (hasTexCoords2(vertexFormat) ? 8 : 0);
}

Matrix identityMatrix() {
    return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

// The offsets go into elements 12 to 14, the last group of four, as the matrix is written out
// element by element in this order.
Matrix translationMatrix(float x, float y, float z) {
    Matrix m = identityMatrix();
    m[12] = x;
    m[13] = y;
    m[14] = z;
    return m;
}

Node node(std::string name, std::vector<Node> children) {
    Node n;
    n.name = std::move(name);
    n.children = std::move(children);
    return n;
}

// Gives each index a repeatable vertex. Positions and texture coordinates follow the full index,
// while the small integer fields use index % 200 to stay in range: colours reach at most 255 and
// the first normal component 199 * 100 = 19900. Index 201 has x = 201 but a first colour byte of
// 1. The weights add up to 1, and the bones are 0 to 3 in rotated order.
Vertex sampleVertex(uint32_t index) {
    const float f = static_cast<float>(index);
    const uint32_t i = index % 200;
    Vertex v;
    v.position = {f, f + 0.5f, -f};
    v.normal = {static_cast<int16_t>(i * 100), static_cast<int16_t>(-static_cast<int>(i)),
                static_cast<int16_t>(32767 - i)};
    v.colour = {static_cast<uint8_t>(i), static_cast<uint8_t>(i + 1), static_cast<uint8_t>(i + 2),
                static_cast<uint8_t>(255 - i)};
    v.uv1 = {f * 0.25f, 1.0f - f * 0.25f};
    v.uv2 = {f * 0.125f, 2.0f + f};
    v.weights = {0.5f, 0.25f, 0.125f, 0.125f};
    v.bones = {static_cast<uint8_t>(i % 4), static_cast<uint8_t>((i + 1) % 4),
               static_cast<uint8_t>((i + 2) % 4), static_cast<uint8_t>((i + 3) % 4)};
    return v;
}

Mesh triangleMesh(uint32_t vertexFormat) {
    Mesh mesh;
    mesh.format = vertexFormat;
    for (uint32_t i = 0; i < 3; ++i) {
        mesh.vertices.push_back(sampleVertex(i));
    }
    mesh.splits = {Split{0, {0, 1, 2}}};
    mesh.sphere = {0.5f, 0.5f, 0.0f, 1.0f};
    mesh.materials = {Material{{200, 100, 50, 255}, "stone"}};
    return mesh;
}

// Makes a flat grid of columns x rows cells, two triangles each, cut into as many splits as the
// 16-bit index count needs. A 255 x 255 grid has exactly 65536 vertices, the most that 16-bit
// indices can name, and its 130050 triangles fill five splits and part of a sixth.
Mesh gridMesh(uint32_t vertexFormat, uint32_t columns, uint32_t rows) {
    const uint32_t width = columns + 1;
    // The product is taken in 64 bits so that large arguments reach the check below instead of
    // wrapping to a small count.
    const uint64_t vertexCount = static_cast<uint64_t>(width) * (rows + 1);
    if (columns == 0 || rows == 0 || vertexCount > 65536) {
        throw std::invalid_argument("a grid has 1 to 65536 vertices");
    }
    Mesh mesh;
    mesh.format = vertexFormat;
    mesh.vertices.reserve(static_cast<size_t>(vertexCount));
    for (uint32_t i = 0; i < vertexCount; ++i) {
        Vertex v = sampleVertex(i);
        v.position = {static_cast<float>(i % width), static_cast<float>(i / width), 0.0f};
        mesh.vertices.push_back(v);
    }
    // 21845 triangles fill a split's 16-bit index count exactly.
    constexpr size_t splitLimit = 65535;
    Split split;
    for (uint32_t y = 0; y < rows; ++y) {
        for (uint32_t x = 0; x < columns; ++x) {
            auto corner = static_cast<uint16_t>(y * width + x);
            // Both triangles wind the same way. In a grid 2 columns wide, width is 3, and the cell
            // at x = 1, y = 0 gives 1, 2, 4 and 2, 5, 4.
            const uint16_t quad[6] = {corner,
                                      static_cast<uint16_t>(corner + 1),
                                      static_cast<uint16_t>(corner + width),
                                      static_cast<uint16_t>(corner + 1),
                                      static_cast<uint16_t>(corner + width + 1),
                                      static_cast<uint16_t>(corner + width)};
            for (int t = 0; t < 2; ++t) {
                // A full split is closed before the next triangle goes in, so no triangle is
                // spread over two splits.
                if (split.indices.size() + 3 > splitLimit) {
                    mesh.splits.push_back(std::move(split));
                    split = Split{};
                }
                // The number of closed splits picks the material, so splits alternate between the
                // two: 0, 1, 0 and so on.
                split.material = static_cast<uint16_t>(mesh.splits.size() % 2);
                split.indices.insert(split.indices.end(), quad + 3 * t, quad + 3 * t + 3);
            }
        }
    }
    // The last split is still open here. It is not empty, since a grid has at least one cell and a
    // new split is started only when a triangle is waiting for it.
    mesh.splits.push_back(std::move(split));
    // Centred on the grid. The radius, columns + rows, is more than the distance to a corner.
    mesh.sphere = {columns / 2.0f, rows / 2.0f, 0.0f, static_cast<float>(columns + rows)};
    mesh.materials = {Material{{255, 255, 255, 255}, "grid_a"},
                      Material{{128, 128, 128, 255}, "grid_b"}};
    return mesh;
}

Model singleMeshModel(Mesh mesh, std::string name) {
    Model model;
    model.nodes = {node(std::move(name))};
    mesh.node = 0;
    model.meshes = {std::move(mesh)};
    return model;
}

// Hangs `meshCount` full grids on one node each, under a root that carries the skeleton. Nodes are
// numbered depth first, so the root is 0 and part i is i + 1; bones and meshes both name nodes by
// that number. Two meshes give nodes 0 to 2 and three bones.
Model denseModel(uint32_t meshCount, uint32_t vertexFormat) {
    Model model;
    Node root = node("dense");
    std::vector<Bone> skeleton{Bone{0, 0, 0}};
    for (uint32_t i = 0; i < meshCount; ++i) {
        root.children.push_back(node("part" + std::to_string(i)));
        skeleton.push_back(Bone{static_cast<int16_t>(i + 1), 0, i + 1});
    }
    root.skeleton = skeleton;
    model.nodes = {std::move(root)};
    for (uint32_t i = 0; i < meshCount; ++i) {
        Mesh mesh = gridMesh(vertexFormat, 255, 255);
        mesh.node = static_cast<int32_t>(i + 1);
        if (hasSkin(vertexFormat)) {
            // One matrix for each bone of the skeleton, the root's included.
            mesh.boneMatrices = std::vector<Matrix>(meshCount + 1, identityMatrix());
        }
        model.meshes.push_back(std::move(mesh));
    }
    return model;
}

// --- ModelFile ------------------------------------------------------------------------

namespace {

void checkRange(const Bytes& bytes, uint32_t offset, uint32_t width) {
    // Added in 64 bits: in 32 bits an offset of 0xFFFFFFFF plus a width of 2 would wrap to 1 and
    // pass.
    if (static_cast<uint64_t>(offset) + width > bytes.size()) {
        throw std::out_of_range("field beyond the end of the model file");
    }
}

void putU16(Bytes& bytes, uint32_t offset, uint16_t value) {
    checkRange(bytes, offset, 2);
    bytes[offset] = static_cast<uint8_t>(value);
    bytes[offset + 1] = static_cast<uint8_t>(value >> 8);
}

// The whole field is checked before its first byte is written, so a refused write changes nothing.
// 0x01020304 is stored as 04 03 02 01.
void putU32(Bytes& bytes, uint32_t offset, uint32_t value) {
    checkRange(bytes, offset, 4);
    for (uint32_t i = 0; i < 4; ++i) {
        bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
    }
}

void putFloat(Bytes& bytes, uint32_t offset, float value) {
    uint32_t word;
    // Copies the bit pattern. Reading the float through a uint32_t pointer would break the
    // aliasing rules.
    std::memcpy(&word, &value, 4);
    putU32(bytes, offset, word);
}

// Clears the whole field first, so the rest of it holds zeros and not the filler. A text that
// fills the field exactly, such as 40 characters in a node's name, is accepted and has no
// terminating zero.
void putText(Bytes& bytes, uint32_t offset, const std::string& text, uint32_t field) {
    if (text.size() > field) {
        throw std::invalid_argument("text longer than its field: " + text);
    }
    checkRange(bytes, offset, field);
    std::memset(bytes.data() + offset, 0, field);
    std::memcpy(bytes.data() + offset, text.data(), text.size());
}

}  // namespace

void ModelFile::setU8(uint32_t offset, uint8_t value) {
    checkRange(bytes, offset, 1);
    bytes[offset] = value;
}

void ModelFile::setU16(uint32_t offset, uint16_t value) {
    putU16(bytes, offset, value);
}

void ModelFile::setU32(uint32_t offset, uint32_t value) {
    putU32(bytes, offset, value);
}

void ModelFile::setFloat(uint32_t offset, float value) {
    putFloat(bytes, offset, value);
}

uint16_t ModelFile::u16(uint32_t offset) const {
    checkRange(bytes, offset, 2);
    return static_cast<uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

uint32_t ModelFile::u32(uint32_t offset) const {
    checkRange(bytes, offset, 4);
    uint32_t value = 0;
    for (uint32_t i = 0; i < 4; ++i) {
        value |= static_cast<uint32_t>(bytes[offset + i]) << (8 * i);
    }
    return value;
}

uint32_t ModelFile::append(const Bytes& more) {
    // The old size is where the added bytes begin, so it has to be read before the insertion.
    uint32_t offset = size();
    bytes.insert(bytes.end(), more.begin(), more.end());
    return offset;
}

// Only shortens: a size at or above the present one does nothing. The noted offsets in `models`
// stay as they were, and using one beyond the new end throws.
void ModelFile::truncate(uint32_t newSize) {
    if (newSize < bytes.size()) {
        bytes.resize(newSize);
    }
}

// Replaces the file's model list with new entries appended at the end. An index may come up
// several times, which lists the same model again without copying it. The old entries stay in the
// file, but the head no longer leads to them. An index without a model throws while the entries
// are still in their own buffer, so the file is unchanged.
void ModelFile::relist(const std::vector<uint32_t>& modelIndices) {
    constexpr uint32_t listHead = 32;
    const uint32_t first = size();
    const auto count = static_cast<uint32_t>(modelIndices.size());
    Bytes entries(uint64_t{ListEntryField::size} * count, filler);
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t at = i * ListEntryField::size;
        putU32(entries, at + ListEntryField::next,
               i + 1 < count ? first + at + ListEntryField::size : listHead);
        putU32(entries, at + ListEntryField::modelHeader, models.at(modelIndices[i]).header);
    }
    append(entries);
    // With no entries the head points to itself, which is how an empty circular list looks.
    setU32(listHead, count == 0 ? listHead : first);
}

Bytes ModelFile::compressed() const {
    return compressModelData(bytes, size());
}

// The declared size is written as given and need not match the data, so a test can make the two
// disagree.
Bytes ModelFile::compressed(uint32_t declaredSize) const {
    return compressModelData(bytes, declaredSize);
}

Bytes compressModelData(const Bytes& data, uint32_t declaredSize) {
    // The buffer is sized for the worst case. compress2 then sets packedSize to the length it
    // really used, and the resize below cuts the rest off after the 8 bytes of signature and
    // declared size.
    uLongf packedSize = compressBound(static_cast<uLong>(data.size()));
    Bytes out(8 + packedSize);
    putU32(out, 0, compressedSignature);
    putU32(out, 4, declaredSize);
    if (compress2(out.data() + 8, &packedSize, data.data(), static_cast<uLong>(data.size()),
                  Z_DEFAULT_COMPRESSION) != Z_OK) {
        throw std::runtime_error("zlib could not compress the model data");
    }
    out.resize(8 + packedSize);
    return out;
}

// --- Layout ---------------------------------------------------------------------------

namespace {

constexpr uint32_t headerSize = 36;  // signature, 28 unused bytes, list head
// The head is the last field of the header, at 32 of its 36 bytes. List entries lead back to this
// offset to end the list.
constexpr uint32_t listHead = 32;
constexpr uint32_t geometryHeadSize = 148;

// Points into the caller's Model, which has to stay alive and unchanged while the list is in use.
// The links are indices into the flat list, with -1 for none.
struct FlatNode {
    const Node* node;
    int32_t child = -1;
    int32_t sibling = -1;
};

// Depth-first, as the reader numbers nodes: each node, then its subtree, then its sibling.
void flatten(const std::vector<Node>& siblings, std::vector<FlatNode>& out) {
    // For A with a child B, followed by a sibling C, the numbers are A 0, B 1, C 2, with A.child =
    // 1 and A.sibling = 2.
    int32_t previous = -1;
    for (const Node& n : siblings) {
        auto index = static_cast<int32_t>(out.size());
        out.push_back(FlatNode{&n});
        if (previous >= 0) {
            out[previous].sibling = index;
        }
        if (!n.children.empty()) {
            // The next node pushed is the first child, so its number is the present size. Entries
            // are reached by index because the recursion may grow `out` and move them.
            out[index].child = static_cast<int32_t>(out.size());
            flatten(n.children, out);
        }
        previous = index;
    }
}

// A total set on the mesh wins over the real sum, which is how a test makes the header claim more
// indices than the splits hold.
uint32_t indexTotalOf(const Mesh& mesh) {
    if (mesh.indexTotal) {
        return *mesh.indexTotal;
    }
    uint32_t total = 0;
    for (const Split& split : mesh.splits) {
        total += static_cast<uint32_t>(split.indices.size());
    }
    return total;
}

// Hands out consecutive ranges of the file. The position is kept in 64 bits so that going past
// 32-bit offsets is noticed and not wrapped. Taking 0 bytes gives the present position and does
// not move it, so an empty array shares its offset with whatever comes next.
class Layouter {
  public:
    explicit Layouter(uint64_t start) : position(start) {}

    uint32_t take(uint64_t bytes) {
        uint64_t at = position;
        position += bytes;
        if (position > UINT32_MAX) {
            throw std::length_error("a model file holds at most 4 GiB");
        }
        return static_cast<uint32_t>(at);
    }
    uint32_t end() const { return static_cast<uint32_t>(position); }

  private:
    uint64_t position;
};

// Turns a node number into its file offset. A negative number, or a model without nodes, gives 0,
// which cannot be a real node because the file header lies there. Any other number past the end
// throws, with `what` naming the record at fault.
uint32_t nodeOffset(const ModelLayout& layout, int64_t index, const char* what) {
    if (index < 0 || layout.nodes.empty()) {
        return 0;
    }
    if (index >= static_cast<int64_t>(layout.nodes.size())) {
        throw std::invalid_argument(std::string(what) + " names a node the model does not have");
    }
    return layout.nodes[static_cast<size_t>(index)];
}

void writeNodes(Bytes& out, const ModelLayout& layout, const std::vector<FlatNode>& flat) {
    for (size_t i = 0; i < flat.size(); ++i) {
        const Node& n = *flat[i].node;
        const uint32_t at = layout.nodes[i];
        // Offset 0 stands for no sibling; the child and skeleton fields below follow the same
        // rule.
        putU32(out, at + NodeField::sibling,
               flat[i].sibling < 0 ? 0 : layout.nodes[flat[i].sibling]);
        putU32(out, at + NodeField::child, flat[i].child < 0 ? 0 : layout.nodes[flat[i].child]);
        putU32(out, at + NodeField::skeleton, layout.skeletons[i]);
        putText(out, at + NodeField::name, n.name, 40);
        for (uint32_t k = 0; k < 16; ++k) {
            putFloat(out, at + NodeField::matrix + 4 * k, n.matrix[k]);
        }
        if (!n.skeleton) {
            continue;
        }
        const uint32_t block = layout.skeletons[i];
        putU32(out, block + SkeletonField::boneCount, static_cast<uint32_t>(n.skeleton->size()));
        putU32(out, block + SkeletonField::bones, layout.bones[i]);
        for (size_t b = 0; b < n.skeleton->size(); ++b) {
            const Bone& bone = (*n.skeleton)[b];
            const uint32_t record = layout.bones[i] + static_cast<uint32_t>(b) * BoneField::size;
            putU16(out, record + BoneField::id, static_cast<uint16_t>(bone.id));
            putU16(out, record + BoneField::flags, bone.flags);
            putU32(out, record + BoneField::node, nodeOffset(layout, bone.node, "a bone"));
        }
    }
}

// Writes one record in file order, moving `at` past each part. With skin and both coordinate sets
// the parts start at 0 for position, 12 weights, 28 bones, 32 normal, 40 colour, 44 and 52
// coordinates. Without skin the normal starts at 12. The bone and colour bytes are stored without
// a range check, so the record must already be reserved at its full size.
void writeVertex(Bytes& out, uint32_t at, const Vertex& v, uint32_t vertexFormat) {
    for (uint32_t k = 0; k < 3; ++k) {
        putFloat(out, at + 4 * k, v.position[k]);
    }
    at += 12;
    if (hasSkin(vertexFormat)) {
        for (uint32_t k = 0; k < 4; ++k) {
            putFloat(out, at + 4 * k, v.weights[k]);
            out[at + 16 + k] = v.bones[k];
        }
        at += 20;
    }
    for (uint32_t k = 0; k < 3; ++k) {
        putU16(out, at + 2 * k, static_cast<uint16_t>(v.normal[k]));
    }
    at += 8;  // the last two bytes are not read
    std::memcpy(out.data() + at, v.colour.data(), 4);
    at += 4;
    if (hasTexCoords1(vertexFormat)) {
        putFloat(out, at, v.uv1[0]);
        putFloat(out, at + 4, v.uv1[1]);
        at += 8;
    }
    if (hasTexCoords2(vertexFormat)) {
        putFloat(out, at, v.uv2[0]);
        putFloat(out, at + 4, v.uv2[1]);
    }
}

// Fills the records whose offsets placeMesh chose. `nextLink` is the following mesh's link or, for
// the last mesh, the list head in the model header.
void writeMesh(Bytes& out, const MeshLayout& at, const Mesh& mesh, uint32_t nextLink,
               uint32_t nodeRecord) {
    putU32(out, at.link + MeshLinkField::next, nextLink);
    putU32(out, at.link + MeshLinkField::node, nodeRecord);
    putU32(out, at.link + MeshLinkField::meshHeader, at.header);

    putU32(out, at.header + MeshHeaderField::materialTable, at.materialTable);
    putU32(out, at.header + MeshHeaderField::materialCount,
           static_cast<uint32_t>(mesh.materials.size()));
    putU32(out, at.header + MeshHeaderField::boneMatrixBlock, at.boneMatrixBlock);

    const uint32_t g = at.geometry;
    putU32(out, g + GeometryField::tag, geometryTag);
    putU32(out, g + GeometryField::splitCount, static_cast<uint32_t>(mesh.splits.size()));
    putU32(out, g + GeometryField::indexTotal, indexTotalOf(mesh));
    for (uint32_t k = 0; k < 4; ++k) {
        putFloat(out, g + GeometryField::sphere + 4 * k, mesh.sphere[k]);
    }
    putU32(out, g + GeometryField::vertexCount, static_cast<uint32_t>(mesh.vertices.size()));
    putU32(out, g + GeometryField::format, mesh.format);

    for (size_t s = 0; s < mesh.splits.size(); ++s) {
        const Split& split = mesh.splits[s];
        // The count field has 16 bits, so 65536 indices would be stored as 0.
        if (split.indices.size() > 65535) {
            throw std::invalid_argument("a split holds at most 65535 indices");
        }
        const uint32_t record = at.splitRecords + static_cast<uint32_t>(s) * SplitField::size;
        putU16(out, record + SplitField::indexCount, static_cast<uint16_t>(split.indices.size()));
        putU16(out, record + SplitField::material, split.material);
        for (size_t k = 0; k < split.indices.size(); ++k) {
            putU16(out, at.indices[s] + static_cast<uint32_t>(2 * k), split.indices[k]);
        }
    }
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
        writeVertex(out, at.vertex(static_cast<uint32_t>(i)), mesh.vertices[i], mesh.format);
    }

    for (size_t m = 0; m < mesh.materials.size(); ++m) {
        const Material& material = mesh.materials[m];
        const uint32_t record = at.materialTable + static_cast<uint32_t>(m) * MaterialField::size;
        putU32(out, record + MaterialField::textureName, at.textureNames[m]);
        std::memcpy(out.data() + record + MaterialField::colour, material.colour.data(), 4);
        // Each material has a name field of its own, even where two use the same texture.
        putText(out, at.textureNames[m], material.texture, textureNameSize);
    }

    if (mesh.boneMatrices) {
        putU32(out, at.boneMatrixBlock + BoneMatrixBlockField::count,
               static_cast<uint32_t>(mesh.boneMatrices->size()));
        putU32(out, at.boneMatrixBlock + BoneMatrixBlockField::matrices, at.boneMatrices);
        for (size_t m = 0; m < mesh.boneMatrices->size(); ++m) {
            for (uint32_t k = 0; k < 16; ++k) {
                // A matrix is 16 floats, 64 bytes. Element 12 of matrix 2 lies 2 * 64 + 4 * 12 =
                // 176 bytes into the array.
                putFloat(out, at.boneMatrices + static_cast<uint32_t>(64 * m + 4 * k),
                         (*mesh.boneMatrices)[m][k]);
            }
        }
    }
}

// Reserves the parts of one mesh back to back, so `end` is the first byte after it. The sizes
// taken here must cover what writeMesh stores. The link is left for the caller to fill in, as it
// lies outside this run.
MeshLayout placeMesh(Layouter& place, const Mesh& mesh) {
    MeshLayout at;
    at.header = place.take(MeshHeaderField::size);
    at.geometry = place.take(geometryHeadSize);
    at.splitRecords = place.take(uint64_t{SplitField::size} * mesh.splits.size());
    for (const Split& split : mesh.splits) {
        at.indices.push_back(place.take(2 * split.indices.size()));
    }
    at.vertexRecordSize = vertexRecordSize(mesh.format);
    at.vertices = place.take(uint64_t{at.vertexRecordSize} * mesh.vertices.size());
    at.materialTable = place.take(uint64_t{MaterialField::size} * mesh.materials.size());
    for (size_t m = 0; m < mesh.materials.size(); ++m) {
        at.textureNames.push_back(place.take(textureNameSize));
    }
    if (mesh.boneMatrices) {
        at.boneMatrixBlock = place.take(BoneMatrixBlockField::size);
        at.boneMatrices = place.take(64 * mesh.boneMatrices->size());
    }
    at.end = place.end();
    return at;
}

}  // namespace

// Lays out all the models before writing any byte, because list entries, nodes and links hold the
// offsets of records placed after them. The entries of all models come first, straight after the
// header; each model then follows with its header, nodes, skeletons, mesh links and meshes.
ModelFile buildModelFile(const std::vector<Model>& models, uint32_t signature) {
    ModelFile file;
    Layouter place(headerSize);
    std::vector<std::vector<FlatNode>> flats(models.size());

    file.models.resize(models.size());
    for (ModelLayout& layout : file.models) {
        layout.listEntry = place.take(ListEntryField::size);
    }
    for (size_t m = 0; m < models.size(); ++m) {
        const Model& model = models[m];
        ModelLayout& layout = file.models[m];
        layout.header = place.take(ModelHeaderField::size);
        flatten(model.nodes, flats[m]);
        for (size_t i = 0; i < flats[m].size(); ++i) {
            layout.nodes.push_back(place.take(NodeField::size));
        }
        for (const FlatNode& flat : flats[m]) {
            const auto& skeleton = flat.node->skeleton;
            // One entry per node, with 0 for a node without a skeleton, so that writeNodes can use
            // the node's number for all three lists.
            layout.skeletons.push_back(skeleton ? place.take(SkeletonField::size) : 0);
            layout.bones.push_back(
                skeleton ? place.take(uint64_t{BoneField::size} * skeleton->size()) : 0);
        }
        layout.meshes.resize(model.meshes.size());
        for (MeshLayout& mesh : layout.meshes) {
            mesh.link = place.take(MeshLinkField::size);
        }
        for (size_t i = 0; i < model.meshes.size(); ++i) {
            // placeMesh returns a fresh layout that replaces the whole entry, so the link reserved
            // above is kept aside and put back.
            uint32_t link = layout.meshes[i].link;
            layout.meshes[i] = placeMesh(place, model.meshes[i]);
            layout.meshes[i].link = link;
        }
    }

    Bytes& out = file.bytes;
    // Bytes that no field covers, such as the unused ones in the header, keep the filler value.
    out.assign(place.end(), filler);
    putU32(out, 0, signature);
    // Without models the head names itself, an empty circular list.
    putU32(out, listHead, models.empty() ? listHead : file.models[0].listEntry);
    for (size_t m = 0; m < models.size(); ++m) {
        const Model& model = models[m];
        const ModelLayout& layout = file.models[m];
        putU32(out, layout.listEntry + ListEntryField::next,
               m + 1 < models.size() ? file.models[m + 1].listEntry : listHead);
        putU32(out, layout.listEntry + ListEntryField::modelHeader, layout.header);

        // The mesh list is circular through the header's own head field.
        const uint32_t listEnd = layout.header + ModelHeaderField::meshListHead;
        // Node 0 is the first top-level node, because flatten numbers it before anything else.
        putU32(out, layout.header + ModelHeaderField::rootNode,
               layout.nodes.empty() ? 0 : layout.nodes[0]);
        putU32(out, listEnd, layout.meshes.empty() ? listEnd : layout.meshes[0].link);
        writeNodes(out, layout, flats[m]);
        for (size_t i = 0; i < model.meshes.size(); ++i) {
            // Each link names the one after it, and the last goes back to the head field, closing
            // the circle.
            const uint32_t next = i + 1 < model.meshes.size() ? layout.meshes[i + 1].link : listEnd;
            writeMesh(out, layout.meshes[i], model.meshes[i], next,
                      nodeOffset(layout, model.meshes[i].node, "a mesh"));
        }
    }
    return file;
}

ModelFile buildModelFile(const Model& model) {
    return buildModelFile(std::vector<Model>{model});
}

}  // namespace fixture

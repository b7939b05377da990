// Builds model files from a small scene description, for tests, fuzz seeds and benchmarks.
//
// A scene is a list of models; a model is a node tree (names, matrices, an optional
// skeleton) and meshes (vertices of any of the five formats, splits, materials, bone
// matrices). buildModelFile() lays out a complete file with every offset computed and
// returns the bytes together with the offset of every record it wrote, so that a test can
// then break the file on purpose: change a count, point a link elsewhere, cut it short.
// compressed() wraps the (possibly modified) bytes as a "ZRVQ" file.
//
// The layout knowledge here is written independently of the reader in mdl/: a test that
// builds a file here and reads it there checks one against the other. Bytes that the
// format never reads are filled with `filler`, so a reader that looks at the wrong field
// sees garbage rather than a lucky zero.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

namespace fixture {

constexpr uint8_t filler = 0xA5;
// First four bytes of a plain file; anything but "ZRVQ" is read plain.
constexpr uint32_t plainSignature = 0x4C444D51;       // "QMDL"
constexpr uint32_t compressedSignature = 0x5156525A;  // "ZRVQ"
constexpr uint32_t geometryTag = 0x0045D454;

// Vertex formats, by the parts their records have.
namespace format {
constexpr uint32_t bare = 0x52;          // position, normal, colour: 24 bytes
constexpr uint32_t uv1 = 0x152;          // + texture coordinates: 32 bytes
constexpr uint32_t uv2 = 0x252;          // + a second set: 40 bytes
constexpr uint32_t skinned = 0x115E;     // + skin, one set: 52 bytes
constexpr uint32_t skinnedUv2 = 0x125E;  // + skin, two sets: 60 bytes
}  // namespace format

bool hasTexCoords1(uint32_t vertexFormat);
bool hasTexCoords2(uint32_t vertexFormat);
bool hasSkin(uint32_t vertexFormat);
uint32_t vertexRecordSize(uint32_t vertexFormat);

// 4 rows of 4 floats, as stored; the reader keeps the first three of each row.
using Matrix = std::array<float, 16>;
Matrix identityMatrix();
Matrix translationMatrix(float x, float y, float z);

struct Bone {
    int16_t id = -1;  // -1: the reader makes one up
    uint16_t flags = 0;
    uint32_t node = 0;  // the node the bone names, by its depth-first index in the model
};

struct Node {
    std::string name;  // up to 40 characters
    Matrix matrix = identityMatrix();
    std::vector<Node> children;
    std::optional<std::vector<Bone>> skeleton;  // a skeleton block, possibly of 0 bones
};

Node node(std::string name, std::vector<Node> children = {});

struct Vertex {
    std::array<float, 3> position{};
    std::array<int16_t, 3> normal{};  // as stored: the reader scales by 2^-15
    std::array<uint8_t, 4> colour{};  // as stored: blue, green, red, alpha
    std::array<float, 2> uv1{};
    std::array<float, 2> uv2{};
    std::array<float, 4> weights{};
    std::array<uint8_t, 4> bones{};
};

// A vertex whose every field differs from those of its neighbours.
Vertex sampleVertex(uint32_t index);

struct Split {
    uint16_t material = 0;
    std::vector<uint16_t> indices;
};

struct Material {
    std::array<uint8_t, 4> colour{255, 255, 255, 255};  // red, green, blue, alpha
    std::string texture;                                // up to 32 characters
};

struct Mesh {
    uint32_t format = format::uv1;
    std::vector<Vertex> vertices;
    std::vector<Split> splits;
    std::optional<uint32_t> indexTotal;  // default: all indices of the splits
    std::array<float, 4> sphere{};       // centre x, y, z, radius
    std::vector<Material> materials;
    std::optional<std::vector<Matrix>> boneMatrices;  // no bone matrix block when absent
    int32_t node = 0;  // depth-first index of the node that carries it; -1 names offset 0
};

// Three sample vertices, one split (0, 1, 2) of material 0, one textured material.
Mesh triangleMesh(uint32_t vertexFormat = format::uv1);
// (columns + 1) x (rows + 1) sample vertices (at most 65536: indices are 16-bit), two
// triangles per cell, in splits of at most 65535 indices alternating two materials.
Mesh gridMesh(uint32_t vertexFormat, uint32_t columns, uint32_t rows);

struct Model {
    std::vector<Node> nodes;  // the root and its next siblings
    std::vector<Mesh> meshes;
};

// One node named `name` carrying `mesh`.
Model singleMeshModel(Mesh mesh, std::string name = "root");
// `meshCount` grids of 65536 vertices (256 x 256) in `vertexFormat`, each on its own child
// of a root whose skeleton names root and children as bones 0..meshCount; skinned formats
// get one bone matrix per bone. 16 meshes hold 1,048,576 vertices.
Model denseModel(uint32_t meshCount, uint32_t vertexFormat);

// Field offsets within each record, for tests that change single fields.
struct ListEntryField {
    static constexpr uint32_t next = 0, modelHeader = 8, size = 16;
};
struct ModelHeaderField {
    static constexpr uint32_t rootNode = 0, meshListHead = 20, size = 32;
};
struct NodeField {
    static constexpr uint32_t sibling = 4, child = 16, skeleton = 20, name = 24, matrix = 64,
                              size = 192;
};
struct SkeletonField {
    static constexpr uint32_t boneCount = 0, bones = 12, size = 20;
};
struct BoneField {
    static constexpr uint32_t id = 0, flags = 2, node = 4, size = 8;
};
struct MeshLinkField {
    static constexpr uint32_t next = 0, node = 8, meshHeader = 12, size = 28;
};
struct MeshHeaderField {
    static constexpr uint32_t materialTable = 0, materialCount = 4, boneMatrixBlock = 8, size = 32;
};
struct GeometryField {
    static constexpr uint32_t tag = 0, splitCount = 12, indexTotal = 16, sphere = 20,
                              vertexCount = 48, format = 112, splitRecords = 148;
};
struct SplitField {
    static constexpr uint32_t indexCount = 24, material = 26, size = 44;
};
struct MaterialField {
    static constexpr uint32_t textureName = 0, colour = 5, size = 12;
};
struct BoneMatrixBlockField {
    static constexpr uint32_t count = 0, matrices = 4, size = 8;
};
constexpr uint32_t textureNameSize = 32;

// Where buildModelFile() put each record (absolute offsets into the uncompressed data).
struct MeshLayout {
    uint32_t link = 0;
    uint32_t header = 0;
    uint32_t geometry = 0;
    uint32_t splitRecords = 0;
    std::vector<uint32_t> indices;  // per split
    uint32_t vertices = 0;
    uint32_t vertexRecordSize = 0;
    uint32_t materialTable = 0;
    std::vector<uint32_t> textureNames;  // per material
    uint32_t boneMatrixBlock = 0;        // 0 when the mesh has none
    uint32_t boneMatrices = 0;
    uint32_t end = 0;  // just behind the mesh's last record

    uint32_t vertex(uint32_t index) const { return vertices + index * vertexRecordSize; }
};

struct ModelLayout {
    uint32_t listEntry = 0;
    uint32_t header = 0;
    std::vector<uint32_t> nodes;      // depth-first order, as the reader numbers them
    std::vector<uint32_t> skeletons;  // per node: its skeleton block, or 0
    std::vector<uint32_t> bones;      // per node: its bone records, or 0
    std::vector<MeshLayout> meshes;
};

class ModelFile {
  public:
    Bytes bytes;  // the uncompressed data
    std::vector<ModelLayout> models;

    uint32_t size() const { return static_cast<uint32_t>(bytes.size()); }

    void setU8(uint32_t offset, uint8_t value);
    void setU16(uint32_t offset, uint16_t value);
    void setU32(uint32_t offset, uint32_t value);
    void setFloat(uint32_t offset, float value);
    uint16_t u16(uint32_t offset) const;
    uint32_t u32(uint32_t offset) const;

    // Appends bytes and returns their offset.
    uint32_t append(const Bytes& more);
    void truncate(uint32_t newSize);

    // Points the model list at new list entries, appended, that name the file's models in
    // the order given by their indices; a model may be named any number of times.
    void relist(const std::vector<uint32_t>& modelIndices);

    // The bytes wrapped as a compressed file that declares their exact size, or another.
    Bytes compressed() const;
    Bytes compressed(uint32_t declaredSize) const;
};

ModelFile buildModelFile(const std::vector<Model>& models, uint32_t signature = plainSignature);
ModelFile buildModelFile(const Model& model);

// "ZRVQ", the declared size, then a zlib stream of `data` (zlib's compress2).
Bytes compressModelData(const Bytes& data, uint32_t declaredSize);

}  // namespace fixture

// The plain records that containers hold. Each one's serialised form is its memory image:
// little-endian fields, no padding, the sizes asserted below. "Zeroed" and "white" types
// set their bytes on construction; the others are left as allocated, so bulk arrays that
// are read straight from a stream cost nothing to create.
#pragma once

#include <cstdint>

// StaticVector<T, N>: N values, left as allocated.
//   StaticVector<float, 3>          12 bytes  a position or direction
//   StaticVector<float, 16>         64 bytes  a 4x4 matrix, row after row
//   StaticVector<unsigned int, 3>   12 bytes  a bone hierarchy entry (id, index, flags)
template <typename T, unsigned N>
struct StaticVector {
    T values[N];
};

// NumericVector<T, N>: N values, zeroed.
//   NumericVector<unsigned int, 2>   8 bytes  (bone id, node record offset)
template <typename T, unsigned N>
struct NumericVector {
    T values[N] = {};
};

template <unsigned N>
struct FloatVector;

// FloatVector<2>: a texture coordinate pair, zeroed.
//   0  float u
//   4  float v
template <>
struct FloatVector<2> {
    float u = 0.0f;
    float v = 0.0f;
};

// StaticString<32>: a fixed 32-byte text field, no terminator guaranteed, left as allocated.
template <unsigned N>
struct StaticString {
    char text[N];
};

// RsMapEntry: two words, left as allocated.
struct RsMapEntry {
    uint32_t key;
    uint32_t value;
};

// RsDataEntry<V>: a leading word and a value, left as allocated.
//   0  uint32 key
//   4  V      value
template <typename V>
struct RsDataEntry {
    uint32_t key;
    V value;
};

// VertexBone<T>: four per-vertex bone slots (indices or weights), zeroed.
template <typename T>
struct VertexBone {
    T values[4] = {};
};

// ColorRGBA: opaque white on construction (the word 0xFFFFFFFF).
//   0 red  1 green  2 blue  3 alpha
struct ColorRGBA {
    uint8_t red = 255;
    uint8_t green = 255;
    uint8_t blue = 255;
    uint8_t alpha = 255;

    bool isOpaqueWhite() const { return red == 255 && green == 255 && blue == 255 && alpha == 255; }
};

// Vertex: a position or a normal, zeroed.
//   0 float x  4 float y  8 float z
struct Vertex {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

// MeshFace: one triangle in the RenderWare stream order, left as allocated. The triangle
// with the vertices (a, b, c) is held as (b, a, material, c).
//   0  uint16 second vertex (b)
//   2  uint16 first vertex (a)
//   4  uint16 material index
//   6  uint16 third vertex (c)
struct MeshFace {
    uint16_t second;
    uint16_t first;
    uint16_t material;
    uint16_t third;
};

// Face<T>: three vertex indices, left as allocated.
template <typename T>
struct Face {
    T vertices[3];
};

// NodeData: the 56-byte RenderWare frame record, shared by the model reader and the frame
// list writer. A default record is the identity frame at the top level.
//    0  float[4][3]  right, up, at and position vectors
//   48  int32        parent frame index, -1 for a root
//   52  uint16       matrix flags, low half
//   54  uint16       matrix flags, high half
// The flags are RenderWare's matrix type bits (rw/matrix_flags.h). The low half's 3 says that
// the matrix is orthonormal (normal 0x1 and orthogonal 0x2): a rotation and a position. The
// high half's 2 is the word's 0x20000, the mark of an identity matrix: true of the default
// record, which is one. Converted frames carry what their matrices deserve of the low half,
// and never the mark.
struct NodeData {
    float matrix[4][3] = {
        {1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 0.0f}};
    int32_t parent = -1;
    uint16_t flagsLow = 3;
    uint16_t flagsHigh = 2;
};

static_assert(sizeof(StaticVector<float, 3>) == 12);
static_assert(sizeof(StaticVector<float, 16>) == 64);
static_assert(sizeof(StaticVector<unsigned int, 3>) == 12);
static_assert(sizeof(NumericVector<unsigned int, 2>) == 8);
static_assert(sizeof(FloatVector<2>) == 8);
static_assert(sizeof(StaticString<32>) == 32);
static_assert(sizeof(RsMapEntry) == 8);
static_assert(sizeof(RsDataEntry<StaticVector<float, 16>>) == 68);
static_assert(sizeof(VertexBone<unsigned char>) == 4);
static_assert(sizeof(VertexBone<float>) == 16);
static_assert(sizeof(ColorRGBA) == 4);
static_assert(sizeof(Vertex) == 12);
static_assert(sizeof(MeshFace) == 8);
static_assert(sizeof(Face<unsigned short>) == 6);
static_assert(sizeof(NodeData) == 56);

// The arrays of one mesh, and the operations that the clump assembly calls on it.
//
//   Mesh<...>    the per-vertex arrays and the material splits; declares the operations
//   RsMesh<...>  adds the bounding sphere and the triangle count; implements them
//
// Neither is ever destroyed through a base pointer: the destructors are protected, and
// meshes are owned as the concrete type (QvrMesh).
#pragma once

#include <algorithm>
#include <cstdint>

#include "core/data_container.h"
#include "core/element_types.h"
#include "core/material_split.h"

// Whether a triangle names only vertices that the mesh has. Every output leaves out a
// triangle that names an index at or past the vertex count: readers would index past the
// vertex arrays with it.
inline bool namesOwnVertices(unsigned a, unsigned b, unsigned c, uint32_t vertexCount) {
    return a < vertexCount && b < vertexCount && c < vertexCount;
}

// Turns the splits of a model file's mesh into triangles, each held as (b, a, material, c).
//
// Lists: the face array gets `triangleCount` faces, numbered on from one split to the next;
// a split whose index count is not a multiple of 3 fails with the empty message, and more
// triangles than `triangleCount` fail with the index message. Triangles that name a vertex
// at or past `vertexCount` are left out, as if the split did not hold them. Faces that no
// split reaches are zero rather than whatever the heap held.
//
// Strips: every window of three indices is a triangle, with the winding flipped on odd
// positions so that all face the same way; windows that repeat an index are the degenerate
// joints between strips and give no face. The array gets exactly the faces found;
// `triangleCount` and `vertexCount` are not used. Model files hold lists only.
void toFaces(const RsMaterialSplitList<unsigned short>& splits, DataContainer<MeshFace>& faces,
             uint32_t triangleCount, uint32_t vertexCount);

// The whole triangles of the list splits: those that name only vertices below
// `vertexCount`, and those that name one at or past it. Strips count as lists would.
struct SplitTriangles {
    uint64_t kept = 0;
    uint64_t stray = 0;
};
SplitTriangles countSplitTriangles(const RsMaterialSplitList<unsigned short>& splits,
                                   uint32_t vertexCount);

template <typename VertexArray, typename UvArray, typename ColourArray, typename SkinArray,
          typename SplitList>
class Mesh {
  public:
    // Every non-empty per-vertex array has exactly the vertex count.
    VertexArray positions;
    VertexArray normals;
    UvArray texCoords1;  // empty when the vertex format has none
    UvArray texCoords2;  // empty when the vertex format has none
    ColourArray colours;
    ColourArray extraColours;  // a second colour set; model files have none
    SkinArray skin;            // empty when the vertex format has none
    SplitList materialSplits;

    virtual bool hasExtraVertexColours() const = 0;
    // Fills `faces` with the triangles of the material splits.
    virtual void buildFaces(DataContainer<MeshFace>& faces) const = 0;
    virtual bool isSkinned() const = 0;

    uint32_t vertexCount() const { return positions.getCount(); }

  protected:
    Mesh() = default;
    Mesh(const Mesh&) = default;
    Mesh& operator=(const Mesh&) = default;
    ~Mesh() = default;
};

template <typename VertexT, typename UvT, typename ColourT, typename SkinT>
class RsMesh : public Mesh<DataArray<VertexT>, DataArray<UvT>, DataArray<ColourT>, DataArray<SkinT>,
                           RsMaterialSplitList<unsigned short>> {
  public:
    struct Sphere {
        float x = 0.0f;
        float y = 0.0f;
        float z = 0.0f;
        float radius = 0.0f;
    };

    Sphere boundingSphere;
    // Taken from the file's index total: the most faces that triangle lists may give.
    uint32_t triangleCount = 0;

    bool hasExtraVertexColours() const override { return this->extraColours.getCount() != 0; }
    // Exactly the faces that the splits write. A triangle count above them would only add
    // faces that no split writes, degenerate triangles nothing draws, while a count of a
    // few bytes could ask for 2 GiB of them; a count below them still fails as too small.
    void buildFaces(DataContainer<MeshFace>& faces) const override {
        toFaces(this->materialSplits, faces, listFaceCount(), this->vertexCount());
    }
    // The faces that triangle lists give: the triangle count, but no more than the splits
    // write.
    uint32_t listFaceCount() const { return std::min(triangleCount, splitTriangleCount()); }
    // The triangles the splits hold that name only the mesh's vertices, whole ones only (a
    // ragged split fails in toFaces).
    uint32_t splitTriangleCount() const {
        const uint64_t kept = countSplitTriangles(this->materialSplits, this->vertexCount()).kept;
        return kept > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(kept);
    }
    // The triangles the splits hold that name a vertex the mesh does not have, which every
    // output leaves out.
    uint64_t strayTriangleCount() const {
        return this->materialSplits.strips
                   ? 0
                   : countSplitTriangles(this->materialSplits, this->vertexCount()).stray;
    }
    bool isSkinned() const override { return this->skin.getCount() != 0; }

  protected:
    RsMesh() = default;
    RsMesh(const RsMesh&) = default;
    RsMesh& operator=(const RsMesh&) = default;
    ~RsMesh() = default;
};

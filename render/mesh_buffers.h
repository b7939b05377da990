// MeshBuffers: the vertex arrays of a scene's meshes in buffers of the current OpenGL context,
// while one picture is drawn. A mesh is drawn once for each of its atomics, and arrays in the
// program's own memory would be copied each time.
//
//   buffer 4m      positions of mesh m   (3 floats each)
//   buffer 4m + 1  its normals           (3 floats each; empty when the mesh has none)
//   buffer 4m + 2  its colours           (4 bytes each)
//   buffer 4m + 3  its texture coordinates (2 floats each; empty when it has no texture)
#pragma once

#include <cstdint>
#include <vector>

#include "render/clump_scene.h"
#include "render/picture_program.h"

class MeshBuffers {
  public:
    explicit MeshBuffers(const std::vector<SceneMesh>& meshes);
    MeshBuffers(const MeshBuffers&) = delete;
    MeshBuffers& operator=(const MeshBuffers&) = delete;
    ~MeshBuffers();

    // Points the attributes of PictureProgram at the arrays of `mesh`, which is `scene`.
    // Without normals, the attribute reads a normal of length 0, which the shader takes for
    // "use the triangle's plane"; without texture coordinates, (0, 0), which no batch without
    // a texture looks at.
    void bind(uint32_t mesh, const SceneMesh& scene) const;

  private:
    std::vector<GLuint> names;
};

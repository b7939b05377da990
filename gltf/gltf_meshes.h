// GltfMeshes: the geometries of a clump as the asset's meshes.
//
// A geometry is one mesh with one primitive per material of the triangles of the bin mesh
// when it has splits (what engines draw; strips made lists, every other triangle's winding
// turned back), else of the triangle list; triangles that repeat a vertex draw nothing and
// are left out. Its attributes: POSITION with its bounds, NORMAL made unit length,
// TEXCOORD_0 and TEXCOORD_1, the prelit colours as COLOR_0, and a skin's JOINTS_0 and
// WEIGHTS_0 (gltf_skins.h). What glTF cannot hold as stored is written as near as it gets,
// and said: a normal of no direction or not finite is that of its vertex's faces, a position
// that is not finite is 0 and its triangles are left out, a texture coordinate that is not
// finite is 0.
//
// A mesh drawn on a frame whose node does not hold all of its matrix (gltf_nodes.h) is baked
// with that frame's residual: positions by it, normals by its cofactors, so that the vertices
// land where RenderWare puts them. A geometry drawn on several such frames has a mesh for
// each residual, sharing what the residual does not change.
#pragma once

#include <tiny_gltf.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "gltf/node_transform.h"

class GltfBuffer;
class GltfMaterials;
class GltfSkins;
class RwGeometrySection;

class GltfMeshes {
  public:
    GltfMeshes(tinygltf::Model& asset, GltfBuffer& buffer, GltfMaterials& materials,
               GltfSkins& skins, std::vector<std::string>& warnings);

    // Geometries in order.
    void add(uint32_t index, const RwGeometrySection& geometry);

    // Whether the geometry has a mesh (it draws something), and whether it is skinned.
    bool hasMesh(uint32_t index) const { return geometries[index].mesh >= 0; }
    bool skinned(uint32_t index) const { return geometries[index].skinned; }

    // Each drawing of an unskinned geometry on a frame whose node leaves `residual` (null:
    // nothing), first told with plan(), then its mesh taken with meshFor().
    void plan(uint32_t index, const Linear3* residual);
    int meshFor(uint32_t index, const Linear3* residual);

  private:
    struct Geometry {
        int mesh = -1;
        bool skinned = false;
        std::vector<const Linear3*> residuals;  // planned, in order, each once
        std::map<const Linear3*, int> meshes;   // made
    };

    void bake(uint32_t index);
    int copyMesh(int mesh);
    void transform(int mesh, const Linear3& residual);

    tinygltf::Model& model;
    GltfBuffer& buffer;
    GltfMaterials& materials;
    GltfSkins& skins;
    std::vector<std::string>& warnings;
    std::vector<Geometry> geometries;
};

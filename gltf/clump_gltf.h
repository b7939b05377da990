// ClumpGltf: one clump as a glTF 2.0 asset (a tinygltf model), made from the clump as
// RenderWare readers understand it.
//
//   frames     one node each, node i for frame i, under its parent's node; named as the
//              file names are, the bytes read as Windows-1252. An orthonormal frame is a
//              translation and a rotation; any other is its matrix,
//              RenderWare's rows right, up, at and position being glTF's columns
//   geometries one mesh each, on the node of every atomic that draws it: positions,
//              normals (made unit length), TEXCOORD_0/1, prelit colours as COLOR_0, and one
//              primitive per material of the triangles of the bin mesh (strips made lists)
//              or, without one, of the triangle list; triangles that repeat a vertex draw
//              nothing and are left out
//   materials  base colour factor from the material colour, its sRGB bytes made linear;
//              the texture name as the material's name and in its extras; with a texture
//              folder, DIR/NAME.png (of any case) as its base colour texture
//   skins      per skinned geometry: the joints are the frames that the bone hierarchy
//              names, in its order, which the skin's bone indices follow; its inverse bone
//              matrices; JOINTS_0 and WEIGHTS_0, the weights scaled to sum 1. A node with a
//              skinned mesh is a root of the scene without a transform, as glTF wants it:
//              the joints place its vertices
//   z-up       with `zUp`, one root node turns a model stored +Z up upright (+Y up, the
//              front towards +Z)
//
// What glTF cannot hold (what `dffinfo --check` calls an error, matrices that are not
// finite or not translation, rotation and scale, numbers that are not finite) fails with its
// message; what is written otherwise than stored is said in `warnings`.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/data_container.h"
#include "core/element_types.h"

namespace tinygltf {
class Model;
}

class RwClumpSection;
class RwFrameExtensionSection;
class RwGeometrySection;
class RwSectionInStream;

struct GltfOptions {
    // Turn a model stored +Z up upright, under one root node.
    bool zUp = false;
    // The name of that root node, and of the scene.
    std::string name;
    // Where textures are looked for as NAME.png; empty: nowhere.
    std::string textureFolder;
    // Pictures go into the binary buffer (a .glb) rather than being named by a URI relative
    // to `outputFolder`, where the .gltf goes.
    bool embedImages = true;
    std::string outputFolder;
};

class ClumpGltf {
  public:
    explicit ClumpGltf(const GltfOptions& options);
    ClumpGltf(const ClumpGltf&) = delete;
    ClumpGltf& operator=(const ClumpGltf&) = delete;
    ~ClumpGltf();

    // The parts of a clump in the order a reader meets them: every frame, every geometry
    // (with the frame records, against which its skin is checked), then the clump with its
    // atomics (its frame records in place). Each is taken in and may go afterwards, so that
    // a large file is never held whole.
    void addFrame(uint32_t index, const NodeData& record, const RwFrameExtensionSection& extension);
    void addGeometry(uint32_t index, const RwGeometrySection& geometry,
                     const DataContainer<NodeData>& frames);
    void finish(RwClumpSection& clump);

    // A guess of the binary buffer's size, taken before the first geometry, so that the
    // buffer is not moved again and again as it grows.
    void reserveBuffer(uint64_t bytes);

    // After finish().
    const tinygltf::Model& model() const;
    // "warning: ..." lines, in the order found.
    const std::vector<std::string>& warnings() const;

  private:
    class Builder;
    std::unique_ptr<Builder> builder;
};

// The asset of a clump held in memory, whole (as mdl2dff has just built it).
void addClump(RwClumpSection& clump, ClumpGltf& asset);

// Reads the clump at whose header the stream stands into the asset, one geometry and one
// frame at a time. Fails with the readers' messages and those above.
void readClumpGltf(RwSectionInStream& in, ClumpGltf& asset);

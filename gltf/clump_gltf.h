// ClumpGltf: one clump as a glTF 2.0 asset (a tinygltf model), made from the clump as
// RenderWare readers understand it. Its rooms, each a file pair of this folder:
//
//   nodes      gltf_nodes.h: a node per frame, under its parent's, with the translation,
//              rotation and scale nearest to the frame's matrix (node_transform.h), and what
//              the node cannot hold of it (a shear, a flattened axis) left to the meshes and
//              joints, so that every vertex lands where RenderWare puts it
//   meshes     gltf_meshes.h: a mesh per geometry on the node of every atomic that draws it,
//              one primitive per material, baked with its frame's residual where there is one
//   materials  gltf_materials.h: base colours, texture names, the textures' pictures
//   skins      gltf_skins.h: joints of the bone hierarchy, inverse bind matrices that keep
//              RenderWare's bind pose; the node of a skinned mesh is a root of the scene
//   buffer     gltf_buffer.h: the one binary buffer, its views and accessors
//   z-up       with `zUp`, one root node turns a model stored +Z up upright (+Y up, the
//              front towards +Z)
//
// A clump that reads always gives an asset, valid for glTF: only what `dffinfo --check` calls
// an error fails it, with the check's message, but for a frame's flags word, which only
// engines read. What is written otherwise than stored is
// said in `warnings`.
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

class RsInStream;
class RwClumpSection;
class RwFrameExtensionSection;
class RwGeometrySection;
class RwSectionInStream;
class TexturePictures;
struct RwGeometryLayout;

struct GltfOptions {
    // Turn a model stored +Z up upright, under one root node.
    bool zUp = false;
    // The name of that root node, and of the scene.
    std::string name;
    // Where the materials' textures are found, the run's, held for as long as the asset is
    // built: a folder of pictures or a texture dictionary. Null: nowhere.
    const TexturePictures* textures = nullptr;
    // Picture files go into the binary buffer (a .glb) rather than being named by a URI
    // relative to `outputFolder`, where the .gltf goes. Pictures made here (a dictionary's,
    // or of a file glTF cannot name) go into the buffer always: no file is written for them.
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
    // `layout` is the geometry as the file's bytes store it (rw/section_walk.h), against
    // which the check compares what the readers kept; null without a file.
    void addGeometry(uint32_t index, const RwGeometrySection& geometry,
                     const DataContainer<NodeData>& frames,
                     const RwGeometryLayout* layout = nullptr);
    void finish(RwClumpSection& clump);

    // A guess of the binary buffer's size, taken before the first geometry, so that the
    // buffer is not moved again and again as it grows.
    void reserveBuffer(uint64_t bytes);

    // After finish().
    const tinygltf::Model& model() const;
    tinygltf::Model& model();
    // "warning: ..." lines, in the order found.
    const std::vector<std::string>& warnings() const;

  private:
    class Builder;
    std::unique_ptr<Builder> builder;
};

// The asset of a clump held in memory, whole (as mdl2dff has just built it).
void addClump(RwClumpSection& clump, ClumpGltf& asset);

// Reads the clump at whose header the stream stands into the asset, one geometry and one
// frame at a time, the geometries checked against `layouts` where the walk of the file gave
// them. Fails with the readers' messages and the check's errors.
void readClumpGltf(RwSectionInStream& in, ClumpGltf& asset,
                   const std::vector<RwGeometryLayout>* layouts = nullptr);

// The clump of a whole file, as dff2gltf takes it: what `dffinfo --check` calls an error
// fails it, in the same words, one rendering of section ids among them (in hex): a file that
// is no RenderWare stream, the section tree's first error (rw/section_walk.h), the readers'
// failure, then the clump's first error.
void readFileGltf(RsInStream& file, ClumpGltf& asset);

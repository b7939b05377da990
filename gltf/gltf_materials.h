// GltfMaterials: the materials of a clump's geometries as the asset's materials, one per
// material that some triangle draws with.
//
// The material colour is the base colour factor, its sRGB bytes made linear, its alpha the
// factor's (blended where it is not opaque); RenderWare lights its materials as plastics,
// never as metals. The texture's name is the material's name and in its extras. With a
// texture folder, DIR/NAME.png (of any case) becomes the base colour texture, held in the
// binary buffer or named by a URI relative to the output folder, each picture once per
// asset; a texture name the folder has no picture of is said once.
#pragma once

#include <tiny_gltf.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "gltf/texture_folder.h"

class GltfBuffer;
class RwMaterialSection;

class GltfMaterials {
  public:
    // Pictures go into `buffer` when `embedImages`, else are named relative to
    // `outputFolder`.
    GltfMaterials(tinygltf::Model& asset, GltfBuffer& buffer, const std::string& textureFolder,
                  bool embedImages, const std::string& outputFolder,
                  std::vector<std::string>& warnings);

    // A new material of `source`; its texture only for a mesh with texture coordinates.
    int materialFor(const RwMaterialSection& source, bool textured);

  private:
    // The glTF texture of DIR/NAME.png, made once per file; -1 without one.
    int textureFor(const std::string& name);
    int addImage(const std::string& name, const std::string& path);

    tinygltf::Model& model;
    GltfBuffer& buffer;
    TextureFolder textures;
    bool embedImages;
    std::string outputFolder;
    std::vector<std::string>& warnings;
    std::map<std::string, int> texturesByPath;  // -1: not a PNG
    std::set<std::string> missing;              // names said to be missing
};

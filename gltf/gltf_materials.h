// GltfMaterials: the materials of a clump's geometries as the asset's materials, one per
// material that some triangle draws with.
//
// The material colour is the base colour factor, its sRGB bytes made linear, its alpha the
// factor's (blended where it is not opaque); RenderWare lights its materials as plastics,
// never as metals. The texture's name is the material's name and in its extras. With the
// pictures of the run (txd/texture_pictures.h), the texture's picture becomes the base colour
// texture, each once per asset: a PNG or JPEG file of the folder as it is, held in the binary
// buffer or named by a URI relative to the output folder; any other picture, and a
// dictionary's texture, as PNG bytes made of its pixels, in the buffer. A picture with clear
// pixels makes its material cut them out (alpha below a half, glTF's MASK), as engines test
// the alpha of cut-outs, unless the colour blends the material already. A texture that has
// no picture, or whose picture does not read, is said once.
#pragma once

#include <tiny_gltf.h>

#include <map>
#include <string>
#include <vector>

class GltfBuffer;
struct RgbaImage;
class RwMaterialSection;
class TexturePictures;

class GltfMaterials {
  public:
    // Picture files go into `buffer` when `embedImages`, else are named relative to
    // `outputFolder`; `textures` may be null.
    GltfMaterials(tinygltf::Model& asset, GltfBuffer& buffer, const TexturePictures* textures,
                  bool embedImages, const std::string& outputFolder,
                  std::vector<std::string>& warnings);

    // A new material of `source`; its texture only for a mesh with texture coordinates.
    int materialFor(const RwMaterialSection& source, bool textured);

  private:
    // The glTF texture of a texture name, and whether its picture has clear pixels.
    struct Texture {
        int index = -1;
        bool cutOut = false;
    };

    // The texture of the stored name `name`, made once per asset; -1 without one.
    Texture textureFor(const std::string& name);
    Texture ofFile(const std::string& name, const std::string& path);
    Texture ofPixels(const std::string& name, const RgbaImage& pixels);
    // A texture of the image, which names its picture.
    int addTexture(tinygltf::Image image);

    tinygltf::Model& model;
    GltfBuffer& buffer;
    const TexturePictures* textures;
    bool embedImages;
    std::string outputFolder;
    std::vector<std::string>& warnings;
    std::map<std::string, Texture> texturesByName;  // by folded name
};

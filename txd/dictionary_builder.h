// The texture dictionary of a model: the textures its materials name, each made from its
// picture in a folder, with its mipmaps, in the platform's layout.
#pragma once

#include <string>
#include <vector>

#include "core/rgba_image.h"
#include "rw/clump_section.h"
#include "rw/geometry_section.h"
#include "txd/dictionary_version.h"
#include "txd/picture_folder.h"
#include "txd/texture_dictionary_section.h"
#include "txd/texture_encoding.h"

struct DictionarySettings {
    TexturePlatform platform = defaultPlatform(RwVersion());
    TextureEncoding encoding = TextureEncoding::kDxt;
};

// Adds the texture names of the geometry's materials to `names`, those not there yet (by
// their exact bytes), in the order of the materials: each material's texture, then those of
// its effects (bump, environment and dual textures). A material without a texture, or with
// an empty name, names none.
void addTextureNames(const RwGeometrySection& geometry, std::vector<std::string>& names);

// The texture names of every geometry of the clump, each once, in the order of first use.
std::vector<std::string> clumpTextureNames(RwClumpSection& clump);

// The picture and each of its mipmaps, down to 1 x 1 (texture_levels.h).
std::vector<RgbaImage> mipmapChain(RgbaImage picture);

// The texture native of `levels` (a picture and its mipmaps), named `name` (at most 31
// bytes): DXT1 when every pixel of the first level is opaque, else DXT5, or 8888 as asked.
// Its sides are taken as they are: engines need powers of two, which is the caller's to
// make. Each level goes once it is encoded.
RwTextureNativeSection makeTexture(const std::string& name, std::vector<RgbaImage> levels,
                                   const DictionarySettings& settings);
// The same of `picture` and its mipmapChain().
RwTextureNativeSection makeTexture(const std::string& name, RgbaImage picture,
                                   const DictionarySettings& settings);

// The dictionary of the textures `names` names, in their order, each made of its picture in
// `pictures`. One texture costs none of the others: what is left out or changed is one line
// of `warnings` each ("warning: texture "NAME": ..."): a name without a picture, a name of 32
// bytes or more, which the texture's field cannot hold with its terminator, a picture that
// does not decode, and a picture whose sides are not powers of two, which is scaled to the
// nearest ones. The next picture is read while one is encoded: at most two are held, each
// with its levels. Fails only when memory runs out.
RwTextureDictionarySection buildDictionary(const std::vector<std::string>& names,
                                           const PictureFolder& pictures,
                                           const DictionarySettings& settings,
                                           std::vector<std::string>& warnings);

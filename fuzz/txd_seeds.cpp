// Writes the seed files of the txd fuzz target: dictionaries made by our own writer, of
// every format the readers decode, from empty to one of textures made of pictures.
//
//   txd_seeds DIRECTORY
#include <cstdio>
#include <string>

#include "fixtures/texture_natives.h"
#include "fixtures/texture_pictures.h"
#include "stream/file_stream.h"
#include "txd/dictionary_builder.h"

namespace {

void writeSeed(const std::string& directory, const char* name,
               const RwTextureDictionarySection& dictionary) {
    const std::string path = directory + "/" + name + ".txd";
    RsFileOutStream out(path.c_str());
    dictionary.write(out);
    out.close();
}

// Textures made of small pictures: DXT1 and DXT5 on Direct3D 9, 8888 on Direct3D 8.
RwTextureDictionarySection madeTextures() {
    RwTextureDictionarySection dictionary;
    dictionary.textures.push_back(makeTexture("opaque", fixture::photographLike(16, 8, 1), {}));
    dictionary.textures.push_back(makeTexture("alpha", fixture::photographLike(8, 8, 2, true), {}));
    dictionary.textures.push_back(
        makeTexture("exact", fixture::photographLike(4, 4, 3, true),
                    {TexturePlatform::kDirect3D8, TextureEncoding::k8888}));
    return dictionary;
}

// A PAL8 texture and a cube texture of one level a face.
RwTextureDictionarySection otherLayouts() {
    RwTextureDictionarySection dictionary;
    RwTextureNativeSection palettized = fixture::small8888Texture("palette");
    palettized.record.rasterFormat |= raster::kPal8;
    palettized.record.depth = 8;
    palettized.palette.assign(1024, 0x40);
    palettized.levels[0].bytes.resize(4);
    palettized.levels[0].size = 4;
    dictionary.textures.push_back(palettized);
    RwTextureNativeSection cube = fixture::dxt1Texture("cube");
    cube.record.compressionOrFlags |= d3d9flag::kCube;
    cube.record.levelCount = 1;
    cube.levels.resize(1);
    for (int face = 1; face < 6; ++face) {
        cube.levels.push_back(cube.levels[0]);
    }
    dictionary.textures.push_back(cube);
    return dictionary;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: txd_seeds DIRECTORY\n");
        return 2;
    }
    const std::string directory = argv[1];
    try {
        writeSeed(directory, "empty", RwTextureDictionarySection());
        writeSeed(directory, "three", fixture::threeTextures());
        writeSeed(directory, "made", madeTextures());
        writeSeed(directory, "layouts", otherLayouts());
    } catch (const RsString& message) {
        std::fprintf(stderr, "txd_seeds: %s\n", message.text());
        return 1;
    }
    return 0;
}

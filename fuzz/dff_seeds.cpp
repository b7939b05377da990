// Writes the seed files of the dff fuzz target: clumps made by our own writer from the
// section fixtures, from empty to one with every section and plug-in it can write.
//
//   dff_seeds DIRECTORY
#include <cstdio>
#include <string>

#include "fixtures/rw_sections.h"
#include "rw/clump_section.h"
#include "stream/file_stream.h"

namespace {

// The full clump with the material list shapes and effects that it leaves out: a slot that
// shares an earlier material, and a dual texture with a UV transform.
RwClumpSection sharedMaterialsClump() {
    RwClumpSection clump = fullClump();
    RwMaterialListSection& materials = clump.geometryList.at(0).materialList;
    materials.allocate(2, nullptr);
    materials.at(0) = fullMaterial();
    const int slots[3] = {-1, 0, -1};
    materials.instances.allocate(3, slots);
    RwMaterialEffectsSection& dual = materials.at(1).materialEffects.emplace();
    dual.firstEffect.type = RwMaterialEffect::kDualTexture;
    dual.firstEffect.texture.emplace("detail");
    dual.secondEffect.type = RwMaterialEffect::kUvTransform;
    return clump;
}

void writeSeed(const std::string& directory, const char* name, RwClumpSection clump) {
    const std::string path = directory + "/" + name + ".dff";
    RsFileOutStream out(path.c_str());
    clump.write(out);
    out.close();
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: dff_seeds DIRECTORY\n");
        return 2;
    }
    const std::string directory = argv[1];
    try {
        writeSeed(directory, "empty", RwClumpSection());
        writeSeed(directory, "small", smallClump());
        writeSeed(directory, "full", fullClump());
        writeSeed(directory, "shared-materials", sharedMaterialsClump());
    } catch (const RsString& message) {
        std::fprintf(stderr, "dff_seeds: %s\n", message.text());
        return 1;
    }
    return 0;
}

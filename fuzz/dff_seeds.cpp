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

// The full clump with a second geometry, the small clump's, on an atomic of its own. Its
// material list has what the full one leaves out: a slot that shares an earlier material,
// and a dual texture with a UV transform.
RwClumpSection twoGeometriesClump() {
    RwClumpSection clump = fixture::fullClump();
    const RwGeometrySection full = clump.geometryList.at(0);
    clump.geometryList.allocate(2, nullptr);
    clump.geometryList.at(0) = full;
    RwGeometrySection& second = clump.geometryList.at(1);
    second = fixture::smallClump().geometryList.at(0);

    RwMaterialListSection& materials = second.materialList;
    const RwMaterialSection textured = materials.at(0);
    materials.allocate(2, nullptr);
    materials.at(0) = textured;
    const int slots[3] = {-1, 0, -1};
    materials.instances.allocate(3, slots);
    RwMaterialEffectsSection& dual = materials.at(1).materialEffects.emplace();
    dual.firstEffect.type = RwMaterialEffect::kDualTexture;
    dual.firstEffect.texture.emplace("detail");
    dual.secondEffect.type = RwMaterialEffect::kUvTransform;

    const RwAtomicSection atomic = clump.atomics.at(0);
    clump.atomics.allocate(2, nullptr);
    clump.atomics.at(0) = atomic;
    clump.atomics.at(1).geometryIndex() = 1;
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
        writeSeed(directory, "small", fixture::smallClump());
        writeSeed(directory, "full", fixture::fullClump());
        writeSeed(directory, "two-geometries", twoGeometriesClump());
    } catch (const RsString& message) {
        std::fprintf(stderr, "dff_seeds: %s\n", message.text());
        return 1;
    }
    return 0;
}

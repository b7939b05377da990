// Writes the seed files of the dff fuzz target: clumps made by our own writer, from empty to
// one with every section and plug-in it can write.
//
//   dff_seeds DIRECTORY
#include <cstdio>
#include <cstring>
#include <string>

#include "rw/clump_section.h"
#include "stream/file_stream.h"

namespace {

using Hierarchy = DataArray<StaticVector<unsigned int, 3>>;

void addFrames(RwClumpSection& clump, uint32_t count) {
    clump.frameList.frames.allocate(count, nullptr);
    clump.frameList.allocate(count, nullptr);
    for (uint32_t i = 0; i < count; ++i) {
        clump.frameList.frames.at(i).parent = static_cast<int32_t>(i) - 1;
        const std::string name = "frame" + std::to_string(i);
        clump.frameList.at(i).name.emplace(name.c_str());
    }
    if (count != 0) {
        const StaticVector<unsigned int, 3> bones[2] = {{{0, 0, 0}}, {{1, 1, 0}}};
        clump.frameList.at(0).animation.emplace(0, Hierarchy(2, bones));
    }
}

void addGeometry(RwGeometrySection& geometry, uint32_t vertexCount, bool everything) {
    geometry.positions.allocate(vertexCount, nullptr);
    geometry.normals.allocate(vertexCount, nullptr);
    geometry.uvMap1.allocate(vertexCount, nullptr);
    if (everything) {
        geometry.uvMap2.allocate(vertexCount, nullptr);
        geometry.prelitColours.allocate(vertexCount, nullptr);
    }
    for (uint32_t i = 0; i < vertexCount; ++i) {
        geometry.positions.at(i) = Vertex{static_cast<float>(i), 1, 2};
    }
    geometry.triangles.allocate(1, nullptr);
    geometry.triangles.at(0) = MeshFace{1, 0, 0, 2};
    geometry.boundingSphere = {0, 0, 0, 1};

    geometry.materialList.allocate(2, nullptr);
    geometry.materialList.instances.allocate(3, nullptr);
    geometry.materialList.instances.at(0) = -1;
    geometry.materialList.instances.at(1) = 0;
    geometry.materialList.instances.at(2) = -1;
    RwMaterialSection& first = geometry.materialList.at(0);
    first.colour = ColorRGBA{200, 100, 50, 255};
    first.texture.emplace("body");
    if (everything) {
        RwMaterialEffectsSection& effects = first.materialEffects.emplace();
        effects.firstEffect.type = RwMaterialEffect::kBumpMap;
        effects.firstEffect.texture.emplace("bump");
        effects.firstEffect.secondTexture.emplace("bump2");
        effects.secondEffect.type = RwMaterialEffect::kEnvironmentMap;
        effects.secondEffect.texture.emplace("env");
        first.reflection.emplace();
        first.specularData.emplace();
        first.uvAnimation.emplace();
        RwMaterialEffectsSection& dual = geometry.materialList.at(1).materialEffects.emplace();
        dual.firstEffect.type = RwMaterialEffect::kDualTexture;
        dual.firstEffect.texture.emplace("detail");
        dual.secondEffect.type = RwMaterialEffect::kUvTransform;
    }

    geometry.binMesh.allocate(2, nullptr);
    const unsigned int indices[3] = {0, 1, 2};
    geometry.binMesh.at(0).allocate(3, indices);
    geometry.binMesh.at(1).materialIndex = 1;
    if (!everything) {
        return;
    }
    RwSkinSection& skin = geometry.skin.emplace();
    skin.maxWeightsPerVertex = 4;
    skin.boneIndices.allocate(vertexCount, nullptr);
    skin.boneWeights.allocate(vertexCount, nullptr);
    for (uint32_t i = 0; i < vertexCount; ++i) {
        skin.boneIndices.at(i) = VertexBone<unsigned char>{{1, 0, 0, 0}};
        skin.boneWeights.at(i) = VertexBone<float>{{1, 0, 0, 0}};
    }
    skin.inverseBoneMatrices.allocate(2, nullptr);
    skin.complete();
    geometry.extraVertColour.emplace(1u, vertexCount);
    RwBreakableSection& breakable = geometry.breakable.emplace();
    breakable.vertices.allocate(1, nullptr);
    breakable.texCoords.allocate(1, nullptr);
    breakable.colours.allocate(1, nullptr);
    breakable.entryNames.resize(1);
    breakable.entryNames.at(0) = "shard";
    breakable.entryVectors.allocate(1, nullptr);
    geometry.binaryData.emplace("data", 4u);
}

RwClumpSection clumpOf(uint32_t frames, uint32_t geometries, bool everything) {
    RwClumpSection clump;
    addFrames(clump, frames);
    clump.geometryList.allocate(geometries, nullptr);
    for (uint32_t i = 0; i < geometries; ++i) {
        addGeometry(clump.geometryList.at(i), 3 + i, everything);
    }
    clump.atomics.allocate(geometries, nullptr);
    for (uint32_t i = 0; i < geometries; ++i) {
        clump.atomics.at(i).frameIndex() = i < frames ? i : 0;
        clump.atomics.at(i).geometryIndex() = i;
    }
    if (everything) {
        clump.atomics.at(0).rightToRender.emplace(RwRightToRenderData{0x116, 0});
        clump.lights.allocate(1, nullptr);
        clump.binaryData.emplace("clump", 5u);
    }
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
        writeSeed(directory, "plain", clumpOf(2, 1, false));
        writeSeed(directory, "everything", clumpOf(3, 2, true));
    } catch (const RsString& message) {
        std::fprintf(stderr, "dff_seeds: %s\n", message.text());
        return 1;
    }
    return 0;
}

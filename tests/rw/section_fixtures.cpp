/*
 * Builds three nested sections for tests: a material with its plug-ins, a geometry that holds that
 * material, and a clump that holds that geometry. Arrays are given their count first and then
 * filled through at(), and optional parts are created with emplace. The stored values are small
 * and mostly differ from one another, so that a swapped or lost field changes the written bytes.
 * Counts and indices depend on each other across the arrays, so changing one usually means
 * changing its partners.
 */
#include "tests/rw/section_fixtures.h"

RwMaterialSection fullMaterial() {
    RwMaterialSection material;
    material.colour = ColorRGBA{10, 20, 30, 40};
    material.texture.emplace("diffuse");
    RwMaterialEffectsSection& effects = material.materialEffects.emplace();
    // The first effect carries both textures and the second only one, so present and absent second
    // textures are both covered.
    effects.firstEffect.type = RwMaterialEffect::kBumpMap;
    effects.firstEffect.coefficient = 0.5f;
    effects.firstEffect.texture.emplace("bump");
    effects.firstEffect.secondTexture.emplace("bump2");
    effects.secondEffect.type = RwMaterialEffect::kEnvironmentMap;
    effects.secondEffect.texture.emplace("env");
    // Each record gets one marked byte at a different offset: the first, the last of 28, and one
    // in between.
    material.reflection.emplace().record.bytes[0] = 1;
    material.specularData.emplace().record.bytes[27] = 2;
    material.uvAnimation.emplace().record.bytes[5] = 3;
    // expectSameMaterial expects a material read back from its bytes to lack this section, so it
    // matters for copying and not for reading.
    material.rightToRender.emplace(RwRightToRenderData{0x131, 1});
    return material;
}

// The triangle and the bin mesh use indices up to 2, so vertexCount must be at least 3.
RwGeometrySection fullGeometry(uint32_t vertexCount) {
    RwGeometrySection geometry;
    geometry.positions.allocate(vertexCount, nullptr);
    geometry.normals.allocate(vertexCount, nullptr);
    geometry.prelitColours.allocate(vertexCount, nullptr);
    geometry.uvMap1.allocate(vertexCount, nullptr);
    geometry.uvMap2.allocate(vertexCount, nullptr);
    // Values follow from the index: vertex 2 gets position (2, 3, 4), first UV (2, -2) and second
    // UV (-2, 2).
    for (uint32_t i = 0; i < vertexCount; ++i) {
        const float f = static_cast<float>(i);
        geometry.positions.at(i) = Vertex{f, f + 1, f + 2};
        geometry.normals.at(i) = Vertex{0, 0, 1};
        geometry.uvMap1.at(i) = FloatVector<2>{f, -f};
        geometry.uvMap2.at(i) = FloatVector<2>{-f, f};
    }
    geometry.triangles.allocate(1, nullptr);
    geometry.triangles.at(0) = MeshFace{1, 0, 0, 2};
    geometry.boundingSphere = {1, 2, 3, 4};

    geometry.materialList.allocate(1, nullptr);
    geometry.materialList.at(0) = fullMaterial();
    geometry.materialList.instances.allocate(1, nullptr);
    geometry.materialList.instances.at(0) = -1;

    geometry.binMesh.allocate(1, nullptr);
    geometry.binMesh.at(0).allocate(3, nullptr);
    for (uint32_t i = 0; i < 3; ++i) {
        geometry.binMesh.at(0).at(i) = i;
    }

    RwSkinSection& skin = geometry.skin.emplace();
    skin.boneIndices.allocate(vertexCount, nullptr);
    skin.boneWeights.allocate(vertexCount, nullptr);
    for (uint32_t i = 0; i < vertexCount; ++i) {
        skin.boneIndices.at(i) = VertexBone<unsigned char>{{1, 2, 0, 0}};
        // The weights add up to 1 (0.75 + 0.25), and the two unused slots have weight 0.
        skin.boneWeights.at(i) = VertexBone<float>{{0.75f, 0.25f, 0, 0}};
    }
    // Bone index 2 is used above, so there must be at least three matrices.
    skin.inverseBoneMatrices.allocate(3, nullptr);
    for (uint32_t i = 0; i < 3; ++i) {
        for (float& value : skin.inverseBoneMatrices.at(i).values) {
            value = static_cast<float>(i);
        }
    }
    skin.complete();

    RwBreakableSection& breakable = geometry.breakable.emplace();
    breakable.vertices.allocate(1, nullptr);
    breakable.texCoords.allocate(1, nullptr);
    breakable.colours.allocate(1, nullptr);
    breakable.faces.allocate(1, nullptr);
    // There is a single vertex, so all three corners have to name index 0.
    breakable.faces.at(0) = Face<unsigned short>{{0, 0, 0}};
    breakable.faceValues.allocate(1, nullptr);
    breakable.faceValues.at(0) = 0;
    breakable.entryNames.resize(1);
    breakable.entryNames.at(0) = "glass";
    breakable.entryVectors.allocate(1, nullptr);
    breakable.entryVectors.at(0) = StaticVector<float, 3>{{1, 2, 3}};

    geometry.extraVertColour.emplace(5u, vertexCount);
    // A char array without a terminating zero, so the count has to be passed along with it.
    const char opaque[] = {'\x01', '\x02', '\x03'};
    geometry.binaryData.emplace(opaque, 3u);
    return geometry;
}

RwClumpSection fullClump() {
    RwClumpSection clump;
    clump.frameList.frames.allocate(2, nullptr);
    clump.frameList.frames.at(1).parent = 0;
    // The frames and their extensions are separate arrays, and both need the same count: entry i
    // here belongs to frames.at(i).
    clump.frameList.allocate(2, nullptr);
    const StaticVector<unsigned int, 3> bones[2] = {{{0, 0, 0}}, {{1, 1, 0}}};
    clump.frameList.at(0).name.emplace("root");
    // Only the root gets the two hierarchy entries; the child's array is empty, which covers both
    // cases.
    clump.frameList.at(0).animation.emplace(0, DataArray<StaticVector<unsigned int, 3>>(2, bones));
    clump.frameList.at(1).name.emplace("child");
    clump.frameList.at(1).animation.emplace(1, DataArray<StaticVector<unsigned int, 3>>());

    clump.geometryList.allocate(1, nullptr);
    clump.geometryList.at(0) = fullGeometry();

    clump.atomics.allocate(1, nullptr);
    // The atomic and the light both point to frame 1, the child, since an index of 0 could not be
    // told from one that was never set.
    clump.atomics.at(0).frameIndex() = 1;
    clump.atomics.at(0).rightToRender.emplace(RwRightToRenderData{0x116, 0});

    clump.lights.allocate(1, nullptr);
    clump.lights.at(0).frameIndex = 1;

    const char opaque[] = {'\x09', '\x08'};
    clump.binaryData.emplace(opaque, 2u);
    return clump;
}

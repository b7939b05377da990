// What a picture of a clump draws, worked out from the clump before any drawing: which
// geometries, where, which of their triangles in which colours, the frame hierarchy, and the
// sphere the camera frames.
//
// The drawing trusts what it gets from here, so everything a file could get wrong is dealt
// with here, and the picture still shows whatever is sound:
//   - an atomic whose geometry index is past the list is left out; one whose frame index is
//     past the list (a clump without frames) is drawn where its geometry lies, at the origin;
//     one whose frame does not lie anywhere finite is left out
//   - a triangle with a vertex index past the vertex count, or whose position is not finite,
//     is left out; a material slot that names no material gets kNoMaterialColour
//   - vertex normals are used only when there is one for every vertex and all are finite,
//     prelit colours only when there is one for every vertex
// A clump too large to draw in reasonable time is refused (see kMaxSceneElements).
#pragma once

#include <cstdint>
#include <vector>

#include "render/material_colour.h"
#include "render/transform.h"

class RwClumpSection;
class RwGeometrySection;

struct BoundingSphere {
    Vector3 centre;
    double radius = 1.0;
};

// Triangles of one colour: three indices each.
struct SceneBatch {
    RenderColour colour;
    std::vector<uint32_t> indices;
};

// A geometry that some atomic draws.
struct SceneMesh {
    const RwGeometrySection* geometry = nullptr;
    bool vertexNormals = false;
    bool prelit = false;
    std::vector<SceneBatch> batches;
};

// An atomic: a mesh placed in the world.
struct SceneAtomic {
    uint32_t mesh = 0;
    Transform world;
};

struct SceneBone {
    Vector3 parent;
    Vector3 child;
};

class ClumpScene {
  public:
    // With `bones`, the frame hierarchy is part of the scene (and of its bounds): the origin
    // of every frame that lies anywhere finite, and a bone from each frame placed by a parent
    // to that parent.
    ClumpScene(const RwClumpSection& clump, bool bones);

    // Vertices and triangles that the atomics draw, counted once per atomic. Beyond this
    // (a hundred times a large real model) a few kilobytes of atomics that all name one
    // large geometry would keep the program busy for hours.
    static constexpr uint64_t kMaxSceneElements = 64000000;

    std::vector<SceneMesh> meshes;
    std::vector<SceneAtomic> atomics;
    std::vector<Vector3> joints;
    std::vector<SceneBone> bones;
    // The drawn vertices in the world; without any, the joints (the frame origins, whether
    // or not they are drawn); without those either, the unit sphere at the origin.
    BoundingSphere bounds;
};

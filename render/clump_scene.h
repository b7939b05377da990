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
//   - vertex normals are used only when there is one for every vertex and those drawn are
//     all finite, prelit colours only when there is one for every vertex
// A clump too large to draw in reasonable time is refused (see kMaxSceneElements).
#pragma once

#include <cstdint>
#include <vector>

#include "core/element_types.h"
#include "render/material_colour.h"
#include "render/transform.h"

class RenderTextures;
class RwClumpSection;
struct RgbaImage;

struct BoundingSphere {
    Vector3 centre;
    double radius = 1.0;
};

// A geometry that some atomic draws, as the drawing takes it: the vertices that its sound
// triangles name, each once for every material colour it is drawn in, and the triangles
// over them. Vertices that no triangle draws are left out, so the drawing shades no more than
// it shows, and a mesh is drawn in one go for each texture it is drawn with.
struct SceneBatch {
    uint32_t first = 0;    // the first of its indices in SceneMesh::indices
    uint32_t count = 0;    // its indices
    int32_t texture = -1;  // into ClumpScene::textures, -1 for none
};

struct SceneMesh {
    std::vector<Vertex> positions;
    // One per position, or none: each triangle is then lit by its own plane.
    std::vector<Vertex> normals;
    // One per position: the material's colour times the prelit colour; for a textured
    // material the texture's pixels multiply it too.
    std::vector<ColorRGBA> colours;
    // The first set of texture coordinates, one per position, where some batch is textured
    // and the geometry has them; else none.
    std::vector<FloatVector<2>> texCoords;
    // Three per triangle, into the vectors above.
    std::vector<uint32_t> indices;
    // The triangles of each texture, one after another; a mesh without textures has one.
    std::vector<SceneBatch> batches;
    // Per position, the geometry's vertex it was made from.
    std::vector<uint32_t> sources;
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
    // to that parent. With `zUp`, the world is turned from +Z up to +Y up (y becomes -z, z
    // becomes y) before anything is placed in it. With `pictures`, a material whose texture
    // they hold (and whose geometry has texture coordinates) is drawn with it, in its own
    // colour; every other textured material in the colour its texture's name picks.
    ClumpScene(const RwClumpSection& clump, bool bones, bool zUp = false,
               const RenderTextures* pictures = nullptr);

    // Vertices and triangles that the atomics draw, counted once per atomic. Beyond this
    // (a hundred times a large real model) a few kilobytes of atomics that all name one
    // large geometry would keep the program busy for hours.
    static constexpr uint64_t kMaxSceneElements = 64000000;

    std::vector<SceneMesh> meshes;
    std::vector<SceneAtomic> atomics;
    std::vector<Vector3> joints;
    std::vector<SceneBone> bones;
    // The pictures the batches name, each once.
    std::vector<const RgbaImage*> textures;
    // The drawn vertices in the world; without any, the joints (the frame origins, whether
    // or not they are drawn); without those either, the unit sphere at the origin.
    BoundingSphere bounds;
};

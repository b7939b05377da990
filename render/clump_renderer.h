// ClumpRenderer: pictures of clumps, drawn off screen (offscreen_context.h): on Linux by
// Mesa's software OpenGL, so that no display, graphics card or window system is needed and
// every machine draws the same; on Windows by the driver's OpenGL, through the same drawing
// code.
//
// A picture shows every atomic of the clump at its frame's place in the world, in the bind
// pose (skins are not applied), framed by the camera of view_camera.h. Surfaces are lit by
// one light at the camera, from their vertex normals where the geometry has them and from
// each triangle's own plane otherwise, lit from whichever side faces the camera; their colour
// is the material's (material_colour.h) times the prelit colour of the vertex where there is
// one, and times its texture's picture where the options give pictures: filtered between
// its mipmaps, repeated as RenderWare's wrapping repeats it, its clear parts left out. Each
// picture is drawn with 4 samples per pixel where the OpenGL has them.
//
// The renderer keeps its context between pictures, so a sheet of many pictures pays for the
// context and the shaders once. It is used from one thread at a time.
#pragma once

#include <cstdint>
#include <memory>

#include "core/element_types.h"
#include "core/rgba_image.h"
#include "render/view_camera.h"

class RenderTextures;
class RwClumpSection;

struct RenderOptions {
    // Pictures are square: this many pixels on a side.
    uint32_t size = 512;
    RenderView view = RenderView::kIso;
    // Each triangle's edges over the shaded surfaces.
    bool wire = false;
    // The frame hierarchy over everything: a line from each frame to its parent, a dot at
    // each frame.
    bool bones = false;
    // A light grey that neither white nor black parts vanish into. Alpha 0: transparent,
    // any other: opaque.
    ColorRGBA background{0xDD, 0xE1, 0xE6, 0xFF};
    // The clump is stored +Z up: it is turned upright (+Y up) before the camera sees it, as
    // dff2gltf --z-up turns it.
    bool zUp = false;
    // The pictures of the textures, for materials drawn with them (clump_scene.h); null for
    // none.
    const RenderTextures* textures = nullptr;
};

class ClumpRenderer {
  public:
    // Sizes outside these bounds fail with "a picture of %u pixels is not between %u and
    // %u": below, nothing could be seen; above, one picture takes more than half a gigabyte.
    static constexpr uint32_t kMinSize = 16;
    static constexpr uint32_t kMaxSize = 4096;

    // Creates the context: "failed to create an off-screen OpenGL context" when the system
    // gives none, "no OpenGL 2.1 with framebuffer objects: %s" when its OpenGL cannot draw
    // pictures, "failed to build the shaders of the picture: %s" with OpenGL's reason.
    ClumpRenderer();
    ClumpRenderer(const ClumpRenderer&) = delete;
    ClumpRenderer& operator=(const ClumpRenderer&) = delete;
    ~ClumpRenderer();

    // The picture of the clump. Fails with the scene's message for a clump too large to draw
    // (clump_scene.h), or, should OpenGL fail, with "OpenGL failed while drawing (error 0x%X)".
    RgbaImage render(const RwClumpSection& clump, const RenderOptions& options);

  private:
    class Context;
    std::unique_ptr<Context> context;
};

// What the tests of pictures look at: one renderer for the whole run, as a sheet uses it,
// colours compared within a tolerance, which pixels a picture covers, and where the camera of
// a picture puts a point of the world.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "render/clump_renderer.h"
#include "render/clump_scene.h"
#include "render/view_camera.h"

inline constexpr ColorRGBA kRed{200, 60, 40, 255};
inline constexpr ColorRGBA kWhite{255, 255, 255, 255};
// The side of the tests' pictures: enough pixels for shapes, few enough to check each.
inline constexpr uint32_t kSize = 96;

// A triangle facing the front view, with its middle at (0, -0.3, 0).
extern const std::vector<Vertex> kFacingTriangle;

ClumpRenderer& renderer();
RenderOptions optionsFor(RenderView view = RenderView::kFront, uint32_t size = kSize);
RgbaImage picture(const RwClumpSection& clump, RenderView view = RenderView::kFront,
                  uint32_t size = kSize);

bool near(ColorRGBA a, ColorRGBA b, int tolerance = 2);
std::string describe(ColorRGBA c);

// Pixels that are not the background, row by row.
std::vector<bool> coverage(const RgbaImage& image,
                           ColorRGBA background = RenderOptions{}.background);
size_t count(const std::vector<bool>& mask);

// The pixel that a world point falls in, by the camera the picture was drawn with.
struct Projection {
    Projection(const RwClumpSection& clump, RenderView view, uint32_t pictureSize,
               bool bones = false);

    Vector3 operator()(const Vector3& world) const { return camera.pixel(world, size); }
    ColorRGBA at(const RgbaImage& image, const Vector3& world) const;

    ViewCamera camera;
    uint32_t size;
};

// In pixels, from (px, py) to the segment between the x and y of a and b.
double segmentDistance(double px, double py, const Vector3& a, const Vector3& b);
// Whether (px, py) lies in the triangle of the x and y of the corners.
bool insideTriangle(double px, double py, const Vector3 (&c)[3]);

// The twelve triangles of a box around (x, y, z) of sides sx, sy, sz.
std::vector<Vertex> box(float x, float y, float z, float sx, float sy, float sz);

/*
 * Draws small clumps and measures the pictures. A test gets an image from one shared renderer,
 * then either compares single pixels within a tolerance or turns the image into a mask of covered
 * pixels. To know where a shape should appear, Projection rebuilds the camera from the bounds of
 * the same clump, so its view, size and bones must match those of the picture. The plane geometry
 * helpers then work on projected points and ignore z.
 */
#include "tests/render/picture_checks.h"

#include <cmath>
#include <cstdlib>

const std::vector<Vertex> kFacingTriangle = {{-1, -1, 0}, {1, -1, 0}, {0, 1, 0}};

ClumpRenderer& renderer() {
    // Made on the first call and kept until the program ends, so later pictures reuse it.
    static ClumpRenderer shared;
    return shared;
}

RenderOptions optionsFor(RenderView view, uint32_t size) {
    RenderOptions options;
    options.size = size;
    options.view = view;
    return options;
}

RgbaImage picture(const RwClumpSection& clump, RenderView view, uint32_t size) {
    return renderer().render(clump, optionsFor(view, size));
}

bool near(ColorRGBA a, ColorRGBA b, int tolerance) {
    return std::abs(a.red - b.red) <= tolerance && std::abs(a.green - b.green) <= tolerance &&
           std::abs(a.blue - b.blue) <= tolerance && std::abs(a.alpha - b.alpha) <= tolerance;
}

std::string describe(ColorRGBA c) {
    return std::to_string(c.red) + "," + std::to_string(c.green) + "," + std::to_string(c.blue) +
           "," + std::to_string(c.alpha);
}

std::vector<bool> coverage(const RgbaImage& image, ColorRGBA background) {
    std::vector<bool> covered(size_t{image.width} * image.height);
    for (uint32_t y = 0; y < image.height; ++y) {
        for (uint32_t x = 0; x < image.width; ++x) {
            // A pixel within 8 of the background in all four channels counts as empty, so very
            // faint drawing is not seen as cover.
            covered[size_t{y} * image.width + x] = !near(image.at(x, y), background, 8);
        }
    }
    return covered;
}

size_t count(const std::vector<bool>& mask) {
    size_t n = 0;
    for (bool b : mask) {
        n += b;
    }
    return n;
}

Projection::Projection(const RwClumpSection& clump, RenderView view, uint32_t pictureSize,
                       bool bones)
    : camera(ClumpScene(clump, bones).bounds, view), size(pictureSize) {}

ColorRGBA Projection::at(const RgbaImage& image, const Vector3& world) const {
    const Vector3 p = (*this)(world);
    return image.at(static_cast<uint32_t>(p.x), static_cast<uint32_t>(p.y));
}

double segmentDistance(double px, double py, const Vector3& a, const Vector3& b) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    double t = ((px - a.x) * dx + (py - a.y) * dy) / (dx * dx + dy * dy);
    // Keeps the nearest point between a and b. If they coincide, t is 0 / 0, a NaN; fmin then
    // returns 1 and the result is the distance to b.
    t = std::fmax(0.0, std::fmin(1.0, t));
    return std::hypot(px - (a.x + t * dx), py - (a.y + t * dy));
}

bool insideTriangle(double px, double py, const Vector3 (&c)[3]) {
    bool negative = false;
    bool positive = false;
    for (int i = 0; i < 3; ++i) {
        const Vector3& a = c[i];
        const Vector3& b = c[(i + 1) % 3];
        // The sign tells on which side of the edge the point lies. Corners may run either way
        // round, and a point on an edge gives 0 and counts as inside.
        const double side = (b.x - a.x) * (py - a.y) - (b.y - a.y) * (px - a.x);
        negative = negative || side < 0;
        positive = positive || side > 0;
    }
    return !(negative && positive);
}

std::vector<Vertex> box(float x, float y, float z, float sx, float sy, float sz) {
    const auto corner = [&](int i) {
        return Vertex{x + ((i & 1) ? sx : -sx) / 2, y + ((i & 2) ? sy : -sy) / 2,
                      z + ((i & 4) ? sz : -sz) / 2};
    };
    const int faces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1},
                             {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
    std::vector<Vertex> corners;
    for (const auto& f : faces) {
        // Splits the face along its first diagonal: 0 1 3 2 becomes 0 1 3 and 0 3 2.
        for (int i : {f[0], f[1], f[2], f[0], f[2], f[3]}) {
            corners.push_back(corner(i));
        }
    }
    return corners;
}

#include "samples/gallery_models.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "samples/sample_model.h"

namespace {

using fixture::Material;

constexpr float kPi = 3.14159265f;

struct Point {
    float x, y, z;
};

// Expects a value from -1 to 1, which maps to -32767 to 32767; 0.5 gives 16383.5 and rounds away
// from zero to 16384.
int16_t unitToShort(float value) {
    return static_cast<int16_t>(std::lround(value * 32767.0f));
}

// A mesh made of parts, each part's triangles in a split of its own material.
class MeshBuilder {
  public:
    explicit MeshBuilder(std::vector<Material> materials) {
        mesh.format = fixture::format::kUv1;
        mesh.materials = std::move(materials);
        // Split m belongs to material m, which lets triangle() use the material number directly as
        // the split's index.
        for (size_t m = 0; m < mesh.materials.size(); ++m) {
            mesh.splits.push_back({static_cast<uint16_t>(m), {}});
        }
    }

    // Appends a vertex and returns its index. Nothing is shared or looked up, so equal calls give
    // separate vertices. Indices are 16 bits wide, so a mesh must stay within 65536 vertices.
    uint16_t vertex(Point p, Point n, float u, float v) {
        fixture::Vertex vertex;
        vertex.position = {p.x, p.y, p.z};
        // The normal may have any length except zero, which would make the divisions below
        // meaningless.
        const float length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
        vertex.normal = {unitToShort(n.x / length), unitToShort(n.y / length),
                         unitToShort(n.z / length)};
        vertex.colour = {255, 255, 255, 255};  // no prelighting: the materials show as they are
        vertex.uv1 = {u, v};
        mesh.vertices.push_back(vertex);
        return static_cast<uint16_t>(mesh.vertices.size() - 1);
    }

    void triangle(uint16_t material, uint16_t a, uint16_t b, uint16_t c) {
        mesh.splits[material].indices.insert(mesh.splits[material].indices.end(), {a, b, c});
    }

    // An axis-aligned box from `low` to `high`, each face with its own normal.
    void box(uint16_t material, Point low, Point high) {
        // Bit 0 of a corner's number selects high x, bit 1 high y and bit 2 high z: corner 5
        // (binary 101) is high x, low y, high z.
        const Point corners[8] = {{low.x, low.y, low.z},   {high.x, low.y, low.z},
                                  {low.x, high.y, low.z},  {high.x, high.y, low.z},
                                  {low.x, low.y, high.z},  {high.x, low.y, high.z},
                                  {low.x, high.y, high.z}, {high.x, high.y, high.z}};
        struct Face {
            int corners[4];
            Point normal;
        };
        // Each face lists its corners counter-clockwise seen from outside. The first one, 4, 5, 7,
        // 6, goes right along the bottom of the high z side, up, and back left.
        const Face faces[6] = {{{4, 5, 7, 6}, {0, 0, 1}}, {{1, 0, 2, 3}, {0, 0, -1}},
                               {{5, 1, 3, 7}, {1, 0, 0}}, {{0, 4, 6, 2}, {-1, 0, 0}},
                               {{6, 7, 3, 2}, {0, 1, 0}}, {{0, 1, 5, 4}, {0, -1, 0}}};
        for (const Face& face : faces) {
            uint16_t v[4];
            for (int i = 0; i < 4; ++i) {
                // The four corners get (0, 0), (1, 0), (1, 1) and (0, 1), so the texture covers
                // each face once whatever its size. A box adds 24 vertices, because corners with
                // different normals cannot be shared.
                v[i] = vertex(corners[face.corners[i]], face.normal, i == 1 || i == 2 ? 1.0f : 0.0f,
                              i >= 2 ? 1.0f : 0.0f);
            }
            triangle(material, v[0], v[1], v[2]);
            triangle(material, v[0], v[2], v[3]);
        }
    }

    // A surface of revolution about the y axis through (x, z): the profile's points are
    // (radius, height) from the bottom up; band i between points i and i + 1 is drawn in
    // materials[i].
    void lathe(float x, float z, const std::vector<std::pair<float, float>>& profile,
               const std::vector<uint16_t>& materials, int segments = 20) {
        // Vertex indices, row by row: point s of profile point i is at i * (segments + 1) + s. The
        // builder may already hold other parts, so these indices need not start at 0.
        std::vector<uint16_t> rows;
        for (size_t i = 0; i < profile.size(); ++i) {
            // The normal leans out against the slope of the profile around the point.
            const auto& before = profile[i == 0 ? 0 : i - 1];
            // An end point stands in for its own missing neighbour, so its normal follows the one
            // band it touches. Neighbouring profile points must therefore differ, or the normal
            // would have no length.
            const auto& after = profile[i + 1 == profile.size() ? i : i + 1];
            // For a trunk narrowing from 0.14 to 0.1 over a height of 0.8, dr is -0.04 and dy 0.8:
            // the normal points outward and slightly up.
            const float dr = after.first - before.first;
            const float dy = after.second - before.second;
            // One vertex more than there are segments: the last lies where the first does but has
            // u = 1 instead of 0, so the texture does not run backwards across the seam.
            for (int s = 0; s <= segments; ++s) {
                const float angle =
                    2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
                const float c = std::cos(angle);
                const float sn = std::sin(angle);
                const float r = profile[i].first;
                // v is the number of the profile point, not its height, so the texture repeats
                // once per band however tall the band is.
                rows.push_back(vertex(
                    {x + r * c, profile[i].second, z + r * sn}, {dy * c, -dr, dy * sn},
                    static_cast<float>(s) / static_cast<float>(segments), static_cast<float>(i)));
            }
        }
        const int across = segments + 1;
        for (size_t i = 0; i + 1 < profile.size(); ++i) {
            for (int s = 0; s < segments; ++s) {
                const uint16_t a = rows[i * across + s];
                const uint16_t b = rows[i * across + s + 1];
                const uint16_t c = rows[(i + 1) * across + s];
                const uint16_t d = rows[(i + 1) * across + s + 1];
                // The first triangle collapses to no area where the lower radius is 0, the second
                // where the upper one is; the other still closes the tip.
                triangle(materials[i], a, c, b);
                triangle(materials[i], b, c, d);
            }
        }
    }

    // The sphere is taken as given, not computed, so reshaping a model means checking its numbers
    // again. The mesh is moved out, which ends the builder's use.
    fixture::Mesh done(Point centre, float radius) {
        mesh.sphere = {centre.x, centre.y, centre.z, radius};
        return std::move(mesh);
    }

  private:
    fixture::Mesh mesh;
};

fixture::Model modelOf(const std::string& name, fixture::Mesh mesh) {
    mesh.node = 0;
    return fixture::singleMeshModel(std::move(mesh), name);
}

fixture::Model crate() {
    MeshBuilder b({Material{{255, 255, 255, 255}, "crate_side"},
                   Material{{255, 255, 255, 255}, "crate_lid"}, Material{{70, 62, 55, 255}, ""}});
    b.box(0, {-0.5f, 0.0f, -0.5f}, {0.5f, 0.9f, 0.5f});
    // The lid stands 0.02 out from the sides and the bands 0.01, so that their upright faces do
    // not share a plane with the crate's.
    b.box(1, {-0.52f, 0.9f, -0.52f}, {0.52f, 1.0f, 0.52f});
    // Iron bands around the sides.
    b.box(2, {-0.51f, 0.2f, -0.51f}, {0.51f, 0.28f, 0.51f});
    b.box(2, {-0.51f, 0.62f, -0.51f}, {0.51f, 0.7f, 0.51f});
    // The farthest points, the upper lid corners, are about 0.889 from this centre, just inside
    // the radius.
    return modelOf("crate", b.done({0, 0.5f, 0}, 0.9f));
}

fixture::Model barrel() {
    MeshBuilder b(
        {Material{{255, 255, 255, 255}, "barrel_staves"}, Material{{80, 80, 90, 255}, ""}});
    // Eight points make seven bands, with material 1 on the two from 0.12 to 0.22 and 0.78 to
    // 0.88. The last band, at constant height, is the flat top; the bottom stays open.
    b.lathe(0, 0,
            {{0.38f, 0.0f},
             {0.43f, 0.12f},
             {0.46f, 0.22f},
             {0.48f, 0.5f},
             {0.46f, 0.78f},
             {0.43f, 0.88f},
             {0.38f, 1.0f},
             {0.0f, 1.0f}},
            {0, 1, 0, 0, 0, 1, 0});
    return modelOf("barrel", b.done({0, 0.5f, 0}, 0.7f));
}

fixture::Model lamp() {
    MeshBuilder b({Material{{60, 64, 70, 255}, ""}, Material{{255, 222, 140, 255}, ""}});
    b.box(0, {-0.2f, 0.0f, -0.2f}, {0.2f, 0.1f, 0.2f});
    b.lathe(0, 0, {{0.06f, 0.1f}, {0.05f, 2.0f}}, {0}, 10);
    b.box(0, {-0.05f, 1.95f, -0.05f}, {0.45f, 2.0f, 0.05f});
    b.lathe(0.4f, 0, {{0.0f, 1.6f}, {0.12f, 1.62f}, {0.14f, 1.75f}, {0.0f, 1.8f}}, {1, 1, 1}, 14);
    // The shade's open rim at 1.78 lies below the bulb's top at 1.8, and its tip meets the
    // underside of the arm at 1.95.
    b.lathe(0.4f, 0, {{0.2f, 1.78f}, {0.0f, 1.95f}}, {0}, 14);
    return modelOf("lamp", b.done({0.1f, 1.0f, 0}, 1.1f));
}

fixture::Model tree() {
    MeshBuilder b({Material{{255, 255, 255, 255}, "bark"}, Material{{90, 150, 80, 255}, ""},
                   Material{{70, 125, 65, 255}, ""}});
    b.lathe(0, 0, {{0.14f, 0.0f}, {0.1f, 0.8f}}, {0}, 10);
    // Starting at radius 0 closes the cone from below. It also hides the trunk's open top at 0.8,
    // and each later cone starts inside the one beneath it.
    b.lathe(0, 0, {{0.0f, 0.5f}, {0.8f, 0.6f}, {0.0f, 1.5f}}, {1, 1}, 16);
    b.lathe(0, 0, {{0.0f, 1.1f}, {0.6f, 1.2f}, {0.0f, 2.0f}}, {2, 2}, 16);
    b.lathe(0, 0, {{0.0f, 1.6f}, {0.4f, 1.7f}, {0.0f, 2.4f}}, {1, 1}, 16);
    return modelOf("tree", b.done({0, 1.2f, 0}, 1.3f));
}

fixture::Model table() {
    MeshBuilder b({Material{{255, 255, 255, 255}, "table_top"},
                   Material{{255, 255, 255, 255}, "table_legs"}});
    b.box(0, {-0.8f, 0.7f, -0.5f}, {0.8f, 0.78f, 0.5f});
    for (const float x : {-0.7f, 0.62f}) {
        for (const float z : {-0.4f, 0.32f}) {
            b.box(1, {x, 0.0f, z}, {x + 0.08f, 0.7f, z + 0.08f});
        }
    }
    return modelOf("table", b.done({0, 0.4f, 0}, 1.05f));
}

}  // namespace

std::vector<fixture::Model> galleryModels() {
    return {sampleFigure(), crate(), barrel(), lamp(), tree(), table()};
}

#include "samples/sample_model.h"

#include <cmath>
#include <cstdint>
#include <utility>

namespace {

using fixture::Bone;
using fixture::Material;
using fixture::Matrix;
using fixture::node;

// A ring of vertices around the y axis at each height: a rough cylinder standing on the
// ground, with its vertices weighted between the two bones nearest their height.
fixture::Mesh body() {
    constexpr uint32_t around = 12;
    constexpr uint32_t levels = 9;
    fixture::Mesh mesh;
    mesh.format = fixture::format::kSkinned;
    for (uint32_t level = 0; level < levels; ++level) {
        const float height = 0.25f * static_cast<float>(level);
        for (uint32_t step = 0; step < around; ++step) {
            const float angle = 6.2831853f * static_cast<float>(step) / around;
            fixture::Vertex v;
            v.position = {0.3f * std::cos(angle), height, 0.3f * std::sin(angle)};
            v.normal = {static_cast<int16_t>(32767 * std::cos(angle)), 0,
                        static_cast<int16_t>(32767 * std::sin(angle))};
            v.colour = {200, 200, 200, 255};  // blue, green, red, alpha
            v.uv1 = {static_cast<float>(step) / around, height / 2.0f};
            // Bones 1 (pelvis), 2 (spine), 3 (head): the lower two thirds follow the pelvis
            // and spine, the top the spine and head.
            const float blend = static_cast<float>(level % 4) / 4.0f;
            const uint8_t lower = level < 4 ? 1 : 2;
            v.weights = {1.0f - blend, blend, 0.0f, 0.0f};
            v.bones = {lower, static_cast<uint8_t>(lower + 1), 0, 0};
            mesh.vertices.push_back(v);
        }
    }
    // Two splits: the lower half in the cloth material, the upper half in the skin one.
    fixture::Split cloth{0, {}};
    fixture::Split skin{1, {}};
    for (uint32_t level = 0; level + 1 < levels; ++level) {
        fixture::Split& split = level < 4 ? cloth : skin;
        for (uint32_t step = 0; step < around; ++step) {
            const auto a = static_cast<uint16_t>(level * around + step);
            const auto b = static_cast<uint16_t>(level * around + (step + 1) % around);
            const auto c = static_cast<uint16_t>(a + around);
            const auto d = static_cast<uint16_t>(b + around);
            // Counter-clockwise seen from outside, where the normals point.
            split.indices.insert(split.indices.end(), {a, c, b, b, c, d});
        }
    }
    mesh.splits = {cloth, skin};
    mesh.sphere = {0.0f, 1.0f, 0.0f, 1.05f};
    mesh.materials = {Material{{90, 60, 140, 255}, "figure_cloth"},
                      Material{{255, 255, 255, 255}, "figure_skin"}};
    // One inverse bone matrix per bone of the skeleton: each undoes where the frames put its
    // bone (the left leg stands at +0.15, the right one at -0.15).
    mesh.boneMatrices = std::vector<Matrix>{fixture::identityMatrix(),
                                            fixture::translationMatrix(0, -0.9f, 0),
                                            fixture::translationMatrix(0, -1.4f, 0),
                                            fixture::translationMatrix(0, -1.9f, 0),
                                            fixture::translationMatrix(-0.15f, -0.9f, 0),
                                            fixture::translationMatrix(0.15f, -0.9f, 0)};
    mesh.node = 0;
    return mesh;
}

// A flat cone on the head.
fixture::Mesh hat() {
    fixture::Mesh mesh;
    mesh.format = fixture::format::kUv1;
    fixture::Vertex tip;
    tip.position = {0.0f, 0.3f, 0.0f};
    tip.normal = {0, 32767, 0};
    tip.colour = {40, 40, 40, 255};
    tip.uv1 = {0.5f, 0.0f};
    mesh.vertices.push_back(tip);
    constexpr uint16_t around = 8;
    for (uint16_t step = 0; step < around; ++step) {
        const float angle = 6.2831853f * static_cast<float>(step) / around;
        fixture::Vertex rim = tip;
        rim.position = {0.35f * std::cos(angle), 0.0f, 0.35f * std::sin(angle)};
        rim.uv1 = {static_cast<float>(step) / around, 1.0f};
        mesh.vertices.push_back(rim);
    }
    fixture::Split split{0, {}};
    // Counter-clockwise seen from above, where the faces look.
    for (uint16_t step = 0; step < around; ++step) {
        split.indices.insert(
            split.indices.end(),
            {0, static_cast<uint16_t>(1 + (step + 1) % around), static_cast<uint16_t>(1 + step)});
    }
    mesh.splits = {split};
    mesh.sphere = {0.0f, 0.15f, 0.0f, 0.4f};
    mesh.materials = {Material{{255, 255, 255, 255}, "hat"}};
    mesh.node = 3;
    return mesh;
}

}  // namespace

fixture::Model sampleFigure() {
    // Depth-first: figure 0, pelvis 1, spine 2, head 3, leg_l 4, leg_r 5.
    fixture::Node head = node("head");
    head.matrix = fixture::translationMatrix(0, 0.5f, 0);
    fixture::Node spine = node("spine", {head});
    spine.matrix = fixture::translationMatrix(0, 0.5f, 0);
    fixture::Node left = node("leg_l");
    left.matrix = fixture::translationMatrix(0.15f, 0, 0);
    fixture::Node right = node("leg_r");
    right.matrix = fixture::translationMatrix(-0.15f, 0, 0);
    fixture::Node pelvis = node("pelvis", {spine, left, right});
    pelvis.matrix = fixture::translationMatrix(0, 0.9f, 0);
    fixture::Node figure = node("figure", {pelvis});
    figure.skeleton =
        std::vector<Bone>{{0, 0, 0}, {1, 0, 1}, {2, 0, 2}, {3, 0, 3}, {4, 0, 4}, {5, 0, 5}};

    fixture::Model model;
    model.nodes = {std::move(figure)};
    model.meshes = {body(), hat()};
    return model;
}

#include "bench/reference_model.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr uint32_t kMeshesPerTenth = 2;
constexpr uint32_t kGridSide = 224;  // vertices per row and per column of a mesh
constexpr uint32_t kSplitsPerMesh = 16;
constexpr uint32_t kQuadsPerSplit = 64;
constexpr uint32_t kMaterialsPerMesh = 4;
constexpr uint32_t kFramesPerMesh = 15;  // the frame that carries the mesh and a chain below it
constexpr uint32_t kMaxBoneMatrices = 255;

// A gently waving sheet: smooth data such as real meshes have, which compresses about as
// well as they do, rather than a repeating pattern that deflate reduces to nothing.
float heightAt(float x, float y) {
    return 0.1f * std::sin(x * 7.5f) * std::cos(y * 5.5f);
}

fixture::Mesh sheetMesh(uint32_t meshIndex, uint32_t boneMatrixCount) {
    constexpr float step = 0.02f;
    constexpr float last = kGridSide - 1;
    fixture::Mesh mesh;
    mesh.format = fixture::format::skinnedUv2;
    mesh.vertices.reserve(kGridSide * kGridSide);
    const float originX = static_cast<float>(meshIndex) * kGridSide * step;
    // The frame that carries the mesh and the bones of its chain, as skeleton indices, which
    // are also frame indices.
    const uint32_t firstBone = 1 + meshIndex * kFramesPerMesh;
    for (uint32_t row = 0; row < kGridSide; ++row) {
        for (uint32_t column = 0; column < kGridSide; ++column) {
            const float x = originX + column * step;
            const float y = row * step;
            const float z = heightAt(x, y);
            fixture::Vertex v;
            v.position = {x, y, z};
            const float dx = (heightAt(x + 0.001f, y) - z) / 0.001f;
            const float dy = (heightAt(x, y + 0.001f) - z) / 0.001f;
            const float length = std::sqrt(dx * dx + dy * dy + 1.0f);
            v.normal = {static_cast<int16_t>(std::lround(-dx / length * 32767)),
                        static_cast<int16_t>(std::lround(-dy / length * 32767)),
                        static_cast<int16_t>(std::lround(1.0f / length * 32767))};
            v.colour = {static_cast<uint8_t>(column * 255 / kGridSide),
                        static_cast<uint8_t>(row * 255 / kGridSide),
                        static_cast<uint8_t>(128 + meshIndex), 255};
            v.uv1 = {column / last, row / last};
            v.uv2 = {0.5f * column / last + 0.5f * (meshIndex % 2),
                     0.5f * row / last + 0.5f * (meshIndex / 2 % 2)};
            // Down the sheet, each vertex blends two neighbouring bones of the chain.
            const float along = row / last * (kFramesPerMesh - 2);
            const auto segment = static_cast<uint32_t>(along);
            const float blend = along - static_cast<float>(segment);
            v.weights = {1.0f - blend, blend, 0.0f, 0.0f};
            v.bones = {static_cast<uint8_t>((firstBone + segment) % boneMatrixCount),
                       static_cast<uint8_t>((firstBone + segment + 1) % boneMatrixCount), 0, 0};
            mesh.vertices.push_back(v);
        }
    }
    // Each split takes quads spread over the whole sheet.
    constexpr uint32_t cells = (kGridSide - 1) * (kGridSide - 1);
    constexpr uint32_t quadStride = cells / (kSplitsPerMesh * kQuadsPerSplit);
    for (uint32_t s = 0; s < kSplitsPerMesh; ++s) {
        fixture::Split split;
        split.material = static_cast<uint16_t>(s % kMaterialsPerMesh);
        for (uint32_t q = 0; q < kQuadsPerSplit; ++q) {
            const uint32_t cell = (s * kQuadsPerSplit + q) * quadStride;
            const auto corner =
                static_cast<uint16_t>(cell / (kGridSide - 1) * kGridSide + cell % (kGridSide - 1));
            const auto right = static_cast<uint16_t>(corner + 1);
            const auto below = static_cast<uint16_t>(corner + kGridSide);
            const auto across = static_cast<uint16_t>(below + 1);
            split.indices.insert(split.indices.end(), {corner, right, below, right, across, below});
        }
        mesh.splits.push_back(std::move(split));
    }
    mesh.sphere = {originX + last * step / 2, last * step / 2, 0.0f, last * step};
    for (uint32_t m = 0; m < kMaterialsPerMesh; ++m) {
        mesh.materials.push_back(
            fixture::Material{{255, static_cast<uint8_t>(255 - 40 * m), 255, 255},
                              "sheet" + std::to_string(meshIndex) + "_" + std::to_string(m)});
    }
    std::vector<fixture::Matrix> inverseBinds;
    for (uint32_t b = 0; b < boneMatrixCount; ++b) {
        inverseBinds.push_back(fixture::translationMatrix(-0.1f * b, -0.05f * b, 0.0f));
    }
    mesh.boneMatrices = std::move(inverseBinds);
    mesh.node = static_cast<int32_t>(firstBone);
    return mesh;
}

}  // namespace

fixture::Model referenceModel(uint32_t tenths) {
    const uint32_t meshCount = kMeshesPerTenth * tenths;
    const uint32_t frameCount = 1 + meshCount * kFramesPerMesh;
    const uint32_t boneMatrixCount = std::min(frameCount, kMaxBoneMatrices);

    fixture::Node root = fixture::node("reference");
    for (uint32_t i = 0; i < meshCount; ++i) {
        // Built from the tip of the chain up.
        fixture::Node chain = fixture::node("part" + std::to_string(i) + "_bone" +
                                            std::to_string(kFramesPerMesh - 1));
        for (uint32_t k = kFramesPerMesh - 2; k > 0; --k) {
            chain = fixture::node("part" + std::to_string(i) + "_bone" + std::to_string(k),
                                  {std::move(chain)});
            chain.matrix = fixture::translationMatrix(0.0f, 0.3f, 0.0f);
        }
        fixture::Node part = fixture::node("part" + std::to_string(i), {std::move(chain)});
        part.matrix = fixture::translationMatrix(4.5f * i, 0.0f, 0.0f);
        root.children.push_back(std::move(part));
    }
    // Depth-first numbering: the root is 0, mesh i's frame 1 + 15 i, its chain after it.
    std::vector<fixture::Bone> skeleton;
    for (uint32_t f = 0; f < frameCount; ++f) {
        skeleton.push_back(fixture::Bone{static_cast<int16_t>(f), 0, f});
    }
    root.skeleton = std::move(skeleton);

    fixture::Model model;
    model.nodes = {std::move(root)};
    for (uint32_t i = 0; i < meshCount; ++i) {
        model.meshes.push_back(sheetMesh(i, boneMatrixCount));
    }
    return model;
}

// The asset of a clump: each rule of what a frame, a geometry, a material and a skin become,
// on small clumps built here.
#include "gltf/clump_gltf.h"

#include <gtest/gtest.h>
#include <tiny_gltf.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "fixtures/picture_clumps.h"
#include "fixtures/texture_pictures.h"
#include "rw/clump_section.h"
#include "stream/file_stream.h"
#include "tests/support/test_support.h"
#include "txd/dictionary_builder.h"
#include "txd/picture_file.h"
#include "txd/texture_dictionary_section.h"
#include "txd/texture_pictures.h"
#include "txd/texture_pixels.h"

namespace {

using fixture::clumpOf;
using fixture::singleGeometryClump;
using fixture::squareFacingZ;
using fixture::stripGeometry;
using fixture::translatedFrame;
using fixture::triangleGeometry;

// A colour's construction value is opaque white, FF in all four channels.
constexpr ColorRGBA kWhite{};
const float kNaN = std::nanf("");

// The asset of a clump, made as mdl2dff makes it.
struct Asset {
    // The whole conversion happens in the constructor, so an Asset that exists is one that
    // addClump accepted. Clumps that must be refused are therefore tested with a ClumpGltf
    // directly.
    explicit Asset(RwClumpSection& clump, GltfOptions options = {}) : gltf(options) {
        addClump(clump, gltf);
    }
    const tinygltf::Model& model() const { return gltf.model(); }

    // The elements of an accessor, as T.
    template <typename T>
    std::vector<T> values(int accessor) const {
        // Follows glTF's chain from accessor to buffer view to buffer 0. Nothing compares T with
        // the accessor's component type, so the caller must name the right one.
        const tinygltf::Accessor& a = model().accessors.at(static_cast<size_t>(accessor));
        const tinygltf::BufferView& view =
            model().bufferViews.at(static_cast<size_t>(a.bufferView));
        // Counts single components, not elements: a VEC3 accessor over 6 vertices gives 18 floats.
        const size_t count =
            a.count *
            static_cast<size_t>(tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type)));
        std::vector<T> out(count);
        // Both offsets add up, the view's within the buffer and the accessor's within the view.
        // The elements are read as tightly packed, without regard to a byte stride.
        std::memcpy(out.data(), model().buffers[0].data.data() + view.byteOffset + a.byteOffset,
                    count * sizeof(T));
        return out;
    }
    // Every index of a mesh's primitives, as 32-bit numbers.
    std::vector<uint32_t> indices(int mesh = 0) const {
        // Primitives are joined in their order, and 16-bit indices are widened, so a test can
        // compare indices without knowing which width was chosen.
        std::vector<uint32_t> all;
        for (const tinygltf::Primitive& p :
             model().meshes.at(static_cast<size_t>(mesh)).primitives) {
            if (model().accessors[static_cast<size_t>(p.indices)].componentType ==
                TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT) {
                for (uint16_t i : values<uint16_t>(p.indices)) {
                    all.push_back(i);
                }
            } else {
                for (uint32_t i : values<uint32_t>(p.indices)) {
                    all.push_back(i);
                }
            }
        }
        return all;
    }

    // Owns the model, so references taken through model() are good only as long as the Asset
    // lives.
    ClumpGltf gltf;
};

// Six vertices, two separate triangles, in the plane z = 0 and reaching from -0.5 to 0.5. Normals,
// texture coordinates and vertex colours are left out, so each test adds just those it is about.
RwGeometrySection square(ColorRGBA colour = kWhite, const std::string& texture = "") {
    return triangleGeometry(squareFacingZ(0, 0, 0, 1), colour, texture);
}

// ---- Frames --------------------------------------------------------------------------------

struct FrameCase {
    std::string name;
    float matrix[4][3];
    std::vector<double> translation;
    std::vector<double> rotation;  // x, y, z, w
    std::vector<double> scale;
    double near = 1e-7;  // of the rotation and scale
};

class FrameTransforms : public testing::TestWithParam<FrameCase> {};

TEST_P(FrameTransforms, BecomeTheNodesTransform) {
    const FrameCase& c = GetParam();
    NodeData frame;
    std::memcpy(frame.matrix, c.matrix, sizeof frame.matrix);
    RwClumpSection clump = clumpOf({frame}, {}, {});
    const Asset asset(clump);
    const tinygltf::Node& node = asset.model().nodes.at(0);
    EXPECT_EQ(node.translation, c.translation);
    ASSERT_EQ(node.rotation.size(), c.rotation.size());
    for (size_t i = 0; i < c.rotation.size(); ++i) {
        EXPECT_NEAR(node.rotation[i], c.rotation[i], c.near) << i;
    }
    ASSERT_EQ(node.scale.size(), c.scale.size());
    for (size_t i = 0; i < c.scale.size(); ++i) {
        EXPECT_NEAR(node.scale[i], c.scale[i], c.near) << i;
    }
    EXPECT_TRUE(node.matrix.empty()) << "always translation, rotation and scale";
    EXPECT_TRUE(asset.gltf.warnings().empty()) << asset.gltf.warnings().front();
}

// Sine and cosine of 45 degrees. A quaternion holds half the angle, so a quarter turn about z is
// (0, 0, kHalf, kHalf).
const double kHalf = std::sqrt(0.5);

INSTANTIATE_TEST_SUITE_P(
    Rows, FrameTransforms,
    testing::Values(
        // A node that would say nothing at all says where it is: glTF has no empty node.
        FrameCase{"Identity", {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}}, {0, 0, 0}, {}, {}},
        FrameCase{
            "Translated", {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 2.5f, -3}}, {1, 2.5, -3}, {}, {}},
        // Right is +y, up is -x: a quarter turn about z.
        FrameCase{"QuarterTurnAboutZ",
                  {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, 0}},
                  {},
                  {0, 0, kHalf, kHalf},
                  {}},
        FrameCase{"Scaled", {{2, 0, 0}, {0, 1, 0}, {0, 0, 3}, {5, 6, 7}}, {5, 6, 7}, {}, {2, 1, 3}},
        // A mirror is a rotation with the scale of x negated.
        FrameCase{"Mirrored", {{-1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}}, {}, {}, {-1, 1, 1}},
        FrameCase{"MirroredAndTurned",
                  {{0, -1, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, 0}},
                  {},
                  {0, 0, kHalf, kHalf},
                  {-1, 1, 1}},
        // The drift of float arithmetic: the nearest rotation, and no word about it.
        FrameCase{"Drifting",
                  {{0, 1.00002f, 0.00003f}, {-1, 0, 0}, {0, -0.00001f, 0.99998f}, {0, 0, 0}},
                  {},
                  {0, 0, kHalf, kHalf},
                  {1.00002, 1, 0.99998},
                  1e-4}),
    CaseName());

struct RefusedCase {
    std::string name;
    // Changes one value in a clump that is otherwise accepted, so the message can come from that
    // value alone.
    std::function<void(RwClumpSection&)> damage;
    std::string message;
};

class RefusedClumps : public testing::TestWithParam<RefusedCase> {};

// The clump has two frames, the second a child of the first, and one atomic that puts geometry 0
// on frame 1. The damage has to be done before addClump, which makes the checks.
TEST_P(RefusedClumps, FailWithTheirMessage) {
    RwClumpSection clump = clumpOf({NodeData{}, translatedFrame(1, 0, 0, 0)}, {square()}, {{1, 0}});
    GetParam().damage(clump);
    ClumpGltf asset(GltfOptions{});
    EXPECT_THROWS_MESSAGE(addClump(clump, asset), GetParam().message);
}

// Returns a reference, so a row's change reaches the clump and not a copy.
RwGeometrySection& geometryOf(RwClumpSection& clump) {
    return clump.geometryList.at(0);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, RefusedClumps,
    testing::Values(RefusedCase{"AtomicFramePastTheList",
                                [](RwClumpSection& c) { c.atomics.at(0).frameIndex() = 2; },
                                "atomic 0 names frame 2, but the clump has 2 frames"},
                    RefusedCase{"ParentThatComesLater",
                                [](RwClumpSection& c) { c.frameList.frames.at(0).parent = 1; },
                                "frame 0 has parent 1: a parent is -1 or an earlier frame"},
                    // What dffinfo --check calls an error, in its words.
                    RefusedCase{
                        "IndexPastTheVertices",
                        [](RwClumpSection& c) { geometryOf(c).binMesh.at(0).at(1) = 9; },
                        "geometry 0: 1 bin mesh index is at or past the 6 vertices (the first: "
                        "split 0, vertex 9)"}),
    CaseName());

// The last argument of translatedFrame is the parent, so frame 1 and frame 3 hang below frame 0
// and frame 2 below frame 1. Nodes keep the numbers of their frames, which lets the children be
// checked by frame number.
TEST(Nodes, FollowTheFramesWithTheirNames) {
    RwClumpSection clump = clumpOf({NodeData{}, translatedFrame(0, 1, 0, 0),
                                    translatedFrame(0, 2, 0, 1), translatedFrame(3, 0, 0, 0)},
                                   {square()}, {{2, 0}});
    // The third name is well-formed UTF-8, yet it is read as Windows-1252 like the others: C3
    // becomes C3 83 and A4 becomes C2 A4. Frame 3 is given no name, and its node's name stays
    // empty.
    const char* names[] = {"root", "B\xE4renfell", "\xC3\xA4rm", nullptr};
    for (uint32_t f = 0; f < 3; ++f) {
        clump.frameList.at(f).name.emplace(names[f]);
    }
    const Asset asset(clump);
    const std::vector<tinygltf::Node>& nodes = asset.model().nodes;
    ASSERT_EQ(nodes.size(), 4u);
    EXPECT_EQ(nodes[0].name, "root");
    EXPECT_EQ(nodes[1].name, "B\xC3\xA4renfell") << "Windows-1252, as the file names";
    EXPECT_EQ(nodes[2].name, "\xC3\x83\xC2\xA4rm") << "every byte a character of its own";
    EXPECT_EQ(nodes[3].name, "");
    EXPECT_EQ(nodes[0].children, (std::vector<int>{1, 3}));
    EXPECT_EQ(nodes[1].children, (std::vector<int>{2}));
    EXPECT_EQ(nodes[2].mesh, 0) << "the atomic's frame holds its mesh";
    EXPECT_EQ(asset.model().scenes.at(0).nodes, (std::vector<int>{0}));
}

// tinygltf writes a node without any property as null, which no reader takes.
TEST(Nodes, AFrameThatSaysNothingIsStillANodeObject) {
    RwClumpSection clump =
        clumpOf({NodeData{}, NodeData{}, translatedFrame(0, 0, 0, 0)}, {square()}, {{1, 0}});
    clump.frameList.frames.at(1).parent = 0;
    const Asset asset(clump);
    std::ostringstream json;
    tinygltf::TinyGLTF writer;
    ASSERT_TRUE(writer.WriteGltfSceneToStream(&asset.model(), json, false, false));
    const nlohmann::json document = nlohmann::json::parse(json.str());
    ASSERT_EQ(document["nodes"].size(), 3u);
    for (const nlohmann::json& node : document["nodes"]) {
        EXPECT_TRUE(node.is_object()) << node.dump();
    }
    EXPECT_EQ(document["nodes"][2], nlohmann::json::parse(R"({"translation":[0.0,0.0,0.0]})"));
}

TEST(Nodes, ZUpPutsTheRootsUnderOneTurnedNode) {
    // Two root frames and two atomics that both put geometry 0 on frame 0. Nodes 0 and 1 are the
    // frames, node 2 carries the second atomic, and node 3 is the turned one above both roots.
    RwClumpSection clump = clumpOf({NodeData{}, NodeData{}}, {square()}, {{0, 0}, {0, 0}});
    GltfOptions options;
    options.zUp = true;
    options.name = "model";
    const Asset asset(clump, options);
    const std::vector<tinygltf::Node>& nodes = asset.model().nodes;
    // The second atomic on frame 0 hangs below it: a node holds one mesh.
    ASSERT_EQ(nodes.size(), 4u);
    EXPECT_EQ(nodes[0].children, std::vector<int>{2});
    // Both atomics use the same geometry, so they share mesh 0 and it is not written twice.
    EXPECT_EQ(nodes[2].mesh, 0);
    EXPECT_EQ(nodes[3].name, "model");
    EXPECT_EQ(nodes[3].children, (std::vector<int>{0, 1}));
    ASSERT_EQ(nodes[3].rotation.size(), 4u);
    // This is a turn of -90 degrees about x, which takes +z to +y, the direction glTF calls up.
    // The scene then names this node alone, since the former roots are its children.
    EXPECT_NEAR(nodes[3].rotation[0], -kHalf, 1e-12);
    EXPECT_NEAR(nodes[3].rotation[3], kHalf, 1e-12);
    EXPECT_EQ(asset.model().scenes.at(0).nodes, std::vector<int>{3});
}

// ---- Triangles -----------------------------------------------------------------------------

TEST(Triangles, StripsBecomeListsFacingAsTheyDo) {
    // In a strip every second triangle runs the other way round, so turning it into a list means
    // swapping two corners of those. Triangles that repeat a vertex to join two rows draw nothing
    // and must not appear in the list.
    RwClumpSection clump = singleGeometryClump(stripGeometry(3, 2));
    const Asset asset(clump);
    const std::vector<uint32_t> indices = asset.indices();
    ASSERT_EQ(indices.size(), 3u * 12) << "2 x 3 x 2 triangles, the row joints dropped";
    const tinygltf::Primitive& primitive = asset.model().meshes[0].primitives.at(0);
    const std::vector<float> p = asset.values<float>(primitive.attributes.at("POSITION"));
    for (size_t t = 0; t < indices.size(); t += 3) {
        // Three floats belong to each vertex, so vertex i starts at 3 * i.
        const float* a = &p[3 * indices[t]];
        const float* b = &p[3 * indices[t + 1]];
        const float* c = &p[3 * indices[t + 2]];
        // The z part of the cross product of two edges. It is positive when the corners run
        // counter-clockwise seen from +z, which is the front of a triangle in glTF.
        const float z = (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]);
        EXPECT_GT(z, 0.0f) << "triangle " << t / 3 << " faces +z";
    }
}

TEST(Triangles, MakeOnePrimitivePerMaterialOfTheBinMesh) {
    RwGeometrySection geometry = square();
    // Two materials are spread over three slots. An instance of -1 takes the next material of the
    // list, and any other number shares the material of that slot. Slots 0 and 1 so get materials
    // 0 and 1, and slot 2 gets material 0 again.
    geometry.materialList.allocate(2, nullptr);
    geometry.materialList.instances.allocate(3, nullptr);
    geometry.materialList.instances.at(0) = -1;
    geometry.materialList.instances.at(1) = -1;
    geometry.materialList.instances.at(2) = 0;  // shares material 0
    // Split 0 (slot 2): (0 1 2) and one that repeats a vertex and draws nothing; split 1
    // (slot 1): (3 4 5); split 2 (slot 0, material 0 as well): (2 1 0).
    const unsigned int split0[] = {0, 1, 2, 3, 3, 4};
    const unsigned int split1[] = {3, 4, 5};
    const unsigned int split2[] = {2, 1, 0};
    geometry.binMesh.allocate(3, nullptr);
    geometry.binMesh.at(0).allocate(6, split0);
    geometry.binMesh.at(0).materialIndex = 2;
    geometry.binMesh.at(1).allocate(3, split1);
    geometry.binMesh.at(1).materialIndex = 1;
    geometry.binMesh.at(2).allocate(3, split2);
    geometry.binMesh.at(2).materialIndex = 0;
    // The same four triangles as in the splits. A MeshFace is given as second vertex, first
    // vertex, material slot, third vertex: {1, 0, 2, 2} is the triangle (0 1 2) in slot 2.
    geometry.triangles.allocate(4, nullptr);
    geometry.triangles.at(0) = MeshFace{1, 0, 2, 2};
    geometry.triangles.at(1) = MeshFace{3, 3, 2, 4};
    geometry.triangles.at(2) = MeshFace{4, 3, 1, 5};
    geometry.triangles.at(3) = MeshFace{1, 2, 0, 0};
    RwClumpSection clump = singleGeometryClump(geometry);
    const Asset asset(clump);
    const std::vector<tinygltf::Primitive>& primitives = asset.model().meshes.at(0).primitives;
    // Three splits but two materials, so two primitives: splits 0 and 2 use different slots that
    // lead to the same material.
    ASSERT_EQ(primitives.size(), 2u);
    // The merged primitive takes the triangles in the order of the splits, (0 1 2) and then (2 1
    // 0), while (3 3 4) is dropped.
    EXPECT_EQ(asset.values<uint16_t>(primitives[0].indices),
              (std::vector<uint16_t>{0, 1, 2, 2, 1, 0}));
    EXPECT_EQ(asset.values<uint16_t>(primitives[1].indices), (std::vector<uint16_t>{3, 4, 5}));
    EXPECT_EQ(asset.model().materials.size(), 2u);
    EXPECT_NE(primitives[0].material, primitives[1].material);
}

// The integer division cuts 70000 down to 69999, a multiple of three, for 23333 whole triangles.
TEST(Triangles, OfMoreThan65535VerticesAre32Bit) {
    std::vector<Vertex> corners(70000 / 3 * 3);
    for (size_t v = 0; v < corners.size(); ++v) {
        // The three corners of a triangle lie on one line, so it has no area. The last index must
        // still be there, so triangles are not dropped for being flat, as they are for repeating a
        // vertex.
        corners[v] = {static_cast<float>(v % 3), static_cast<float>(v / 3), 0};
    }
    RwClumpSection clump = singleGeometryClump(triangleGeometry(corners, kWhite));
    const Asset asset(clump);
    const tinygltf::Accessor& indices =
        asset.model().accessors.at(asset.model().meshes[0].primitives[0].indices);
    EXPECT_EQ(indices.componentType, TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT);
    // The last index is 69998, which 16 bits could not hold.
    EXPECT_EQ(asset.indices().back(), corners.size() - 1);
}

TEST(Vertices, NormalsAreMadeUnitLengthAndBoundsAreThePositions) {
    RwGeometrySection geometry = square();
    geometry.normals.allocate(6, nullptr);
    for (uint32_t v = 0; v < 6; ++v) {
        geometry.normals.at(v) = {0, 0, 2};
    }
    geometry.prelitColours.allocate(6, nullptr);
    geometry.prelitColours.at(0) = {10, 20, 30, 40};
    RwClumpSection clump = singleGeometryClump(geometry);
    Asset asset(clump);
    const tinygltf::Primitive& primitive = asset.model().meshes[0].primitives[0];
    const std::vector<float> normals = asset.values<float>(primitive.attributes.at("NORMAL"));
    EXPECT_EQ(normals[2], 1.0f);
    const tinygltf::Accessor& positions =
        asset.model().accessors.at(primitive.attributes.at("POSITION"));
    EXPECT_EQ(positions.minValues, (std::vector<double>{-0.5, -0.5, 0}));
    EXPECT_EQ(positions.maxValues, (std::vector<double>{0.5, 0.5, 0}));
    const std::vector<uint8_t> colours = asset.values<uint8_t>(primitive.attributes.at("COLOR_0"));
    EXPECT_EQ(std::vector<uint8_t>(colours.begin(), colours.begin() + 4),
              (std::vector<uint8_t>{10, 20, 30, 40}));
    EXPECT_TRUE(asset.gltf.warnings().empty());

    // A normal of no direction, or not finite, is that of its faces; the others stay.
    geometry.normals.at(3) = {0, 0, 0};
    geometry.normals.at(4) = {kNaN, 0, 1};
    geometry.normals.at(1) = {0, 3, 4};
    RwClumpSection flat = singleGeometryClump(geometry);
    const Asset fixed(flat);
    const std::vector<float> made =
        fixed.values<float>(fixed.model().meshes[0].primitives[0].attributes.at("NORMAL"));
    EXPECT_EQ(std::vector<float>(made.begin() + 3, made.begin() + 6),
              (std::vector<float>{0, 0.6f, 0.8f}));
    for (uint32_t v : {3u, 4u}) {
        EXPECT_EQ(std::vector<float>(made.begin() + 3 * v, made.begin() + 3 * v + 3),
                  (std::vector<float>{0, 0, 1}))
            << "the square faces +z, vertex " << v;
    }
    EXPECT_EQ(fixed.gltf.warnings(),
              std::vector<std::string>{"warning: geometry 0: 2 normals have no direction or are "
                                       "not finite (the first: vertex 3); each given the normal "
                                       "of its faces"});
}

// ---- Materials -----------------------------------------------------------------------------

struct ColourCase {
    std::string name;
    ColorRGBA colour;
    // Red, green and blue in linear light, then alpha.
    std::vector<double> factor;
    std::string alphaMode;
};

class MaterialColours : public testing::TestWithParam<ColourCase> {};

TEST_P(MaterialColours, BecomeLinearFactors) {
    RwClumpSection clump = singleGeometryClump(square(GetParam().colour));
    const Asset asset(clump);
    const tinygltf::Material& material = asset.model().materials.at(0);
    const std::vector<double>& factor = material.pbrMetallicRoughness.baseColorFactor;
    ASSERT_EQ(factor.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(factor[i], GetParam().factor[i], 1e-6) << i;
    }
    EXPECT_EQ(material.alphaMode, GetParam().alphaMode);
    // It has to be written as 0, because glTF takes a missing metallic factor as 1.
    EXPECT_EQ(material.pbrMetallicRoughness.metallicFactor, 0.0);
}

// The middle value comes from the curved part of sRGB: ((128 / 255 + 0.055) / 1.055) ^ 2.4 =
// 0.21586. An alpha of 255 gives OPAQUE and one of 128 gives BLEND.
INSTANTIATE_TEST_SUITE_P(
    Rows, MaterialColours,
    testing::Values(
        ColourCase{"White", {255, 255, 255, 255}, {1, 1, 1, 1}, "OPAQUE"},
        // sRGB's linear toe, then its curve: 10 / 255 / 12.92, and 128 of 255.
        ColourCase{"DarkAndMiddle", {0, 10, 128, 255}, {0, 0.0030353, 0.2158605, 1}, "OPAQUE"},
        // Alpha is linear already.
        ColourCase{"Translucent", {255, 255, 255, 128}, {1, 1, 1, 128 / 255.0}, "BLEND"}),
    CaseName());

// A textured square of each name, in its order, with texture coordinates unless the name
// is "" (then the last textured square again, without them); the colours as given or white.
RwClumpSection texturedSquares(const std::vector<std::string>& names,
                               const std::vector<ColorRGBA>& colours = {}) {
    std::vector<RwGeometrySection> geometries;
    std::vector<std::pair<uint32_t, uint32_t>> atomics;
    for (size_t i = 0; i < names.size(); ++i) {
        const bool textured = !names[i].empty();
        RwGeometrySection geometry =
            square(i < colours.size() ? colours[i] : kWhite, textured ? names[i] : names[i - 1]);
        if (textured) {
            geometry.uvMap1.allocate(6, nullptr);
        }
        geometries.push_back(std::move(geometry));
        atomics.emplace_back(0, static_cast<uint32_t>(i));
    }
    return clumpOf({NodeData{}}, geometries, atomics);
}

// The bytes of an image that the asset holds in its buffer.
Bytes imageBytes(const tinygltf::Model& model, int image) {
    const tinygltf::BufferView& view = model.bufferViews.at(
        static_cast<size_t>(model.images.at(static_cast<size_t>(image)).bufferView));
    const auto begin =
        model.buffers.at(0).data.begin() + static_cast<std::ptrdiff_t>(view.byteOffset);
    return Bytes(begin, begin + static_cast<std::ptrdiff_t>(view.byteLength));
}

int textureOf(const tinygltf::Model& model, size_t material) {
    return model.materials.at(material).pbrMetallicRoughness.baseColorTexture.index;
}

// 4 x 4 pixels, the left half clear when `clear`.
RgbaImage halves(bool clear) {
    RgbaImage picture(4, 4, {200, 120, 40, 255});
    for (uint32_t y = 0; y < 4; ++y) {
        for (uint32_t x = 0; x < 2; ++x) {
            picture.row(y)[4 * x] = 30;
            picture.row(y)[4 * x + 3] = clear ? 0 : 255;
        }
    }
    return picture;
}

TEST(Materials, TakeThePicturesOfTheFolderInAnyCaseAndFormat) {
    TempDir dir;
    ASSERT_TRUE(
        fixture::writePicture(dir.file("BODY.png"), halves(false), fixture::PictureFormat::kPng));
    ASSERT_TRUE(
        fixture::writePicture(dir.file("hat.TGA"), halves(true), fixture::PictureFormat::kTga));
    writeFile(dir.file("Broken.png"), textBytes("not a picture"));
    const TexturePictures pictures = TexturePictures::ofFolder(dir.path());
    // The last two: a hat that blends by its colour, and a body without texture coordinates.
    RwClumpSection clump =
        texturedSquares({"body", "Hat", "broken", "Cape", "cape", "hat", ""},
                        {kWhite, kWhite, kWhite, kWhite, kWhite, {255, 255, 255, 128}});
    GltfOptions options;
    options.textures = &pictures;
    const Asset asset(clump, options);
    const tinygltf::Model& model = asset.model();
    ASSERT_EQ(model.materials.size(), 7u);
    EXPECT_EQ(model.materials[0].name, "body");
    EXPECT_EQ(model.materials[0].extras.Get("texture").Get<std::string>(), "body");
    ASSERT_EQ(model.images.size(), 2u);
    // A PNG file is held as it is.
    EXPECT_EQ(textureOf(model, 0), 0);
    EXPECT_EQ(model.images[0].mimeType, "image/png");
    EXPECT_EQ(imageBytes(model, 0), readFile(dir.file("BODY.png")));
    EXPECT_EQ(model.materials[0].alphaMode, "OPAQUE");
    // A TGA file, which glTF cannot hold, as PNG bytes of its pixels; its clear half is cut
    // out, and blended where the colour blends; one image for every case of its name.
    EXPECT_EQ(textureOf(model, 1), 1);
    EXPECT_EQ(model.images[1].mimeType, "image/png");
    EXPECT_EQ(decodePicture(imageBytes(model, 1), "hat").pixels, halves(true).pixels);
    EXPECT_EQ(model.materials[1].alphaMode, "MASK");
    EXPECT_EQ(textureOf(model, 5), 1);
    EXPECT_EQ(model.materials[5].alphaMode, "BLEND");
    // No picture, and a picture that does not decode: said once each, named.
    EXPECT_EQ(textureOf(model, 2), -1);
    EXPECT_EQ(textureOf(model, 3), -1);
    EXPECT_EQ(textureOf(model, 4), -1);
    // Without texture coordinates no picture can be placed.
    EXPECT_EQ(textureOf(model, 6), -1);
    EXPECT_EQ(asset.gltf.warnings(),
              (std::vector<std::string>{
                  "warning: texture \"broken\": the picture " + dir.file("Broken.png") +
                      " does not decode (unknown image type)",
                  "warning: texture \"Cape\": no picture Cape.png, .tga, .bmp, .jpg or .jpeg in " +
                      dir.path()}));

    // Beside a .gltf, a picture file glTF holds is named relative to it; one it cannot hold
    // is in the buffer still, so that no other file is written.
    options.embedImages = false;
    options.outputFolder = dir.path() + "/out folder";
    makeFolder(options.outputFolder);
    const Asset named(clump, options);
    ASSERT_EQ(named.model().images.size(), 2u);
    EXPECT_EQ(named.model().images[0].uri, "../BODY.png");
    EXPECT_EQ(named.model().images[0].bufferView, -1);
    EXPECT_EQ(named.model().images[1].uri, "");
    EXPECT_EQ(decodePicture(imageBytes(named.model(), 1), "hat").pixels, halves(true).pixels);
}

TEST(Materials, TakeTheTexturesOfADictionaryAsPngPictures) {
    TempDir dir;
    RwTextureDictionarySection dictionary;
    dictionary.textures.push_back(
        makeTexture("Wall", halves(true), {TexturePlatform::kDirect3D9, TextureEncoding::k8888}));
    // Engines find the first of a name, in any case.
    dictionary.textures.push_back(
        makeTexture("WALL", halves(false), {TexturePlatform::kDirect3D9, TextureEncoding::k8888}));
    dictionary.textures.push_back(
        makeTexture("roof", halves(false), {TexturePlatform::kDirect3D8, TextureEncoding::kDxt}));
    const std::string path = dir.file("walls.txd");
    {
        RsFileOutStream file(path.c_str());
        dictionary.write(file);
        file.close();
    }
    const TexturePictures pictures = TexturePictures::ofDictionary(path);
    RwClumpSection clump = texturedSquares({"wall", "Roof", "door", "DOOR"});
    GltfOptions options;
    options.textures = &pictures;
    // Made here, the pictures go into the buffer beside a .gltf too.
    options.embedImages = false;
    const Asset asset(clump, options);
    const tinygltf::Model& model = asset.model();
    ASSERT_EQ(model.images.size(), 2u);
    EXPECT_EQ(textureOf(model, 0), 0);
    EXPECT_EQ(model.images[0].mimeType, "image/png");
    EXPECT_EQ(model.images[0].name, "wall");
    EXPECT_EQ(decodePicture(imageBytes(model, 0), "wall").pixels, halves(true).pixels);
    EXPECT_EQ(model.materials[0].alphaMode, "MASK");
    // DXT, decoded as its reader decodes it.
    EXPECT_EQ(textureOf(model, 1), 1);
    EXPECT_EQ(decodePicture(imageBytes(model, 1), "roof").pixels,
              decodeTextureLevel(dictionary.textures[2], 0).pixels);
    EXPECT_EQ(model.materials[1].alphaMode, "OPAQUE");
    EXPECT_EQ(textureOf(model, 2), -1);
    EXPECT_EQ(textureOf(model, 3), -1);
    EXPECT_EQ(asset.gltf.warnings(),
              std::vector<std::string>{"warning: texture \"door\": not in " + path});
}

// ---- Skins ---------------------------------------------------------------------------------

// Frames 0 (root, bone 10), 1 (bone 20) and 2 (bone 30); the hierarchy on frame 0 lists the
// bones 30, 10, 20, which the skin's bone indices 0, 1, 2 follow.
RwClumpSection skinnedClump(const std::vector<VertexBone<unsigned char>>& bones,
                            const std::vector<VertexBone<float>>& weights) {
    // The bones and weights given apply to the first vertices only. The others are bound fully to
    // bone 1, so they neither cause warnings nor change the counts in them.
    RwGeometrySection geometry = square();
    auto& skin = geometry.skin.emplace();
    skin.boneIndices.allocate(6, nullptr);
    skin.boneWeights.allocate(6, nullptr);
    for (uint32_t v = 0; v < 6; ++v) {
        skin.boneIndices.at(v) = v < bones.size() ? bones[v] : VertexBone<unsigned char>{{1}};
        skin.boneWeights.at(v) = v < weights.size() ? weights[v] : VertexBone<float>{{1.0f}};
    }
    skin.inverseBoneMatrices.allocate(3, nullptr);
    for (uint32_t b = 0; b < 3; ++b) {
        // The matrix is stored as four rows of three numbers, each followed by a word that carries
        // no meaning. Those words are set to 9 here so that copying them into the asset would
        // show. The last row is the translation, (0, -b, 0) for bone b.
        float m[16] = {1, 0, 0, 9, 0, 1, 0, 9, 0, 0, 1, 9, 0, -static_cast<float>(b), 0, 9};
        std::memcpy(skin.inverseBoneMatrices.at(b).values, m, sizeof m);
    }
    skin.complete();
    RwClumpSection clump =
        clumpOf({NodeData{}, translatedFrame(0, 1, 0, 0), translatedFrame(0, 2, 0, 1)}, {geometry},
                {{1, 0}});
    // Each entry starts with the bone's id, followed by its index. The ids are out of the frames'
    // order on purpose, so a joint list that merely followed the frames would fail.
    const StaticVector<unsigned int, 3> entries[] = {{{30, 0, 0}}, {{10, 1, 0}}, {{20, 2, 0}}};
    for (uint32_t f = 0; f < 3; ++f) {
        // Every frame gets a bone id, 10, 20 and 30, but only frame 0 has the hierarchy; the
        // others carry an empty one.
        DataArray<StaticVector<unsigned int, 3>> hierarchy;
        if (f == 0) {
            hierarchy.allocate(3, entries);
        }
        clump.frameList.at(f).animation.emplace(static_cast<int32_t>(10 * (f + 1)), hierarchy);
    }
    return clump;
}

// A joint is found in two steps: the skin's bone index picks a hierarchy entry, and the entry's id
// picks the frame that carries it. Bone 0 has the id 30, which is on frame 2, so the joints are 2,
// 0, 1.
TEST(Skins, JoinTheFramesInTheHierarchysOrder) {
    RwClumpSection clump = skinnedClump({}, {});
    const Asset asset(clump);
    const tinygltf::Model& model = asset.model();
    ASSERT_EQ(model.skins.size(), 1u);
    EXPECT_EQ(model.skins[0].joints, (std::vector<int>{2, 0, 1}));
    EXPECT_EQ(model.skins[0].skeleton, 0);
    // The skinned mesh's node is a root without a transform; its frame keeps no mesh.
    ASSERT_EQ(model.nodes.size(), 4u);
    // glTF ignores the transform of a node with a skin, so the mesh gets a node of its own in the
    // scene and the atomic's frame 1 stays a plain node.
    EXPECT_EQ(model.nodes[3].skin, 0);
    EXPECT_EQ(model.nodes[3].mesh, 0);
    EXPECT_EQ(model.nodes[1].mesh, -1);
    EXPECT_EQ(model.scenes[0].nodes, (std::vector<int>{0, 3}));
    // The padding words after each row are glTF's last row.
    const std::vector<float> matrices = asset.values<float>(model.skins[0].inverseBindMatrices);
    // Three matrices of 16 floats. The last one, for bone 2, shows its translation of -2 and 0, 0,
    // 0, 1 in the places where the 9s stood.
    ASSERT_EQ(matrices.size(), 48u);
    EXPECT_EQ(std::vector<float>(matrices.begin() + 32, matrices.end()),
              (std::vector<float>{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -2, 0, 1}));
}

TEST(Skins, WithABoneNoFrameCarriesGetAJointOfItsOwn) {
    RwClumpSection clump = skinnedClump({}, {});
    clump.frameList.at(2).animation->nodeId = 99;
    const Asset asset(clump);
    const tinygltf::Model& model = asset.model();
    ASSERT_EQ(model.skins.size(), 1u);
    const int joint = model.skins[0].joints[0];
    EXPECT_EQ(model.nodes.at(joint).name, "bone 30");
    EXPECT_EQ(model.nodes[0].children, (std::vector<int>{1, joint}));
    EXPECT_EQ(asset.gltf.warnings(),
              std::vector<std::string>{"warning: geometry 0: 1 bone of the bone hierarchy has an "
                                       "id that no frame carries (the first: bone 0, id 30); "
                                       "each is a joint of its own"});
}

// Nodes that atomics add before the placeholder joint must not lose the joint its place.
TEST(Skins, FindTheirRootBesideTheNodesOfFurtherAtomics) {
    RwClumpSection clump = skinnedClump({}, {});
    clump.frameList.at(2).animation->nodeId = 99;
    // Built only for its atomics, in the order geometry 1, geometry 2, and the skinned geometry 0
    // last. All name frame 0, the only frame this clump has; the last one is moved to frame 1
    // after they are copied over.
    RwClumpSection more = clumpOf({NodeData{}}, {square(), square()}, {{0, 1}, {0, 2}, {0, 0}});
    // Allocating discards the geometries already there, so the skinned one has to be put back at
    // index 0.
    clump.geometryList.allocate(3, nullptr);
    clump.geometryList.at(0) = skinnedClump({}, {}).geometryList.at(0);
    clump.geometryList.at(1) = square();
    clump.geometryList.at(2) = square();
    clump.atomics = more.atomics;
    clump.atomics.at(2).frameIndex() = 1;
    const Asset asset(clump);
    const tinygltf::Model& model = asset.model();
    ASSERT_EQ(model.skins.size(), 1u);
    EXPECT_EQ(model.skins[0].skeleton, 0);
    const int joint = model.skins[0].joints[0];
    // Mesh numbers follow the geometry list and not the order of the atomics, so the first
    // atomic's mesh is 1.
    EXPECT_EQ(model.nodes.at(joint).name, "bone 30");
    // Frame 0 holds one mesh, its second hangs below it, then comes the placeholder joint.
    EXPECT_EQ(model.nodes[0].mesh, 1);
    ASSERT_EQ(model.nodes[0].children.size(), 3u);
    EXPECT_EQ(model.nodes.at(model.nodes[0].children[1]).mesh, 2);
    EXPECT_EQ(model.nodes[0].children[2], joint);
}

struct WeightCase {
    std::string name;
    VertexBone<unsigned char> bones;
    VertexBone<float> weights;
    // Joints and weights are those expected for vertex 0 alone.
    std::vector<uint8_t> joints;
    std::vector<float> written;
    // Empty when the weights must be accepted without any warning.
    std::string warning;
};

class SkinWeights : public testing::TestWithParam<WeightCase> {};

// Only vertex 0 gets the row's bones and weights, which is why the warnings speak of 1 vertex. The
// attributes hold four values a vertex, so the first four belong to it. Joint numbers equal the
// skin's bone indices, as the joints are listed in the hierarchy's order.
TEST_P(SkinWeights, AreNormalisedAsGltfWants) {
    const WeightCase& c = GetParam();
    RwClumpSection clump = skinnedClump({c.bones}, {c.weights});
    const Asset asset(clump);
    const tinygltf::Primitive& primitive = asset.model().meshes[0].primitives[0];
    const std::vector<uint8_t> joints = asset.values<uint8_t>(primitive.attributes.at("JOINTS_0"));
    const std::vector<float> weights = asset.values<float>(primitive.attributes.at("WEIGHTS_0"));
    EXPECT_EQ(std::vector<uint8_t>(joints.begin(), joints.begin() + 4), c.joints);
    EXPECT_EQ(std::vector<float>(weights.begin(), weights.begin() + 4), c.written);
    const std::vector<std::string> warnings =
        c.warning.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.warning};
    EXPECT_EQ(asset.gltf.warnings(), warnings);
}

// Weights of 0.25 and 0.25 sum to 0.5 and are divided by it, giving 0.5 each. In the negative row
// the -0.5 is taken as 0 first; the rest already sums to 1, so there is no second warning about
// scaling. A slot left without weight names joint 0, whatever bone it named before.
INSTANTIATE_TEST_SUITE_P(
    Rows, SkinWeights,
    testing::Values(
        WeightCase{"SumToOne",
                   {{1, 2, 0, 0}},
                   {{0.75f, 0.25f, 0, 0}},
                   {1, 2, 0, 0},
                   {0.75f, 0.25f, 0, 0},
                   ""},
        WeightCase{"Scaled",
                   {{1, 2, 0, 0}},
                   {{0.25f, 0.25f, 0, 0}},
                   {1, 2, 0, 0},
                   {0.5f, 0.5f, 0, 0},
                   "warning: geometry 0: the weights of 1 skin vertex do not sum to 1 (the "
                   "first: vertex 0); written scaled to 1"},
        WeightCase{"NoneBindFullyToTheFirstBone",
                   {{2, 1, 0, 0}},
                   {{0, 0, 0, 0}},
                   {2, 0, 0, 0},
                   {1, 0, 0, 0},
                   "warning: geometry 0: 1 skin vertex has no weight (the first: vertex 0); "
                   "bound fully to the first bone named"},
        // A bone named twice gets its weights once; an unweighted slot names joint 0.
        WeightCase{
            "BoneNamedTwice", {{2, 2, 1, 0}}, {{0.5f, 0.5f, 0, 0}}, {2, 0, 0, 0}, {1, 0, 0, 0}, ""},
        WeightCase{"Negative",
                   {{1, 2, 0, 0}},
                   {{-0.5f, 1.0f, 0, 0}},
                   {0, 2, 0, 0},
                   {0, 1, 0, 0},
                   "warning: geometry 0: 1 skin vertex has weights negative or not finite (the "
                   "first: vertex 0); taken as 0"}),
    CaseName());

}  // namespace

// Converted files read back through the section readers: every frame, geometry and atomic
// is the one it was made from, and writing what was read gives the same bytes again.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "convert/extraction.h"
#include "fixtures/model_file_builder.h"
#include "mdl/qvr_model_list.h"
#include "rw/clump_reading.h"
#include "rw/clump_section.h"
#include "rw/section_in_stream.h"
#include "stream/buffer_stream.h"
#include "tests/support/test_support.h"

namespace {

using fixture::Bone;
using fixture::Material;
using fixture::Model;
using fixture::node;

constexpr auto bytesOf = dataBytes;

// The length comes from the count, not from a terminator, so zeros inside the container stay in
// the string.
std::string textOf(const DataContainer<char>& text) {
    return std::string(text.getData(), text.getData() + text.getCount());
}

// A model with a bit of everything the conversion makes: names, a skeleton, a skinned mesh
// with two texture sets and two materials, and an unskinned mesh on another frame.
Model richModel() {
    Model model;
    // Nodes are numbered depth first, a parent before its children: body 0, arm 1, hand 2 and the
    // unnamed node 3. The mesh nodes below and the frame checks in the test rely on this order.
    fixture::Node root = node("body", {node("arm", {node("hand")}), node("")});
    // Three bones for four nodes, so at least one frame has to come out without animation data.
    // The bone id of -1 is there for the reader to replace.
    root.skeleton = std::vector<Bone>{{0, 1, 0}, {-1, 2, 1}, {7, 0, 2}};
    model.nodes = {root};
    fixture::Mesh skinned = fixture::gridMesh(fixture::format::kSkinnedUv2, 3, 2);
    skinned.materials = {Material{{10, 20, 30, 40}, "skin"}, Material{{255, 255, 255, 255}, ""}};
    skinned.boneMatrices = std::vector<fixture::Matrix>{fixture::identityMatrix(),
                                                        fixture::translationMatrix(1, 2, 3)};
    skinned.node = 0;
    fixture::Mesh plain = fixture::triangleMesh(fixture::format::kUv1);
    plain.node = 2;
    model.meshes = {skinned, plain};
    return model;
}

TEST(ReadBack, ConvertedFilesReadBackToTheirModel) {
    const Model model = richModel();
    // One build serves both sides: the compressed form goes through the extraction run, the plain
    // bytes go straight to the model reader for comparison.
    const fixture::ModelFile file = fixture::buildModelFile(model);
    TempDir dir;
    writeFile(dir.file("in.mdl"), file.compressed());
    extractModels(dir.file("in.mdl").c_str(), dir.path().c_str());
    const Bytes dff = readFile(dir.file("body.dff"));

    BufferStream buffer(static_cast<uint32_t>(dff.size()));
    buffer.write(dff.data(), static_cast<uint32_t>(dff.size()));
    // Reading has to start at the clump's header, not where the write ended.
    buffer.seek(0);
    RwSectionInStream in(buffer);
    RwClumpSection clump;
    uint32_t cameras = 0;
    readClump(in, clump, cameras);
    EXPECT_EQ(in.tell(), dff.size()) << "the whole file is one clump";

    // What the model file holds, read by the model reader.
    RsMemoryInStream modelStream(file.bytes);
    QvrModelList list(modelStream);
    const auto source = list.nextModel();

    // The loop indexes both lists by the same number, so a different count must stop the test
    // here. The same goes for the other count assertions.
    ASSERT_EQ(clump.frameList.getCount(), source->getNodes().size());
    for (uint32_t i = 0; i < clump.frameList.getCount(); ++i) {
        const QvrNode& node = source->getNodes()[i];
        const NodeData& frame = clump.frameList.frames.at(i);
        // Compares only the NodeData part of the node, byte for byte: even a zero that changed its
        // sign would fail.
        EXPECT_EQ(std::memcmp(&frame, static_cast<const NodeData*>(&node), sizeof frame), 0) << i;
        RwFrameExtensionSection& extension = clump.frameList.at(i);
        // A frame without a name section counts as having an empty name, which is what the unnamed
        // node needs.
        EXPECT_EQ(extension.name.isPresent() ? textOf(*extension.name) : "", textOf(node.name));
        // A negative bone id means that the node has no bone. This has to be an assertion, as the
        // animation is dereferenced below.
        ASSERT_EQ(extension.animation.isPresent(), node.boneId >= 0) << i;
        if (node.boneId >= 0) {
            EXPECT_EQ(extension.animation->nodeId, node.boneId) << i;
            EXPECT_EQ(bytesOf(extension.animation->hierarchy), bytesOf(node.hierarchy)) << i;
        }
    }
    // The loop compares two values that both come after the reader's replacement of -1, so it
    // would accept any id. This pins the one that "arm" gets.
    EXPECT_EQ(clump.frameList.at(1).animation->nodeId, 100001) << "a made-up bone id";

    ASSERT_EQ(clump.geometryList.getCount(), source->getMeshes().size());
    for (uint32_t g = 0; g < clump.geometryList.getCount(); ++g) {
        RwGeometrySection& geometry = clump.geometryList.at(g);
        const QvrMeshEntry& entry = source->getMeshes()[g];
        const QvrMesh& mesh = *entry.mesh;
        EXPECT_EQ(bytesOf(geometry.positions), bytesOf(mesh.positions)) << g;
        EXPECT_EQ(bytesOf(geometry.normals), bytesOf(mesh.normals)) << g;
        EXPECT_EQ(bytesOf(geometry.prelitColours), bytesOf(mesh.colours)) << g;
        EXPECT_EQ(bytesOf(geometry.uvMap1), bytesOf(mesh.texCoords1)) << g;
        EXPECT_EQ(bytesOf(geometry.uvMap2), bytesOf(mesh.texCoords2)) << g;
        DataContainer<MeshFace> faces;
        mesh.buildFaces(faces);
        // The expected triangles are derived from the mesh by buildFaces, then compared as bytes,
        // so their order and the order of corners count too.
        EXPECT_EQ(bytesOf(geometry.triangles), bytesOf(faces)) << g;

        ASSERT_EQ(geometry.binMesh.getCount(), mesh.materialSplits.getCount()) << g;
        for (uint32_t s = 0; s < geometry.binMesh.getCount(); ++s) {
            const auto& split = geometry.binMesh.at(s);
            const auto& from = mesh.materialSplits.at(s);
            EXPECT_EQ(split.materialIndex, from.materialIndex);
            ASSERT_EQ(split.getCount(), from.getCount());
            for (uint32_t i = 0; i < split.getCount(); ++i) {
                EXPECT_EQ(split.at(i), from.at(i));
            }
        }

        const RsMaterialList& materials = *entry.materials;
        ASSERT_EQ(geometry.materialList.getCount(), materials.getCount()) << g;
        for (uint32_t m = 0; m < materials.getCount(); ++m) {
            RwMaterialSection& material = geometry.materialList.at(m);
            EXPECT_EQ(std::memcmp(&material.colour, &materials.at(m).colour, 4), 0);
            // Holds for the material with the empty texture name as well: it still gets a texture
            // section.
            ASSERT_TRUE(material.texture.isPresent());
            // The texture's name section holds the name padded with zeros.
            std::string name = textOf(material.texture->name);
            // c_str() ends both names at their first zero, which drops the padding. An empty name,
            // stored as four zero bytes, becomes "" again.
            EXPECT_EQ(std::string(name.c_str()), std::string(materials.at(m).textureName.getData(),
                                                             materials.at(m).textureName.getCount())
                                                     .c_str());
        }
        // Only the first mesh was built with a skinned format. Stopping here also protects the
        // dereference of its skin after the loop.
        ASSERT_EQ(geometry.skin.isPresent(), g == 0);
    }
    const RwSkinSection& skin = *clump.geometryList.at(0).skin;
    const QvrSkin& first = source->getMeshes()[0].mesh->skin.at(5);
    // The skin lists a vertex's four slots in the reverse order of the model file: slot 0 is the
    // file's slot 3, and slot 3 its slot 0. Bones are checked at one end and weights at the other,
    // at a vertex other than the first.
    EXPECT_EQ(skin.boneIndices.at(5).values[0], first.bone[3]);
    EXPECT_EQ(skin.boneWeights.at(5).values[3], first.weight[0]);
    EXPECT_EQ(skin.inverseBoneMatrices.getCount(), 2u);

    // One atomic for each mesh, in mesh order, on the frame of the mesh's node: the plain mesh is
    // geometry 1 on frame 2, "hand".
    ASSERT_EQ(clump.atomics.getCount(), 2u);
    EXPECT_EQ(clump.atomics.at(0).frameIndex(), 0u);
    EXPECT_EQ(clump.atomics.at(1).frameIndex(), 2u);
    EXPECT_EQ(clump.atomics.at(1).geometryIndex(), 1u);

    // The tree read back writes the file again, byte for byte.
    MemoryOutStream again;
    // Covers what the checks above leave out: a field that was read wrongly or dropped would
    // change the bytes or their number.
    clump.write(again);
    EXPECT_EQ(again.bytes(), dff);
}

}  // namespace

// Model records: meshes with their materials and bone matrices, mesh-to-node pairs and
// bone ids (QvrModel).
#include "mdl/qvr_model.h"

#include <gtest/gtest.h>

#include "fixtures/hostile_models.h"
#include "tests/mdl/model_reading.h"

namespace {

using fixture::Bone;
using fixture::GeometryField;
using fixture::Material;
using fixture::MeshHeaderField;
using fixture::MeshLinkField;
using fixture::Model;
using fixture::ModelFile;
using fixture::node;

// Copies exactly getCount() characters instead of stopping at a zero byte, so a terminator that
// the reader counts as part of the name shows up in the comparisons.
std::string textureOf(const RsMaterial& material) {
    const SerializableString& name = material.textureName;
    return std::string(name.getData(), name.getData() + name.getCount());
}

// The node is an index in depth-first order, counted from 0: in root { a, b }, 2 stands for b. In
// the file the mesh link carries a node offset instead, which the reader maps back to the index.
fixture::Mesh meshOn(int32_t node, uint32_t format = fixture::format::kUv1) {
    fixture::Mesh mesh = fixture::triangleMesh(format);
    mesh.node = node;
    return mesh;
}

class Models : public testing::TestWithParam<Form> {};

TEST_P(Models, HangEachMeshOnItsNode) {
    Model model;
    model.nodes = {node("root", {node("a"), node("b")})};
    // Two meshes share b and the last one goes back to root, so pairs kept in mesh order can be
    // told from pairs sorted by node.
    model.meshes = {meshOn(2), meshOn(2, fixture::format::kBare), meshOn(0)};
    model.meshes[1].materials = {Material{{1, 2, 3, 4}, ""}, Material{{5, 6, 7, 8}, "wood"}};
    ModelFile file = fixture::buildModelFile(model);
    auto read = readModel(stored(file, GetParam()));

    ASSERT_EQ(read->getMeshes().size(), 3u);
    // A pair holds the node index first and the mesh index second. Meshes 0 and 1 hang on node 2
    // and mesh 2 on node 0.
    EXPECT_EQ(read->getAtomicPairs(),
              (std::vector<std::pair<uint32_t, uint32_t>>{{2, 0}, {2, 1}, {0, 2}}));
    EXPECT_EQ(read->getMeshes()[1].mesh->texCoords1.getCount(), 0u) << "the second mesh is bare";
    const RsMaterialList& materials = *read->getMeshes()[1].materials;
    ASSERT_EQ(materials.getCount(), 2u);
    EXPECT_EQ(materials.at(0).colour.red, 1);
    EXPECT_EQ(materials.at(0).colour.alpha, 4);
    EXPECT_EQ(materials.at(0).textureName.getCount(), 0u) << "an empty name stays empty";
    EXPECT_EQ(materials.at(1).colour.green, 6);
    // A name with text counts its terminator, four letters plus one, while the empty name above
    // has count 0 and not 1.
    EXPECT_EQ(textureOf(materials.at(1)), std::string("wood", 5)) << "with one zero byte";
    // A mesh stored without bone matrices still gets a list, of length 0, so the pointer can be
    // followed here without a null check.
    EXPECT_EQ(read->getMeshes()[0].boneMatrices->getCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Forms, Models, testing::Values(Form::kPlain, Form::kCompressed),
                         formCaseName);

TEST(Models, WithoutMeshesHaveOnlyNodes) {
    Model model;
    model.nodes = {node("lonely")};
    ModelFile file = fixture::buildModelFile(model);
    // A model without meshes does not store zero as its list head: the head names a place 20 bytes
    // into the model header. The reader has to take that for the end of the list and not for a
    // first link.
    EXPECT_EQ(file.u32(file.models[0].header + fixture::ModelHeaderField::kMeshListHead),
              file.models[0].header + 20);
    auto read = readModel(file.bytes);
    EXPECT_EQ(read->getNodes().size(), 1u);
    EXPECT_TRUE(read->getMeshes().empty());
    EXPECT_TRUE(read->getAtomicPairs().empty());
}

TEST(Models, AMeshOnAnUnknownNodeHangsOnNodeZero) {
    Model model;
    model.nodes = {node("root", {node("a")})};
    model.meshes = {meshOn(1), meshOn(1)};
    ModelFile file = fixture::buildModelFile(model);
    // Links name nodes by file offset. No node record starts at 12345, so the lookup for the
    // second mesh falls back to index 0, while the first mesh keeps node 1.
    file.setU32(file.models[0].meshes[1].link + MeshLinkField::kNode, 12345);
    auto read = readModel(file.bytes);
    EXPECT_EQ(read->getAtomicPairs(), (std::vector<std::pair<uint32_t, uint32_t>>{{1, 0}, {0, 1}}));
    EXPECT_EQ(read->getNodeIndexByOffset().at(12345), 0) << "entered into the map";

    Model empty;  // no nodes at all: the meshes still name node 0
    empty.meshes = {meshOn(-1)};
    // The pair names index 0 although the model has no nodes, so code that follows the pairs must
    // check the index against the node list first.
    EXPECT_EQ(readModel(fixture::buildModelFile(empty).bytes)->getAtomicPairs(),
              (std::vector<std::pair<uint32_t, uint32_t>>{{0, 0}}));
}

TEST(Models, TextureNamesAreTheTextBeforeTheFirstZero) {
    fixture::Mesh mesh = fixture::triangleMesh();
    // The first name fills its 32-byte field and leaves no room for a terminator. The second ends
    // with the zero in byte 2 of its field.
    mesh.materials = {Material{{}, std::string(32, 't')}, Material{{}, "ab"}};
    ModelFile file = fixture::buildModelFile(fixture::singleMeshModel(mesh));
    const uint32_t secondName = file.models[0].meshes[0].textureNames[1];
    file.setU8(secondName + 3, 'z');  // behind the terminator: not part of the name
    auto read = readModel(file.bytes);
    const RsMaterialList& materials = *read->getMeshes()[0].materials;
    // The reader supplies the zero when the field has none, so 32 letters give a count of 33. For
    // "ab" the count is 3, and the 'z' in byte 3 stays out.
    EXPECT_EQ(textureOf(materials.at(0)), std::string(32, 't') + '\0');
    EXPECT_EQ(textureOf(materials.at(1)), std::string("ab", 3));
}

TEST(Models, MaterialTablesAndNamesMustLieInTheData) {
    ModelFile file = fixture::buildModelFile(fixture::singleMeshModel(fixture::triangleMesh()));
    // This refers to the layout of file, which the test leaves unchanged. The copies in broken
    // keep the same offsets, so it serves for them too, and assigning file again drops the earlier
    // damage.
    const fixture::MeshLayout& at = file.models[0].meshes[0];
    const std::string size = std::to_string(file.size());

    // A name always costs 32 bytes, however short it is.
    ModelFile broken = file;
    // The text goes to the very end of the data, where fewer than 32 bytes follow its start, so
    // the fixed-size read runs out although the text itself is there.
    const uint32_t name = broken.append(textBytes("end"));
    broken.setU32(at.materialTable + fixture::MaterialField::kTextureName, name);
    EXPECT_EQ(readFailure(broken.bytes), "failed reading 32 Byte from file");

    // No material: nothing is read, but the table's place is still checked.
    broken = file;
    broken.setU32(at.header + MeshHeaderField::kMaterialCount, 0);
    EXPECT_EQ(readModel(broken.bytes)->getMeshes()[0].materials->getCount(), 0u);
    // The material count is still 0 from the step above, so this failure comes from seeking the
    // table and not from reading it.
    broken.setU32(at.header + MeshHeaderField::kMaterialTable, file.size() + 1);
    EXPECT_EQ(readFailure(broken.bytes), "offset out of stream: no offset " +
                                             std::to_string(file.size() + 1) +
                                             " in stream of size " + size);

    // Counts beyond the data fail as the read of the table, before a material is made.
    broken = file;
    // A table entry takes 12 bytes, so this count asks for 480000000. The failing read is one of
    // 1048576 bytes, which means that a long table is not requested in one piece.
    broken.setU32(at.header + MeshHeaderField::kMaterialCount, 40000000);
    EXPECT_EQ(readFailure(broken.bytes), "failed reading 1048576 Byte from file");
    // This count never gets as far as the table read: the array refuses it first, hence the
    // different message.
    broken.setU32(at.header + MeshHeaderField::kMaterialCount, 0xFFFFFFFF);
    EXPECT_EQ(readFailure(broken.bytes), "failed to alocate Array with 4294967295 elements");
    // The table and the one name behind it are the last 44 bytes.
    broken.setU32(at.header + MeshHeaderField::kMaterialCount, 4);
    // Four entries of 12 bytes need 48, more than the 44 that are left. Three would need 36 and
    // still fit, running into the name's bytes, so four is the smallest count at which the table
    // read itself fails.
    EXPECT_EQ(readFailure(broken.bytes), "failed reading 48 Byte from file");
}

TEST(Models, BoneMatricesAreKeptAsStored) {
    fixture::Mesh mesh = fixture::triangleMesh(fixture::format::kSkinned);
    fixture::Matrix odd{};
    for (int k = 0; k < 16; ++k) {
        // The values run from -3 to 19.5 in steps of 1.5. They are all different, so a transposed
        // or shifted matrix would show, and floats hold them exactly, so the comparison below
        // needs no tolerance.
        odd[k] = k * 1.5f - 3.0f;
    }
    mesh.boneMatrices = std::vector<fixture::Matrix>{fixture::identityMatrix(), odd};
    ModelFile file = fixture::buildModelFile(fixture::singleMeshModel(mesh));
    auto read = readModel(file.bytes);
    const auto& matrices = *read->getMeshes()[0].boneMatrices;
    ASSERT_EQ(matrices.getCount(), 2u);
    for (int k = 0; k < 16; ++k) {
        EXPECT_EQ(matrices.at(1).values[k], odd[k]) << k;
    }

    const fixture::MeshLayout& at = file.models[0].meshes[0];
    ModelFile broken = file;
    // The matrices' offset is sought even when there are none.
    broken.setU32(at.boneMatrixBlock + fixture::BoneMatrixBlockField::kCount, 0);
    EXPECT_EQ(readModel(broken.bytes)->getMeshes()[0].boneMatrices->getCount(), 0u);
    // The count is still 0 here, so only the seek can notice this offset, which is 1073741824 in
    // decimal.
    broken.setU32(at.boneMatrixBlock + fixture::BoneMatrixBlockField::kMatrices, 1u << 30);
    EXPECT_EQ(readFailure(broken.bytes),
              "offset out of stream: no offset 1073741824 in stream of "
              "size " +
                  std::to_string(file.size()));

    broken = file;
    // Two matrices of 64 bytes are stored. A third makes the read 192 bytes long, more than the
    // data holds from the first matrix on.
    broken.setU32(at.boneMatrixBlock + fixture::BoneMatrixBlockField::kCount, 3);
    EXPECT_EQ(readFailure(broken.bytes), "failed reading 192 Byte from file");
    // 33554432 matrices of 64 bytes would take 2147483648 bytes. The array refuses the count
    // before the matrices are read.
    broken.setU32(at.boneMatrixBlock + fixture::BoneMatrixBlockField::kCount, 0x02000000);
    EXPECT_EQ(readFailure(broken.bytes), "failed to alocate Array with 33554432 elements");
}

// root { a, b } with a skeleton on root naming root, a and b as bones 10, 11 and 12.
Model skeletonModel(std::vector<fixture::Mesh> meshes) {
    Model model;
    fixture::Node root = node("root", {node("a"), node("b")});
    // The first number is the bone id and the last the index of the node it belongs to, in
    // depth-first order.
    root.skeleton = std::vector<Bone>{{10, 0, 0}, {11, 0, 1}, {12, 0, 2}};
    model.nodes = {root};
    model.meshes = std::move(meshes);
    return model;
}

// Three states matter to the cases below: nullopt stores no matrix block, 0 stores a block that
// holds no matrices, and a larger number stores that many identity matrices.
fixture::Mesh mesh(bool skin, std::optional<uint32_t> boneMatrices) {
    fixture::Mesh m =
        fixture::triangleMesh(skin ? fixture::format::kSkinned : fixture::format::kUv1);
    if (boneMatrices) {
        m.boneMatrices = std::vector<fixture::Matrix>(*boneMatrices, fixture::identityMatrix());
    }
    return m;
}

// skinned is the expected outcome: true if the nodes must end up with the ids of their bones,
// false if they must stay at -1 although the skeleton is there.
struct BoneIdCase {
    const char* name;
    std::vector<fixture::Mesh> meshes;
    bool skinned;
};

class ModelBoneIds : public testing::TestWithParam<BoneIdCase> {};

TEST_P(ModelBoneIds, NeedAMeshWithBothBoneMatricesAndSkin) {
    const BoneIdCase& row = GetParam();
    auto read = readModel(fixture::buildModelFile(skeletonModel(row.meshes)).bytes);
    ASSERT_EQ(read->getNodes().size(), 3u);
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(read->getNodes()[i].boneId, row.skinned ? 10 + i : -1) << i;
    }
}

// One mesh with both skin and matrices is enough, wherever it stands in the list. The number of
// matrices need not match the three bones: a single one already qualifies.
INSTANTIATE_TEST_SUITE_P(
    Meshes, ModelBoneIds,
    testing::Values(BoneIdCase{"SkinAndMatrices", {mesh(true, 3)}, true},
                    BoneIdCase{"SkinWithoutMatrices", {mesh(true, std::nullopt)}, false},
                    BoneIdCase{"SkinWithAnEmptyMatrixBlock", {mesh(true, 0)}, false},
                    BoneIdCase{"MatricesWithoutSkin", {mesh(false, 3)}, false},
                    BoneIdCase{"ALaterMeshQualifies",
                               {mesh(false, 3), mesh(true, std::nullopt), mesh(true, 1)},
                               true},
                    BoneIdCase{"ALaterMeshCannotUnsetIt", {mesh(true, 1), mesh(false, 2)}, true},
                    BoneIdCase{"NoMesh", {}, false}),
    CaseName());

TEST(Models, SkinnedMeshesWithoutASkeletonLeaveEveryNodeWithoutABoneId) {
    // The mesh meets the condition of the cases above, but the ids themselves come from the bones
    // of a skeleton, and no node here carries one.
    Model plain;
    plain.nodes = {node("root")};
    plain.meshes = {mesh(true, 2)};
    EXPECT_EQ(readModel(fixture::buildModelFile(plain).bytes)->getNodes()[0].boneId, -1);
}

TEST(Models, BonesOnUnknownNodesGoToNodeZeroAndLaterBonesWin) {
    Model model = skeletonModel({mesh(true, 1)});
    // Bones are applied in list order. Node 1 first gets 20 and then 22, which stays; no bone
    // names node 2, so it keeps -1.
    model.nodes[0].skeleton = std::vector<Bone>{{20, 0, 1}, {21, 0, 0}, {22, 0, 1}};
    ModelFile file = fixture::buildModelFile(model);
    const uint32_t secondBone = file.models[0].bones[0] + fixture::BoneField::kSize;
    // The bone with id 21 now names an offset where no node lies. It is not dropped but lands on
    // node 0, by the same fallback that mesh links have.
    file.setU32(secondBone + fixture::BoneField::kNode, 999999);
    auto read = readModel(file.bytes);
    EXPECT_EQ(read->getNodes()[0].boneId, 21);
    EXPECT_EQ(read->getNodes()[1].boneId, 22);
    EXPECT_EQ(read->getNodes()[2].boneId, -1);
    EXPECT_EQ(read->getNodeIndexByOffset().at(999999), 0);
}

TEST(Models, LinksThatNameOneMeshShareOneReadingOfIt) {
    fixture::Mesh mesh = meshOn(0, fixture::format::kSkinned);
    mesh.boneMatrices = std::vector<fixture::Matrix>(3, fixture::identityMatrix());
    ModelFile file = fixture::buildModelFile(fixture::singleMeshModel(mesh));
    fixture::hostile::repeatFirstMesh(file, 4);
    auto read = readModel(file.bytes);
    ASSERT_EQ(read->getMeshes().size(), 4u) << "one entry per link, as ever";
    for (const QvrMeshEntry& entry : read->getMeshes()) {
        // These compare the pointers and not the contents: the entries must refer to the very same
        // objects, so a long list of links to one mesh does not multiply the memory for it.
        EXPECT_EQ(entry.mesh, read->getMeshes()[0].mesh);
        EXPECT_EQ(entry.materials, read->getMeshes()[0].materials);
        EXPECT_EQ(entry.boneMatrices, read->getMeshes()[0].boneMatrices);
    }
    EXPECT_EQ(read->getMeshes()[0].boneMatrices->getCount(), 3u);
    EXPECT_EQ(read->getAtomicPairs(),
              (std::vector<std::pair<uint32_t, uint32_t>>{{0, 0}, {0, 1}, {0, 2}, {0, 3}}));
}

TEST(Models, MeshListsThatNeverEndAreRefused) {
    Model model;
    model.nodes = {node("root")};
    model.meshes = {meshOn(0), meshOn(0), meshOn(0)};
    ModelFile file = fixture::buildModelFile(model);
    // This is a reference into file, so it must not be used once file is built anew further down;
    // the code there goes through file.models again.
    const auto& links = file.models[0].meshes;
    // The walk visits links 0, 1 and 2 and then meets link 1 again. The message names the link
    // that is met twice, not the one that points back.
    file.setU32(links[2].link + MeshLinkField::kNext, links[1].link);
    EXPECT_EQ(readFailure(file.bytes),
              "mesh list loops back to the link at offset " + std::to_string(links[1].link));

    // Links may name the same mesh header again: that mesh is read twice.
    file = fixture::buildModelFile(model);
    // The loop check goes by links, not by mesh headers. The third link is still a link of its
    // own, so naming the first header again gives a third entry and no error.
    file.setU32(file.models[0].meshes[2].link + MeshLinkField::kMeshHeader,
                file.models[0].meshes[0].header);
    auto read = readModel(file.bytes);
    ASSERT_EQ(read->getMeshes().size(), 3u);
    EXPECT_EQ(read->getMeshes()[2].mesh->vertexCount(), 3u);
}

TEST(Models, HeadersAndLinksOutsideTheDataFail) {
    Model model;
    model.nodes = {node("root")};
    model.meshes = {meshOn(0)};
    ModelFile file = fixture::buildModelFile(model);
    const std::string size = std::to_string(file.size());
    const fixture::MeshLayout& at = file.models[0].meshes[0];

    ModelFile broken = file;
    broken.setU32(at.link + MeshLinkField::kMeshHeader, file.size() + 4);
    EXPECT_EQ(readFailure(broken.bytes), "offset out of stream: no offset " +
                                             std::to_string(file.size() + 4) +
                                             " in stream of size " + size);
    broken = file;
    // Here the seek succeeds, but only 20 bytes are left for a link record of 28, so the failure
    // is that of the read.
    broken.setU32(at.link + MeshLinkField::kNext, file.size() - 20);
    EXPECT_EQ(readFailure(broken.bytes), "failed reading 28 Byte from file");
    broken = file;
    // From this offset 31 bytes remain, one too few for the 32-byte model header.
    broken.setU32(file.models[0].listEntry + fixture::ListEntryField::kModelHeader,
                  file.size() - 31);
    EXPECT_EQ(readFailure(broken.bytes), "failed reading 32 Byte from file");
    broken = file;
    broken.setU32(at.geometry + GeometryField::kTag, 0);
    EXPECT_EQ(readFailure(broken.bytes), "not a valide Quelvor geometry");
}

}  // namespace

// The node tree and skeleton of a model (QvrModel::readNode and readSkeleton).
#include <gtest/gtest.h>

#include <chrono>

#include "tests/mdl/model_reading.h"

namespace {

using fixture::Bone;
using fixture::Model;
using fixture::ModelFile;
using fixture::node;
using fixture::NodeField;

// Copies by count, so a terminator counted as part of the name would make the comparisons fail.
// Unlike texture names, node names are expected without one.
std::string nameOf(const QvrNode& n) {
    return std::string(n.name.getData(), n.name.getData() + n.name.getCount());
}

std::vector<std::string> namesOf(const QvrModel& model) {
    std::vector<std::string> names;
    for (const QvrNode& n : model.getNodes()) {
        names.push_back(nameOf(n));
    }
    return names;
}

// A parent is given as an index into the node list, with -1 for a top-level node.
std::vector<int32_t> parentsOf(const QvrModel& model) {
    std::vector<int32_t> parents;
    for (const QvrNode& n : model.getNodes()) {
        parents.push_back(n.parent);
    }
    return parents;
}

Model modelOf(std::vector<fixture::Node> nodes) {
    Model model;
    model.nodes = std::move(nodes);
    return model;
}

class NodeTrees : public testing::TestWithParam<Form> {};

TEST_P(NodeTrees, AreReadDepthFirstWithTheirParents) {
    // root { A { C }, B }, then a second top-level node D.
    ModelFile file = fixture::buildModelFile(
        modelOf({node("root", {node("A", {node("C")}), node("B")}), node("D")}));
    auto model = readModel(stored(file, GetParam()));
    // Children come before siblings: C, the child of A, is read before B. B is then index 3 with
    // parent 0, and D, beside root, has parent -1.
    EXPECT_EQ(namesOf(*model), (std::vector<std::string>{"root", "A", "C", "B", "D"}));
    EXPECT_EQ(parentsOf(*model), (std::vector<int32_t>{-1, 0, 1, 0, -1}));
    EXPECT_STREQ(model->getName().text(), "root");
    const auto& nodes = file.models[0].nodes;
    // The keys are the file offsets of the node records. Mesh links and bones name nodes by these
    // offsets, so the map is what turns them into indices.
    EXPECT_EQ(model->getNodeIndexByOffset(),
              (std::map<uint32_t, int32_t>{
                  {nodes[0], 0}, {nodes[1], 1}, {nodes[2], 2}, {nodes[3], 3}, {nodes[4], 4}}));
}

INSTANTIATE_TEST_SUITE_P(Forms, NodeTrees, testing::Values(Form::kPlain, Form::kCompressed),
                         formCaseName);

TEST(Nodes, KeepThreeColumnsOfTheMatrixAndTheFileFlags) {
    fixture::Node root = node("root");
    for (int k = 0; k < 16; ++k) {
        root.matrix[k] = static_cast<float>(k + 1);
    }
    auto model = readModel(fixture::buildModelFile(modelOf({root})).bytes);
    const QvrNode& n = model->getNodes().at(0);
    // The file matrix holds 1 to 16 in order. Each row keeps its first three values, so 4, 8, 12
    // and 16 are dropped.
    const float expected[4][3] = {{1, 2, 3}, {5, 6, 7}, {9, 10, 11}, {13, 14, 15}};
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 3; ++column) {
            EXPECT_EQ(n.matrix[row][column], expected[row][column]) << row << column;
        }
    }
    EXPECT_EQ(n.flagsLow, 3);
    EXPECT_EQ(n.flagsHigh, 0);
    EXPECT_EQ(n.boneId, -1);
    EXPECT_EQ(n.hierarchy.getCount(), 0u);
}

// modelName is the expected result, and it is empty when no node has a name.
struct ModelNameCase {
    const char* name;
    std::vector<fixture::Node> nodes;
    std::string modelName;
};

class ModelName : public testing::TestWithParam<ModelNameCase> {};

TEST_P(ModelName, IsTheNameOfTheFirstNamedNode) {
    const ModelNameCase& row = GetParam();
    auto model = readModel(fixture::buildModelFile(modelOf(row.nodes)).bytes);
    EXPECT_EQ(model->getName().text(), row.modelName);
    // The row without nodes leaves nothing to compare, and at(0) would throw on its empty lists.
    if (!model->getNodes().empty()) {
        EXPECT_EQ(nameOf(model->getNodes().at(0)), row.nodes.at(0).name);
    }
}

// The search follows the reading order, so a named child of an unnamed root comes before that
// child's siblings, and a whole unnamed tree is passed over for the node beside it. In the
// full-field case the reader has to stop after 40 bytes by itself.
INSTANTIATE_TEST_SUITE_P(
    Trees, ModelName,
    testing::Values(
        ModelNameCase{"AChildOfAnUnnamedRoot", {node("", {node("child"), node("later")})}, "child"},
        ModelNameCase{
            "ASiblingOfAnUnnamedTree", {node("", {node("")}), node("sibling")}, "sibling"},
        ModelNameCase{"NoNamedNode", {node("", {node("")})}, ""}, ModelNameCase{"NoNode", {}, ""},
        // A full 40-byte field has no terminator.
        ModelNameCase{"AFullNameField", {node(std::string(40, 'n'))}, std::string(40, 'n')}),
    CaseName());

TEST(Nodes, ARecordReachedTwiceIsReadTwice) {
    ModelFile file =
        fixture::buildModelFile(modelOf({node("root", {node("A", {node("C")}), node("B")})}));
    const auto& at = file.models[0].nodes;
    // C now hangs under both A and B. By the time B is read, A's child is finished, so this is
    // sharing and not a loop. The five nodes come from four records, and the second C is index 4
    // with parent 3.
    file.setU32(at[3] + NodeField::kChild, at[2]);  // B's child is C as well
    auto model = readModel(file.bytes);
    EXPECT_EQ(namesOf(*model), (std::vector<std::string>{"root", "A", "C", "B", "C"}));
    EXPECT_EQ(parentsOf(*model), (std::vector<int32_t>{-1, 0, 1, 0, 3}));
    EXPECT_EQ(model->getNodeIndexByOffset().at(at[2]), 4) << "the map keeps the later read";
}

// from and to are indices into the depth-first list, while field is a byte offset inside the node
// record.
struct LoopCase {
    const char* name;
    uint32_t from;   // node index whose link is changed
    uint32_t field;  // NodeField::kChild or sibling
    uint32_t to;     // node index the link then names
};

class NodeLoop : public testing::TestWithParam<LoopCase> {};

// The nodes that count as being read are those on the path of child and sibling links that led
// here. B is reached from root through A's sibling link, so A is on its path and may not be named
// again, neither as sibling nor as child. C is not on that path, which is why B may have it as a
// child in the test above.
TEST_P(NodeLoop, LinksBackToANodeBeingReadAreRefused) {
    const LoopCase& row = GetParam();
    ModelFile file =
        fixture::buildModelFile(modelOf({node("root", {node("A", {node("C")}), node("B")})}));
    const auto& at = file.models[0].nodes;
    file.setU32(at[row.from] + row.field, at[row.to]);
    EXPECT_EQ(readFailure(file.bytes),
              "node tree loops back to the node at offset " + std::to_string(at[row.to]));
}

// root { A { C }, B }: nodes 0 to 3 are root, A, C and B.
INSTANTIATE_TEST_SUITE_P(
    Links, NodeLoop,
    testing::Values(LoopCase{"ChildIsItself", 2, NodeField::kChild, 2},
                    LoopCase{"SiblingIsItself", 1, NodeField::kSibling, 1},
                    LoopCase{"ChildIsTheRoot", 2, NodeField::kChild, 0},
                    LoopCase{"SiblingIsAnEarlierSibling", 3, NodeField::kSibling, 1},
                    LoopCase{"ChildOfASiblingIsTheSiblingBeforeIt", 3, NodeField::kChild, 1}),
    CaseName());

TEST(Nodes, LongChainsAreReadWithoutRecursion) {
    // The length is large enough to exhaust a call stack that grows with each node, yet well below
    // the bound of 1000000 nodes.
    constexpr uint32_t length = 100000;
    std::vector<fixture::Node> siblings(length);
    siblings[0].name = "first";
    ModelFile file = fixture::buildModelFile(modelOf(siblings));

    // The clock starts after the fixture is built, so the limit covers the two readings and the
    // relinking between them.
    const auto start = std::chrono::steady_clock::now();
    auto flat = readModel(file.bytes);
    ASSERT_EQ(flat->getNodes().size(), length);
    EXPECT_EQ(flat->getNodes().back().parent, -1);

    // The same records as one chain of children, each the parent of the next.
    const auto& at = file.models[0].nodes;
    for (uint32_t i = 0; i < length; ++i) {
        // The sibling links must be cleared. If they stayed, most records would be reachable both
        // as child and as sibling, and the tree would unfold without end in practice instead of
        // forming one chain.
        file.setU32(at[i] + NodeField::kSibling, 0);
        file.setU32(at[i] + NodeField::kChild, i + 1 < length ? at[i + 1] : 0);
    }
    auto deep = readModel(file.bytes);
    ASSERT_EQ(deep->getNodes().size(), length);
    // The last node has index 99999 and its parent is the one before it, 99998.
    EXPECT_EQ(deep->getNodes().back().parent, static_cast<int32_t>(length - 2));
    EXPECT_STREQ(deep->getName().text(), "first");
    const auto elapsed = std::chrono::steady_clock::now() - start;
    // Linear work takes milliseconds here; quadratic work would take minutes.
    EXPECT_LT(elapsed, std::chrono::seconds(20));
}

// A chain of `depth` nodes in which each node's child and next sibling are both the next
// node: 2^depth - 1 nodes unfold from `depth` records.
ModelFile doublingChain(uint32_t depth) {
    ModelFile file = fixture::buildModelFile(modelOf(std::vector<fixture::Node>(depth)));
    const auto& at = file.models[0].nodes;
    // Writing the condition as i + 1 < depth avoids an unsigned depth - 1 in the loop, but depth
    // must still be at least 1 because the last record is addressed below. With depth 3 the
    // records unfold to 1 + 2 * (1 + 2 * 1) = 7 nodes.
    for (uint32_t i = 0; i + 1 < depth; ++i) {
        file.setU32(at[i] + NodeField::kSibling, at[i + 1]);
        file.setU32(at[i] + NodeField::kChild, at[i + 1]);
    }
    file.setU32(at[depth - 1] + NodeField::kSibling, 0);
    return file;
}

TEST(Nodes, SharedSubtreesUnfoldOnlyUpToTheNodeBound) {
    auto model = readModel(doublingChain(10).bytes);
    EXPECT_EQ(model->getNodes().size(), 1023u) << "sharing itself is allowed";
    // Forty records stand for 2^40 - 1 nodes. The links only lead forward, so the loop check does
    // not stop them; the count of nodes has to, while the tree is being read.
    EXPECT_EQ(readFailure(doublingChain(40).bytes), "more than 1000000 nodes in one model");
}

TEST(Nodes, SharedSkeletonsUnfoldOnlyUpToTheBoneBound) {
    // Every node of a 2^12-node unfolding carries the same skeleton of 300 bones.
    ModelFile file = doublingChain(12);
    const uint32_t bones = file.append(Bytes(300 * 8, 0xFF));  // 300 bones with id -1
    // The first number is the bone count and the fourth the offset of the bones. The block is
    // stored once but counted for each node that carries it: 4095 nodes with 300 bones make
    // 1228500. The bound is passed at node 3334, long before the node bound matters.
    const uint32_t skeleton = file.append(u32s({300, 0, 0, bones, 0}));
    for (uint32_t at : file.models[0].nodes) {
        file.setU32(at + NodeField::kSkeleton, skeleton);
    }
    EXPECT_EQ(readFailure(file.bytes), "more than 1000000 skeleton bones in one model");
}

TEST(Skeletons, ListTheirBonesOnTheNodeThatCarriesThem) {
    fixture::Node root = node("root", {node("a"), node("b"), node("c"), node("d")});
    root.skeleton = std::vector<Bone>{
        {5, 0x0001, 1}, {static_cast<int16_t>(0x8000), 0xFFFF, 2}, {0, 0, 0}, {-1, 7, 4}};
    ModelFile file = fixture::buildModelFile(modelOf({root}));
    auto model = readModel(file.bytes);
    const auto& hierarchy = model->getNodes().at(0).hierarchy;
    ASSERT_EQ(hierarchy.getCount(), 4u);
    // A row holds the bone id, the bone's position in the list and its second stored number. The
    // id is a signed 16-bit value that is widened with its sign, so 0x8000 becomes 0xFFFF8000. An
    // id of -1 is replaced by 100000 plus the position.
    const uint32_t expected[4][3] = {
        {5, 0, 1}, {0xFFFF8000u, 1, 0xFFFF}, {0, 2, 0}, {100003, 3, 7}};  // -1 at 3: 100000 + 3
    for (uint32_t i = 0; i < 4; ++i) {
        for (uint32_t k = 0; k < 3; ++k) {
            EXPECT_EQ(hierarchy.at(i).values[k], expected[i][k]) << i << ", " << k;
        }
    }
    const auto& at = file.models[0].nodes;
    const auto& boneNodes = model->getBoneNodes();
    ASSERT_EQ(boneNodes.getCount(), 4u);
    EXPECT_EQ(boneNodes.at(1).values[0], 0xFFFF8000u);
    // Bone nodes pair the id with the file offset of the node, not with its index: bone 1 names
    // node 2, so its value is at[2].
    EXPECT_EQ(boneNodes.at(1).values[1], at[2]);
    EXPECT_EQ(boneNodes.at(3).values[1], at[4]);
    // The nodes that the bones name get no hierarchy of their own; it stays with root, which
    // carries the skeleton.
    for (uint32_t i = 1; i < 5; ++i) {
        EXPECT_EQ(model->getNodes().at(i).hierarchy.getCount(), 0u);
    }
    EXPECT_EQ(namesOf(*model), (std::vector<std::string>{"root", "a", "b", "c", "d"}));
}

TEST(Skeletons, TheLastOneReadDecidesTheBoneNodes) {
    fixture::Node first = node("first");
    first.skeleton = std::vector<Bone>{{1, 0, 0}, {2, 0, 0}};
    fixture::Node empty = node("empty");
    empty.skeleton = std::vector<Bone>{};
    fixture::Node second = node("second");
    second.skeleton = std::vector<Bone>{{9, 0, 1}};

    auto model = readModel(fixture::buildModelFile(modelOf({first, second})).bytes);
    // A later skeleton replaces the list instead of adding to it: one bone remains, not three.
    ASSERT_EQ(model->getBoneNodes().getCount(), 1u);
    EXPECT_EQ(model->getBoneNodes().at(0).values[0], 9u);
    EXPECT_EQ(model->getNodes().at(0).hierarchy.getCount(), 2u) << "each keeps its own hierarchy";

    model = readModel(fixture::buildModelFile(modelOf({first, empty})).bytes);
    // A skeleton without bones counts as the last one too and leaves the list empty.
    EXPECT_EQ(model->getBoneNodes().getCount(), 0u);
    EXPECT_EQ(model->getNodes().at(1).hierarchy.getCount(), 0u);
}

TEST(Skeletons, OffsetsOutsideTheDataFailWithTheSeekMessage) {
    fixture::Node root = node("root");
    root.skeleton = std::vector<Bone>{{1, 0, 0}};
    ModelFile file = fixture::buildModelFile(modelOf({root}));
    const uint32_t size = file.size();
    const std::string tail = " in stream of size " + std::to_string(size);

    ModelFile broken = file;
    broken.setU32(file.models[0].nodes[0] + NodeField::kSkeleton, size + 1);
    EXPECT_EQ(readFailure(broken.bytes),
              "offset out of stream: no offset " + std::to_string(size + 1) + tail);

    broken = file;
    const uint32_t block = file.models[0].skeletons[0];
    broken.setU32(block + fixture::SkeletonField::kBones, size + 8);
    broken.setU32(block + fixture::SkeletonField::kBoneCount, 0);  // sought even for no bone
    EXPECT_EQ(readFailure(broken.bytes),
              "offset out of stream: no offset " + std::to_string(size + 8) + tail);

    broken = file;
    // Bones take 8 bytes each. One is stored, and fewer than 16 bytes follow from its start.
    broken.setU32(block + fixture::SkeletonField::kBoneCount, 2);
    EXPECT_EQ(readFailure(broken.bytes), "failed reading 16 Byte from file");

    broken = file;
    // This offset lies inside the data, so the seek passes, but 100 bytes cannot hold a node
    // record of 192.
    broken.setU32(file.models[0].nodes[0] + NodeField::kSibling, size - 100);
    EXPECT_EQ(readFailure(broken.bytes), "failed reading 192 Byte from file");
}

}  // namespace

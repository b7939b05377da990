// What `dffinfo --check` finds: one hand-built file per finding, each with nothing else
// wrong, and the files that the converter writes, which must pass.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "fixtures/model_file_builder.h"
#include "fixtures/reference_model.h"
#include "fixtures/rw_sections.h"
#include "rw/clump_section.h"
#include "samples/gallery_models.h"
#include "samples/sample_model.h"
#include "tests/convert/model_conversion.h"
#include "tests/rw/check_cases.h"
#include "tests/tools/dffinfo/dffinfo_support.h"

namespace {

using fixture::Bone;
using fixture::Material;
using fixture::Model;
using fixture::node;

// The findings as "error: TEXT" and "warning: TEXT" lines.
std::vector<std::string> findingLines(const DffDescription& description) {
    std::vector<std::string> lines;
    for (const RwFinding& finding : description.findings) {
        lines.push_back((finding.error ? "error: " : "warning: ") + finding.text);
    }
    return lines;
}

// Takes the bytes of a whole file through the same inspection that the converted models below go
// through, so both kinds of test compare the same lines.
std::vector<std::string> findingsOf(const Bytes& bytes) {
    return findingLines(inspectBytes(bytes));
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

class Check : public ::testing::TestWithParam<CheckCase> {};

// The rows below rest on this: as the unchanged clump has no findings, whatever a row reports
// comes from its own change.
TEST(Check, FindsNothingInAClumpOfEveryPart) {
    RwClumpSection clump = fixture::fullClump();
    EXPECT_EQ(findingsOf(written(clump)), std::vector<std::string>{});
}

TEST_P(Check, FindsWhatIsWrong) {
    EXPECT_EQ(findingsOf(bytesOf(GetParam())), GetParam().findings);
}

INSTANTIATE_TEST_SUITE_P(Errors, Check, ::testing::ValuesIn(checkErrorCases()), CaseName());
INSTANTIATE_TEST_SUITE_P(Warnings, Check, ::testing::ValuesIn(checkWarningCases()), CaseName());
INSTANTIATE_TEST_SUITE_P(Right, Check, ::testing::ValuesIn(checkRightCases()), CaseName());

// Frames that share a fault are one finding, with how many and the first, as the elements
// of a geometry's arrays are.
RwClumpSection withFrames(uint32_t count) {
    // Starts from the full clump and replaces its frames with a chain in which each is the child
    // of the one before. Names and bone ids are all different, so the result has none of the
    // faults that the test then adds.
    RwClumpSection clump = fixture::fullClump();
    RwFrameListSection& list = clump.frameList;
    // Both arrays must have the same length, because the entries at one index describe the same
    // frame.
    list.frames.allocate(count, nullptr);
    list.allocate(count, nullptr);
    for (uint32_t i = 0; i < count; ++i) {
        // Frame 0 gets 0 - 1 = -1 and is the only root; frame 3 gets parent 2. The cast comes
        // before the subtraction, to keep it signed.
        list.frames.at(i).parent = static_cast<int32_t>(i) - 1;
        list.at(i).name.emplace(("frame" + std::to_string(i)).c_str());
        // The bone id makes the frame a bone, which the check of equal names asks for. The
        // hierarchy is empty, so it has no entries that could bring findings.
        list.at(i).animation.emplace(static_cast<int32_t>(i),
                                     DataArray<StaticVector<unsigned int, 3>>());
    }
    return clump;
}

// Parent 4 of frame 2 is a later frame and -7 is neither -1 nor a frame, yet both count as one
// kind of fault. Frame 3 repeats the name of frame 1, and frame 5 that of frame 0. The pair
// reported first is the one whose repeat comes first, 1 and 3, and not the one with the lowest
// frame, 0 and 5.
TEST(CheckFrames, FramesThatShareAFaultAreOneFinding) {
    RwClumpSection clump = withFrames(6);
    RwFrameListSection& list = clump.frameList;
    list.frames.at(2).parent = 4;
    list.frames.at(5).parent = -7;
    list.frames.at(3).matrix[0][0] = kNaN;
    list.frames.at(4).matrix[3][2] = kInfinity;
    list.at(3).name.emplace("frame1");
    list.at(5).name.emplace("frame0");
    EXPECT_EQ(findingsOf(written(clump)),
              (std::vector<std::string>{
                  "error: 2 frames have a parent that is neither -1 nor an earlier frame (the "
                  "first: frame 2 has parent 4)",
                  "warning: 2 frames have matrices that are not finite (the first: frame 3)",
                  "warning: 2 bones have the frame name of an earlier bone (the first: frames 1 "
                  "and 3, \"frame1\")"}));
}

// ---- Converted models

struct ConvertedCase {
    // A model to convert and the findings its file must have. The name is a bare pointer, so its
    // text has to outlive the tests: a literal, or a string kept alive elsewhere.
    const char* name;
    Model model;
    std::vector<std::string> findings;
};

void PrintTo(const ConvertedCase& row, std::ostream* out) {
    *out << row.name;
}

// A skinned mesh of every vertex format there is, on a skeleton of four bones: the sample
// vertices name bones 0 to 3.
Model everyFormat() {
    Model model;
    // Four nodes for four bones, one bone to a node. The frames thus carry the ids 0 to 3, and no
    // hierarchy entry is left without a frame.
    fixture::Node root = node("root", {node("spine", {node("head")}), node("tail")});
    root.skeleton = std::vector<Bone>{{0, 0, 0}, {1, 0, 1}, {2, 0, 2}, {3, 0, 3}};
    model.nodes = {root};
    int32_t frame = 0;
    // One mesh for each format, in this order, so that geometry 3 is the first skinned one. The
    // functions below and their expected messages rely on these positions.
    for (uint32_t format : {fixture::format::kBare, fixture::format::kUv1, fixture::format::kUv2,
                            fixture::format::kSkinned, fixture::format::kSkinnedUv2}) {
        fixture::Mesh mesh = fixture::triangleMesh(format);
        // One matrix for each of bones 0 to 3 that the sample vertices name. Identity matches the
        // nodes' own pose, as the unchanged model must pass without a warning.
        mesh.boneMatrices = std::vector<fixture::Matrix>(4, fixture::identityMatrix());
        // Spreads the five meshes over nodes 0, 1, 2, 3 and 0 again, so that meshes hang below the
        // root too.
        mesh.node = frame++ % 4;
        model.meshes.push_back(mesh);
    }
    // The sixth mesh, geometry 5 in the messages: a larger one with both skin and second texture
    // coordinates.
    fixture::Mesh grid = fixture::gridMesh(fixture::format::kSkinnedUv2, 30, 20);
    grid.boneMatrices = std::vector<fixture::Matrix>(4, fixture::identityMatrix());
    model.meshes.push_back(grid);
    return model;
}

// What the converter copies as the model gives it, and --check warns of: bind matrices of
// another pose than the frames', weights that do not sum to 1, and bones of the skeleton
// that name the node of another, so that no frame carries their ids.
Model bindPoseOfElsewhere() {
    Model model = everyFormat();
    // The last mesh is the grid. Its four matrices now move by (1, 2, 3) while the nodes stay
    // where they were, so each of the 4 bones fails the comparison and the first is bone 0.
    model.meshes.back().boneMatrices =
        std::vector<fixture::Matrix>(4, fixture::translationMatrix(1, 2, 3));
    return model;
}

Model weightsOverOne() {
    Model model = everyFormat();
    // The sum is 3 x 0.5 = 1.5. Mesh 3 is the one of the plain skinned format, so the message
    // names geometry 3, vertex 2.
    model.meshes[3].vertices[2].weights = {0.5f, 0.5f, 0.5f, 0};
    return model;
}

Model bonesOfOneNode() {
    // A frame carries one bone id. With bones 1 and 2 on the same node the frame ends up with 2,
    // and the entry of bone 1 names an id that no frame has.
    Model model = everyFormat();
    (*model.nodes[0].skeleton)[2].node = 1;  // bones 1 and 2 both on the spine
    return model;
}

// Every vertex leads with the root bone at weight 0 once its slots are reversed.
Model leadingRootBone() {
    fixture::Mesh mesh = fixture::triangleMesh(fixture::format::kSkinned);
    for (fixture::Vertex& vertex : mesh.vertices) {
        // Reversed, the slots read bones 0, 0, 1, 2 with weights 0, 0, 0.25, 0.75. The sum stays
        // 1, and bone 0 comes first without any weight.
        vertex.bones = {2, 1, 0, 0};
        vertex.weights = {0.75f, 0.25f, 0, 0};
    }
    mesh.boneMatrices = std::vector<fixture::Matrix>(3, fixture::identityMatrix());
    Model model = fixture::singleMeshModel(mesh);
    // The skeleton names nodes 0, 1 and 2, so the single node of the model needs these two
    // children for bones 1 and 2.
    model.nodes[0].children = {node("a"), node("b")};
    model.nodes[0].skeleton = std::vector<Bone>{{0, 0, 0}, {1, 0, 1}, {2, 0, 2}};
    return model;
}

Model untextured() {
    fixture::Mesh mesh = fixture::triangleMesh();
    mesh.materials = {Material{{255, 255, 255, 255}, ""}};
    return fixture::singleMeshModel(mesh);
}

// The meshes have no node to hang on. The file must still get a frame, because the row expects no
// warning that the clump has none.
Model withoutNodes() {
    Model model;
    model.meshes = {fixture::triangleMesh(), fixture::triangleMesh(fixture::format::kUv2)};
    return model;
}

// Two nodes stand side by side at the top. The file must still have a single root frame, or the
// check would warn of several, and the row expects no findings.
Model severalTopLevelNodes() {
    Model model = fixture::singleMeshModel(fixture::triangleMesh());
    model.nodes.push_back(node("second", {node("child")}));
    return model;
}

// Every model of the sample's gallery, and the fixture models of the tests and benchmarks.
std::vector<ConvertedCase> fixtureModels() {
    std::vector<ConvertedCase> rows;
    static std::vector<std::string> names;
    names.reserve(64);
    const auto add = [&](std::string name, Model model) {
        names.push_back(std::move(name));
        rows.push_back({names.back().c_str(), std::move(model), {}});
    };
    for (const Model& model : galleryModels()) {
        std::string name = model.nodes[0].name;
        name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
        add("Gallery" + name, model);
    }
    using namespace fixture::format;
    const std::pair<const char*, uint32_t> formats[] = {{"Bare", kBare},
                                                        {"Uv1", kUv1},
                                                        {"Uv2", kUv2},
                                                        {"Skinned", kSkinned},
                                                        {"SkinnedUv2", kSkinnedUv2}};
    for (const auto& [name, format] : formats) {
        add(std::string("Triangle") + name, fixture::triangleModel("t", format));
    }
    add("Grid", fixture::singleMeshModel(fixture::gridMesh(kUv2, 40, 30), "grid"));
    add("Reference", fixture::referenceModel(1));
    return rows;
}

class Converted : public ::testing::TestWithParam<ConvertedCase> {};

TEST_P(Converted, PassesTheCheck) {
    // Goes the whole way from model to file to findings, so a fault in what the converter writes
    // shows up here as a finding.
    const Bytes file = convertedByTheRun(GetParam().model);
    // A failure recorded inside the helper does not end this test by itself. Stopping here keeps
    // the inspection from adding messages about bytes that are not a proper result.
    ASSERT_FALSE(HasFailure()) << "the run writes one file";
    const DffDescription description = inspectBytes(file);
    // Checked apart from the findings, with the reader's error shown, since a file that could not
    // be read might otherwise pass with an empty list.
    EXPECT_TRUE(description.read) << description.error;
    EXPECT_EQ(findingLines(description), GetParam().findings);
}

INSTANTIATE_TEST_SUITE_P(
    FixtureModels, Converted,
    ::testing::Values(ConvertedCase{"SampleFigure", sampleFigure(), {}},
                      ConvertedCase{"EveryVertexFormat", everyFormat(), {}},
                      ConvertedCase{"LeadingRootBone", leadingRootBone(), {}},
                      ConvertedCase{"Untextured", untextured(), {}},
                      ConvertedCase{"WithoutNodes", withoutNodes(), {}},
                      ConvertedCase{
                          "DenseSkinned", fixture::denseModel(3, fixture::format::kSkinned), {}},
                      ConvertedCase{"SeveralTopLevelNodes", severalTopLevelNodes(), {}}),
    CaseName());

INSTANTIATE_TEST_SUITE_P(Fixtures, Converted, ::testing::ValuesIn(fixtureModels()), CaseName());

// The converter passes these flaws of the model on, so warnings are the expected result. Geometry
// 5 is the grid and geometry 3 the plain skinned mesh of everyFormat(). A change to the order of
// its meshes changes these messages.
INSTANTIATE_TEST_SUITE_P(
    WarningsOfTheModelData, Converted,
    ::testing::Values(
        ConvertedCase{"BindPoseOfElsewhere",
                      bindPoseOfElsewhere(),
                      {"warning: geometry 5: 4 bones' inverse bind matrices do not invert their "
                       "frames' world matrices within 1e-3 (the first: bone 0, frame 0)"}},
        ConvertedCase{"WeightsOverOne",
                      weightsOverOne(),
                      {"warning: geometry 3: the weights of 1 skin vertex do not sum to 1 (the "
                       "first: vertex 2)"}},
        ConvertedCase{"BonesOfOneNode",
                      bonesOfOneNode(),
                      {"warning: 1 bone hierarchy entry names a bone id that no frame carries (the "
                       "first: frame 0, entry 1, bone 1)"}}),
    CaseName());

}  // namespace

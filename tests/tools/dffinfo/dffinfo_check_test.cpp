// What `dffinfo --check` finds: one hand-built file per finding, each with nothing else
// wrong, and the files that the converter writes, which must pass.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "fixtures/model_file_builder.h"
#include "fixtures/rw_sections.h"
#include "rw/clump_section.h"
#include "samples/sample_model.h"
#include "tests/convert/model_conversion.h"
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

std::vector<std::string> findingsOf(const Bytes& bytes) {
    return findingLines(inspectBytes(bytes));
}

// Where the first section of an id starts, by the walk of dffinfo itself.
uint32_t offsetOf(const Bytes& bytes, uint32_t id) {
    class Finder final : public DffTreeVisitor {
      public:
        explicit Finder(uint32_t wanted) : id(wanted) {}
        void section(const DffSectionEntry& entry, bool) override {
            if (!entry.stray && entry.id == id && offset == UINT32_MAX) {
                offset = entry.offset;
            }
        }
        void endChildren() override {}
        const uint32_t id;
        uint32_t offset = UINT32_MAX;
    } finder(id);
    inspectBytes(bytes, &finder);
    EXPECT_NE(finder.offset, UINT32_MAX) << "no section 0x" << std::hex << id;
    return finder.offset;
}

// Sets the word at `offset` in the first section of `id` (offset 4 is the content size, 12
// the first word of the content).
void setWord(Bytes& bytes, uint32_t id, uint32_t offset, uint32_t value) {
    std::memcpy(bytes.data() + offsetOf(bytes, id) + offset, &value, 4);
}

RwGeometrySection& geometryOf(RwClumpSection& clump) {
    return clump.geometryList.at(0);
}
RwSkinSection& skinOf(RwClumpSection& clump) {
    return *geometryOf(clump).skin;
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

struct CheckCase {
    const char* name;
    std::function<void(RwClumpSection&)> change;
    std::function<void(Bytes&)> patch;
    std::vector<std::string> findings;
};

void PrintTo(const CheckCase& row, std::ostream* out) {
    *out << row.name;
}

class Check : public ::testing::TestWithParam<CheckCase> {};

TEST(Check, FindsNothingInAClumpOfEveryPart) {
    RwClumpSection clump = fixture::fullClump();
    EXPECT_EQ(findingsOf(written(clump)), std::vector<std::string>{});
}

TEST_P(Check, FindsWhatIsWrong) {
    const CheckCase& row = GetParam();
    RwClumpSection clump = fixture::fullClump();
    if (row.change) {
        row.change(clump);
    }
    Bytes bytes = written(clump);
    if (row.patch) {
        row.patch(bytes);
    }
    EXPECT_EQ(findingsOf(bytes), row.findings);
}

const auto kNothing = [](RwClumpSection&) {};

INSTANTIATE_TEST_SUITE_P(
    Errors, Check,
    ::testing::Values(
        CheckCase{"SectionPastItsParent",
                  kNothing,
                  [](Bytes& bytes) { setWord(bytes, kRwFrameNameId, 4, 3 + 4); },
                  {"error: the frame name section 0x253F2FE at 244 does not fit in its parent "
                   "or the file"}},
        CheckCase{"AtomicFramePastTheFrames",
                  [](RwClumpSection& clump) { clump.atomics.at(0).frameIndex() = 2; },
                  {},
                  {"error: atomic 0 names frame 2, but the clump has 2 frames"}},
        CheckCase{"AtomicGeometryPastTheGeometries",
                  [](RwClumpSection& clump) { clump.atomics.at(0).geometryIndex() = 1; },
                  {},
                  {"error: atomic 0 names geometry 1, but the clump has 1 geometry"}},
        CheckCase{"ParentNotEarlier",
                  [](RwClumpSection& clump) { clump.frameList.frames.at(1).parent = 1; },
                  {},
                  {"error: frame 1 has parent 1: a parent is -1 or an earlier frame"}},
        CheckCase{"ParentPastTheFrames",
                  [](RwClumpSection& clump) { clump.frameList.frames.at(1).parent = 7; },
                  {},
                  {"error: frame 1 has parent 7: a parent is -1 or an earlier frame"}},
        CheckCase{"TriangleVertexPastTheVertices",
                  [](RwClumpSection& clump) {
                      geometryOf(clump).triangles.at(0) = MeshFace{1, 0, 0, 3};
                  },
                  {},
                  {"error: geometry 0: 1 triangle names a vertex at or past the 3 vertices "
                   "(the first: triangle 0, vertex 3)"}},
        CheckCase{"BinMeshIndexPastTheVertices",
                  [](RwClumpSection& clump) { geometryOf(clump).binMesh.at(0).at(2) = 5; },
                  {},
                  {"error: geometry 0: 1 bin mesh index is at or past the 3 vertices (the "
                   "first: split 0, vertex 5)"}},
        CheckCase{"TriangleMaterialPastTheList",
                  [](RwClumpSection& clump) { geometryOf(clump).triangles.at(0).material = 1; },
                  {},
                  {"error: geometry 0: 1 triangle names a material past the 1 of the material "
                   "list (the first: triangle 0, material 1)"}},
        CheckCase{"SplitMaterialPastTheList",
                  [](RwClumpSection& clump) { geometryOf(clump).binMesh.at(0).materialIndex = 1; },
                  {},
                  {"error: geometry 0: bin mesh split 0 names material 1, past the 1 of the "
                   "material list"}},
        CheckCase{"SkinBonePastTheBones",
                  [](RwClumpSection& clump) {
                      skinOf(clump).boneIndices.at(2) = VertexBone<unsigned char>{{1, 3, 0, 0}};
                  },
                  {},
                  {"error: geometry 0: 1 skin vertex names a bone at or past the skin's 3 "
                   "bones (the first: vertex 2, bone 3)"}},
        CheckCase{"UsedBoneListMissesABoneWithWeight",
                  [](RwClumpSection& clump) {
                      const unsigned char first = 1;
                      skinOf(clump).usedBones.allocate(1, &first);
                  },
                  {},
                  {"error: geometry 0: the used-bone list misses bones that carry weight: 2"}},
        CheckCase{"SkinOfOtherVertices",
                  [](RwClumpSection& clump) {
                      RwSkinSection& skin = skinOf(clump);
                      const VertexBone<unsigned char> bones[4] = {
                          {{1, 2, 0, 0}}, {{1, 2, 0, 0}}, {{1, 2, 0, 0}}, {{1, 2, 0, 0}}};
                      const VertexBone<float> weights[4] = {{{0.5f, 0.5f, 0, 0}},
                                                            {{0.5f, 0.5f, 0, 0}},
                                                            {{0.5f, 0.5f, 0, 0}},
                                                            {{0.5f, 0.5f, 0, 0}}};
                      skin.boneIndices.allocate(4, bones);
                      skin.boneWeights.allocate(4, weights);
                      // So that what the readers take for the weights names no other bone.
                      const unsigned char used[3] = {0, 1, 2};
                      skin.usedBones.allocate(3, used);
                  },
                  {},
                  {"error: geometry 0: the skin's 291 bytes are not what its counts and the "
                   "geometry's 3 vertices make"}},
        CheckCase{"BinMeshOfOtherTriangles",
                  [](RwClumpSection& clump) {
                      const unsigned int six[6] = {0, 1, 2, 2, 1, 0};
                      geometryOf(clump).binMesh.at(0).allocate(6, six);
                  },
                  {},
                  {"error: geometry 0: the bin mesh holds 6 indices, but the geometry's 1 "
                   "triangle make 3"}},
        CheckCase{"MorphTargetsOfOtherCounts",
                  kNothing,
                  [](Bytes& bytes) { setWord(bytes, kRwGeometryId, 12 + 12 + 12, 2); },
                  {"error: geometry 0: its Struct's 180 bytes are not what its counts make (3 "
                   "vertices, 1 triangle, 2 morph targets)"}}),
    CaseName());

INSTANTIATE_TEST_SUITE_P(
    Warnings, Check,
    ::testing::Values(
        CheckCase{"UsedBoneCountOfZero",
                  [](RwClumpSection& clump) { skinOf(clump).usedBones.allocate(0, nullptr); },
                  {},
                  {"warning: geometry 0: the skin's used-bone count is 0 in a skin of 3 bones: "
                   "readers take it for the older skin layout"}},
        CheckCase{"StringSectionWithoutBytes",
                  [](RwClumpSection& clump) {
                      geometryOf(clump).materialList.at(0).texture->name.resize(0);
                  },
                  {},
                  {"warning: the string section at 657 holds no bytes: readers read an empty "
                   "name as whatever their buffer held"}},
        CheckCase{"SeveralRootFrames",
                  [](RwClumpSection& clump) { clump.frameList.frames.at(1).parent = -1; },
                  {},
                  {"warning: more than one root frame (0, 1): readers attach only frame 0's "
                   "tree to the clump"}},
        CheckCase{"NoFrames",
                  [](RwClumpSection& clump) {
                      clump.frameList.frames.allocate(0, nullptr);
                      clump.frameList.allocate(0, nullptr);
                      clump.atomics.allocate(0, nullptr);
                      clump.lights.allocate(0, nullptr);
                  },
                  {},
                  {"warning: the clump has no frames: readers refuse it, or leave its atomics "
                   "without a frame"}},
        CheckCase{"WeightsThatDoNotSumTo1",
                  [](RwClumpSection& clump) {
                      skinOf(clump).boneWeights.at(1) = VertexBone<float>{{0.75f, 0.248f, 0, 0}};
                  },
                  {},
                  {"warning: geometry 0: the weights of 1 skin vertex do not sum to 1 (the "
                   "first: vertex 1)"}},
        CheckCase{"PositionNotFinite",
                  [](RwClumpSection& clump) { geometryOf(clump).positions.at(1).x = kNaN; },
                  {},
                  {"warning: geometry 0: 1 position is not finite (the first: vertex 1)"}},
        CheckCase{"NormalsNotFinite",
                  [](RwClumpSection& clump) {
                      geometryOf(clump).normals.at(1).z = kInfinity;
                      geometryOf(clump).normals.at(2).y = -kInfinity;
                  },
                  {},
                  {"warning: geometry 0: 2 normals are not finite (the first: vertex 1)"}},
        CheckCase{
            "FrameMatrixNotFinite",
            [](RwClumpSection& clump) { clump.frameList.frames.at(1).matrix[3][1] = kInfinity; },
            {},
            {"warning: frame 1: its matrix is not finite"}},
        CheckCase{
            "BoneMatrixNotFinite",
            [](RwClumpSection& clump) { skinOf(clump).inverseBoneMatrices.at(1).values[5] = kNaN; },
            {},
            {"warning: geometry 0: 1 inverse bone matrix is not finite (the first: bone "
             "1)"}},
        CheckCase{"BinMeshTotalOtherThanItsSplits",
                  kNothing,
                  [](Bytes& bytes) { setWord(bytes, kRwBinMeshId, 12 + 8, 4); },
                  {"warning: geometry 0: the bin mesh gives its index total as 4, but its splits "
                   "hold 3"}},
        CheckCase{"BonesOfOneName",
                  [](RwClumpSection& clump) { clump.frameList.at(1).name.emplace("root"); },
                  {},
                  {"warning: frames 0 and 1 are bones of the same name \"root\""}},
        // The reports and the readers cut a name at its first zero byte.
        CheckCase{"BonesOfOneNameOnceCutAtAZero",
                  [](RwClumpSection& clump) { clump.frameList.at(1).name.emplace("root\0", 5); },
                  {},
                  {"warning: frames 0 and 1 are bones of the same name \"root\""}}),
    CaseName());

// Frames that share a fault are one finding, with how many and the first, as the elements
// of a geometry's arrays are.
RwClumpSection withFrames(uint32_t count) {
    RwClumpSection clump = fixture::fullClump();
    RwFrameListSection& list = clump.frameList;
    list.frames.allocate(count, nullptr);
    list.allocate(count, nullptr);
    for (uint32_t i = 0; i < count; ++i) {
        list.frames.at(i).parent = static_cast<int32_t>(i) - 1;
        list.at(i).name.emplace(("frame" + std::to_string(i)).c_str());
        list.at(i).animation.emplace(static_cast<int32_t>(i),
                                     DataArray<StaticVector<unsigned int, 3>>());
    }
    return clump;
}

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
    fixture::Node root = node("root", {node("spine", {node("head")}), node("tail")});
    root.skeleton = std::vector<Bone>{{0, 0, 0}, {1, 0, 1}, {2, 0, 2}, {3, 0, 3}};
    model.nodes = {root};
    int32_t frame = 0;
    for (uint32_t format : {fixture::format::kBare, fixture::format::kUv1, fixture::format::kUv2,
                            fixture::format::kSkinned, fixture::format::kSkinnedUv2}) {
        fixture::Mesh mesh = fixture::triangleMesh(format);
        mesh.boneMatrices = std::vector<fixture::Matrix>(4, fixture::identityMatrix());
        mesh.node = frame++ % 4;
        model.meshes.push_back(mesh);
    }
    fixture::Mesh grid = fixture::gridMesh(fixture::format::kSkinnedUv2, 30, 20);
    grid.boneMatrices = std::vector<fixture::Matrix>(4, fixture::translationMatrix(1, 2, 3));
    model.meshes.push_back(grid);
    return model;
}

// Every vertex leads with the root bone at weight 0 once its slots are reversed.
Model leadingRootBone() {
    fixture::Mesh mesh = fixture::triangleMesh(fixture::format::kSkinned);
    for (fixture::Vertex& vertex : mesh.vertices) {
        vertex.bones = {2, 1, 0, 0};
        vertex.weights = {0.75f, 0.25f, 0, 0};
    }
    mesh.boneMatrices = std::vector<fixture::Matrix>(3, fixture::identityMatrix());
    Model model = fixture::singleMeshModel(mesh);
    model.nodes[0].children = {node("a"), node("b")};
    model.nodes[0].skeleton = std::vector<Bone>{{0, 0, 0}, {1, 0, 1}, {2, 0, 2}};
    return model;
}

Model untextured() {
    fixture::Mesh mesh = fixture::triangleMesh();
    mesh.materials = {Material{{255, 255, 255, 255}, ""}};
    return fixture::singleMeshModel(mesh);
}

Model withoutNodes() {
    Model model;
    model.meshes = {fixture::triangleMesh(), fixture::triangleMesh(fixture::format::kUv2)};
    return model;
}

Model severalTopLevelNodes() {
    Model model = fixture::singleMeshModel(fixture::triangleMesh());
    model.nodes.push_back(node("second", {node("child")}));
    return model;
}

class Converted : public ::testing::TestWithParam<ConvertedCase> {};

TEST_P(Converted, PassesTheCheck) {
    const Bytes file = convertedByTheRun(GetParam().model);
    ASSERT_FALSE(HasFailure()) << "the run writes one file";
    const DffDescription description = inspectBytes(file);
    EXPECT_TRUE(description.read) << description.error;
    EXPECT_EQ(findingLines(description), GetParam().findings);
}

INSTANTIATE_TEST_SUITE_P(
    FixtureModels, Converted,
    ::testing::Values(
        ConvertedCase{"SampleFigure", sampleFigure(), {}},
        ConvertedCase{"EveryVertexFormat", everyFormat(), {}},
        ConvertedCase{"LeadingRootBone", leadingRootBone(), {}},
        ConvertedCase{"Untextured", untextured(), {}},
        ConvertedCase{"WithoutNodes", withoutNodes(), {}},
        ConvertedCase{"DenseSkinned", fixture::denseModel(3, fixture::format::kSkinned), {}},
        ConvertedCase{"SeveralTopLevelNodes",
                      severalTopLevelNodes(),
                      {"warning: more than one root frame (0, 1): readers attach only frame 0's "
                       "tree to the clump"}}),
    CaseName());

}  // namespace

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

// Gives the first section of an id another content, and every section around it the size
// that follows.
void replaceContent(Bytes& bytes, uint32_t id, const Bytes& content) {
    class Sections final : public DffTreeVisitor {
      public:
        void section(const DffSectionEntry& entry, bool) override {
            if (!entry.stray) {
                entries.push_back(entry);
            }
        }
        void endChildren() override {}
        std::vector<DffSectionEntry> entries;
    } sections;
    inspectBytes(bytes, &sections);
    const uint32_t at = offsetOf(bytes, id);
    uint32_t size;
    std::memcpy(&size, bytes.data() + at + 4, 4);
    const uint32_t grown = static_cast<uint32_t>(content.size()) - size;
    for (const DffSectionEntry& entry : sections.entries) {
        if (entry.offset < at && at < entry.offset + 12 + entry.size) {
            const uint32_t bigger = entry.size + grown;
            std::memcpy(bytes.data() + entry.offset + 4, &bigger, 4);
        }
    }
    const uint32_t newSize = static_cast<uint32_t>(content.size());
    std::memcpy(bytes.data() + at + 4, &newSize, 4);
    bytes.erase(bytes.begin() + at + 12, bytes.begin() + at + 12 + size);
    bytes.insert(bytes.begin() + at + 12, content.begin(), content.end());
}

// The skin of fullClump() in the layout of releases before 3.4: no used-bone list, a word
// before each of its four matrices, no trailer.
Bytes olderSkin() {
    Bytes matrices;
    const float bind[4][16] = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1},
                               {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -2, 0, 1},
                               {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1},
                               {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
    for (const auto& matrix : bind) {
        Bytes floats(64);
        std::memcpy(floats.data(), matrix, 64);
        matrices = cat({matrices, u32s({0xFFFFFFFF}), floats});
    }
    const Bytes bones = u32s({0x0201, 0x0201, 0x0201});  // bones 1 and 2 for each vertex
    const Bytes weights = f32s({0.75f, 0.25f, 0, 0, 0.75f, 0.25f, 0, 0, 0.75f, 0.25f, 0, 0});
    return cat({fromHex("04 00 00 00"),  // 4 bones, no used-bone list, maximum weights unset
                bones, weights, matrices});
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
                  {"error: the frame name section 0x253F2FE at 0xf4 does not fit in its parent "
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
                   "vertices, 1 triangle, 2 morph targets)"}},
        // Readers pick 16- or 32-bit indices by the total.
        CheckCase{"BinMeshTotalOtherThanItsSplits",
                  kNothing,
                  [](Bytes& bytes) { setWord(bytes, kRwBinMeshId, 12 + 8, 4); },
                  {"error: geometry 0: the bin mesh gives its index total as 4, but its splits "
                   "hold 3"}},
        CheckCase{"TrianglesWithoutBinMeshSplits",
                  [](RwClumpSection& clump) { geometryOf(clump).binMesh.resize(0); },
                  {},
                  {"error: geometry 0: the bin mesh has no splits for the geometry's 1 "
                   "triangle"}},
        CheckCase{"MoreThanFourWeightsPerVertex",
                  kNothing,
                  // bone count 3, used-bone count 2, 5 weights per vertex, padding
                  [](Bytes& bytes) { setWord(bytes, kRwSkinId, 12, 0x00050203); },
                  {"error: geometry 0: the skin gives 5 weights per vertex, more than the 4 that "
                   "readers take"}},
        CheckCase{"TextureNameLongerThanReadersCopy",
                  [](RwClumpSection& clump) {
                      geometryOf(clump).materialList.at(0).texture->name.assign(
                          std::string(128, 'n').c_str());
                  },
                  {},
                  {"error: 1 string section of a texture is longer than the 128 bytes that "
                   "readers copy texture and mask names into (the first: 132 bytes at 0x291)",
                   "warning: geometry 0: 1 material has a texture or mask name of 32 bytes or "
                   "more, of which readers keep 31 (the first: material 0, \"" +
                       std::string(128, 'n') + "\")"}},
        CheckCase{"HierarchyEntryIndexPastTheEntries",
                  [](RwClumpSection& clump) {
                      clump.frameList.at(0).animation->hierarchy.at(1).values[1] = 2;
                  },
                  {},
                  {"error: 1 bone hierarchy entry has an index at or past the entry count of the "
                   "hierarchy (the first: frame 0, entry 1, index 2)"}},
        CheckCase{"HierarchyIdTwice",
                  [](RwClumpSection& clump) {
                      clump.frameList.at(0).animation->hierarchy.at(1).values[0] = 0;
                  },
                  {},
                  // Bone 1 is then the bone of frame 0 too.
                  {"warning: geometry 0: 1 bone's inverse bind matrix does not invert its "
                   "frame's world matrix within 1e-3 (the first: bone 1, frame 0)",
                   "error: 1 bone hierarchy entry has the bone id of an earlier entry of the "
                   "hierarchy (the first: frame 0, entries 0 and 1, bone 0)"}},
        CheckCase{"HierarchyVersionOtherThan0x100",
                  kNothing,
                  [](Bytes& bytes) { setWord(bytes, kRwBoneHierarchyId, 12, 0x101); },
                  {"error: 1 bone hierarchy has a version other than 0x100 (the first: 0x101 at "
                   "0xbc)"}},
        CheckCase{"FlagsWordOfAScaledMatrix",
                  [](RwClumpSection& clump) {
                      clump.frameList.frames.at(1).matrix[0][0] = 2;
                      skinOf(clump).inverseBoneMatrices.at(1).values[0] = 0.5f;
                  },
                  {},
                  {"error: 1 frame's flags word claims what the matrix is not (the first: frame 1 "
                   "claims 0x3, its matrix is 0x2): engines that trust the word invert the "
                   "matrix wrongly"}},
        CheckCase{"FlagsWordOfAMovedIdentity",
                  [](RwClumpSection& clump) { clump.frameList.frames.at(1).flagsHigh = 2; },
                  {},
                  {"error: 1 frame's flags word claims what the matrix is not (the first: frame 1 "
                   "claims 0x20003, its matrix is 0x3): engines that trust the word invert the "
                   "matrix wrongly"}},
        // Read all the same, by its size.
        CheckCase{"SkinLaidOutBeforeItsStamp",
                  kNothing,
                  [](Bytes& bytes) { replaceContent(bytes, kRwSkinId, olderSkin()); },
                  {"error: 1 section is laid out for another release than stamped (the first: "
                   "the skin section 0x116 at 0x49d, stamped 3.6.0.3, is laid out as before "
                   "3.4, with marked matrices)"}},
        CheckCase{"GeometryStructWithLightingStampedLater",
                  [](RwClumpSection& clump) { clump.setVersion(RwVersion::of(0x33002)); },
                  [](Bytes& bytes) { setWord(bytes, kRwGeometryId, 12 + 8, 0x1803FFFF); },
                  {"error: 1 section is laid out for another release than stamped (the first: "
                   "the Struct section 0x1 at 0x161, stamped 3.6.0.3, is laid out as before 3.4, "
                   "with lighting floats)",
                   "warning: 1 section has another version stamp than the file's first, 3.3.0.2 "
                   "(the first: the Struct section 0x1 at 0x161, 3.6.0.3)"}},
        CheckCase{"ClumpStructOfTheAtomicCountAloneStampedLater",
                  [](RwClumpSection& clump) { clump.setVersion(RwVersion::of(0x32000)); },
                  [](Bytes& bytes) { setWord(bytes, kRwClumpId, 12 + 8, 0x1803FFFF); },
                  {"error: 1 section is laid out for another release than stamped (the first: "
                   "the Struct section 0x1 at 0xc, stamped 3.6.0.3, is laid out as up to "
                   "3.3.0.0, with the atomic count alone)",
                   "warning: 1 section has another version stamp than the file's first, 3.2.0.0 "
                   "(the first: the Struct section 0x1 at 0xc, 3.6.0.3)"}}),
    CaseName());

INSTANTIATE_TEST_SUITE_P(
    Warnings, Check,
    ::testing::Values(
        CheckCase{"UsedBoneCountOfZero",
                  [](RwClumpSection& clump) {
                      // Four bones: of three, the two layouts have the same size.
                      RwSkinSection& skin = skinOf(clump);
                      StaticVector<float, 16> matrices[4];
                      for (uint32_t i = 0; i < 3; ++i) {
                          matrices[i] = skin.inverseBoneMatrices.at(i);
                      }
                      matrices[3] = matrices[2];
                      skin.inverseBoneMatrices.allocate(4, matrices);
                      skin.usedBones.allocate(0, nullptr);
                  },
                  {},
                  {"warning: geometry 0: the skin's used-bone count is 0 in a skin of 4 bones: "
                   "readers take it for the older skin layout"}},
        CheckCase{"StringSectionWithoutBytes",
                  [](RwClumpSection& clump) {
                      geometryOf(clump).materialList.at(0).texture->name.resize(0);
                  },
                  {},
                  {"warning: the string section at 0x291 holds no bytes: readers read an empty "
                   "name as whatever their buffer held"}},
        CheckCase{"SeveralRootFrames",
                  [](RwClumpSection& clump) { clump.frameList.frames.at(1).parent = -1; },
                  {},
                  {"warning: more than one root frame: frames under root 1 do not follow the "
                   "clump in engines that attach only frame 0's tree",
                   "warning: 1 bone hierarchy entry names a bone not under the hierarchy's frame "
                   "(the first: frame 0, entry 1, bone 1 on frame 1): engines leave such bones "
                   "behind when that frame moves"}},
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
        CheckCase{"BonesOfOneName",
                  [](RwClumpSection& clump) { clump.frameList.at(1).name.emplace("root"); },
                  {},
                  {"warning: frames 0 and 1 are bones of the same name \"root\""}},
        // The reports and the readers cut a name at its first zero byte.
        CheckCase{"BonesOfOneNameOnceCutAtAZero",
                  [](RwClumpSection& clump) { clump.frameList.at(1).name.emplace("root\0", 5); },
                  {},
                  {"warning: frames 0 and 1 are bones of the same name \"root\""}},
        CheckCase{"TextureCoordinateNotFinite",
                  [](RwClumpSection& clump) { geometryOf(clump).uvMap2.at(1).u = kNaN; },
                  {},
                  {"warning: geometry 0: 1 texture coordinate of set 2 is not finite (the first: "
                   "vertex 1)"}},
        CheckCase{
            "BoundingSphereNotFinite",
            [](RwClumpSection& clump) { geometryOf(clump).boundingSphere.radius = kInfinity; },
            {},
            {"warning: geometry 0: its bounding sphere is not finite"}},
        CheckCase{"StampOfALaterRelease",
                  kNothing,
                  // 3.7.0.3, build 0xFFFF
                  [](Bytes& bytes) { setWord(bytes, kRwFrameNameId, 8, 0x1C03FFFF); },
                  {"warning: 1 section has another version stamp than the file's first, 3.6.0.3 "
                   "(the first: the frame name section 0x253F2FE at 0xf4, 3.7.0.3)",
                   "warning: 1 section has a version stamp outside the releases that readers "
                   "know, 3.1 to 3.6.0.3 (the first: the frame name section 0x253F2FE at 0xf4, "
                   "3.7.0.3)"}},
        CheckCase{"StampOfAnEarlierRelease",
                  kNothing,
                  // 3.0.2.0, in the old unpacked form
                  [](Bytes& bytes) { setWord(bytes, kRwFrameNameId, 8, 0x302); },
                  {"warning: 1 section has another version stamp than the file's first, 3.6.0.3 "
                   "(the first: the frame name section 0x253F2FE at 0xf4, 3.0.2.0)",
                   "warning: 1 section has a version stamp outside the releases that readers "
                   "know, 3.1 to 3.6.0.3 (the first: the frame name section 0x253F2FE at 0xf4, "
                   "3.0.2.0)"}},
        // A game's library refuses the sections stamped newer than itself.
        CheckCase{"SectionsOfSeveralStamps",
                  kNothing,
                  [](Bytes& bytes) { setWord(bytes, kRwFrameNameId, 8, 0x1003FFFF); },
                  {"warning: 1 section has another version stamp than the file's first, 3.6.0.3 "
                   "(the first: the frame name section 0x253F2FE at 0xf4, 3.4.0.3)"}},
        CheckCase{"BoundingSphereLeavingOutVertices",
                  [](RwClumpSection& clump) { geometryOf(clump).boundingSphere.radius = 1; },
                  {},
                  {"warning: geometry 0: its bounding sphere leaves out 2 vertices (the first: "
                   "vertex 0): engines cull the geometry while it is in view"}},
        CheckCase{"TextureNameOf32Bytes",
                  [](RwClumpSection& clump) {
                      geometryOf(clump).materialList.at(0).texture->name.assign(
                          std::string(32, 't').c_str());
                  },
                  {},
                  {"warning: geometry 0: 1 material has a texture or mask name of 32 bytes or "
                   "more, of which readers keep 31 (the first: material 0, \"" +
                   std::string(32, 't') + "\")"}},
        CheckCase{"MaskNameOf32Bytes",
                  [](RwClumpSection& clump) {
                      geometryOf(clump).materialList.at(0).texture->maskName.assign(
                          std::string(32, 'm').c_str());
                  },
                  {},
                  {"warning: geometry 0: 1 material has a texture or mask name of 32 bytes or "
                   "more, of which readers keep 31 (the first: material 0, \"" +
                   std::string(32, 'm') + "\")"}},
        // The hierarchy on the child, whose parent is the first bone.
        CheckCase{"BoneOutsideItsHierarchy",
                  [](RwClumpSection& clump) {
                      std::swap(clump.frameList.at(0).animation->hierarchy,
                                clump.frameList.at(1).animation->hierarchy);
                  },
                  {},
                  {"warning: 1 bone hierarchy entry names a bone not under the hierarchy's frame "
                   "(the first: frame 1, entry 0, bone 0 on frame 0): engines leave such bones "
                   "behind when that frame moves"}},
        // DragonFF's import stops at such an entry; the skin's bone indices count it.
        CheckCase{"HierarchyIdThatNoFrameCarries",
                  [](RwClumpSection& clump) {
                      clump.frameList.at(0).animation->hierarchy.at(1).values[0] = 7;
                  },
                  {},
                  {"warning: 1 bone hierarchy entry names a bone id that no frame carries (the "
                   "first: frame 0, entry 1, bone 7)"}},
        CheckCase{"BindMatrixOfAnotherPose",
                  [](RwClumpSection& clump) {
                      skinOf(clump).inverseBoneMatrices.at(1).values[13] = -1.99f;
                  },
                  {},
                  {"warning: geometry 0: 1 bone's inverse bind matrix does not invert its "
                   "frame's world matrix within 1e-3 (the first: bone 1, frame 1)"}}),
    CaseName());

// What is right, though the check once took it, or might take it, for wrong.
INSTANTIATE_TEST_SUITE_P(
    Right, Check,
    ::testing::Values(
        CheckCase{"BindMatrixWithinItsTolerance",
                  [](RwClumpSection& clump) {
                      skinOf(clump).inverseBoneMatrices.at(1).values[13] = -2.0009f;
                  },
                  {},
                  {}},
        // Below 3.4 skins have no used-bone list, and the older layout.
        CheckCase{"AFileOfAnEarlierRelease",
                  [](RwClumpSection& clump) { clump.setVersion(RwVersion::of(0x33002)); },
                  {},
                  {}},
        CheckCase{"AFileOfStampsOfTheOldForm",
                  [](RwClumpSection& clump) { clump.setVersion(RwVersion::of(0x31000)); },
                  {},
                  {}},
        CheckCase{"UsedBoneCountOfZeroInTheOlderLayout",
                  [](RwClumpSection& clump) { clump.setVersion(RwVersion::of(0x33002)); },
                  [](Bytes& bytes) { replaceContent(bytes, kRwSkinId, olderSkin()); },
                  {}},
        CheckCase{"FlagsWordOfAMirroredRotation",
                  [](RwClumpSection& clump) {
                      clump.frameList.frames.at(1).matrix[0][0] = -1;
                      skinOf(clump).inverseBoneMatrices.at(1).values[0] = -1;
                  },
                  {},
                  {}},
        CheckCase{"FlagsWordOfARotationWithinItsTolerance",
                  [](RwClumpSection& clump) {
                      clump.frameList.frames.at(1).matrix[0][0] = 1.0004f;
                      clump.frameList.frames.at(1).matrix[1][0] = 0.0009f;
                  },
                  {},
                  {}},
        CheckCase{"TextureNameOf31Bytes",
                  [](RwClumpSection& clump) {
                      geometryOf(clump).materialList.at(0).texture->name.assign(
                          std::string(31, 't').c_str());
                  },
                  {},
                  {}}),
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
    grid.boneMatrices = std::vector<fixture::Matrix>(4, fixture::identityMatrix());
    model.meshes.push_back(grid);
    return model;
}

// What the converter copies as the model gives it, and --check warns of: bind matrices of
// another pose than the frames', weights that do not sum to 1, and bones of the skeleton
// that name the node of another, so that no frame carries their ids.
Model bindPoseOfElsewhere() {
    Model model = everyFormat();
    model.meshes.back().boneMatrices =
        std::vector<fixture::Matrix>(4, fixture::translationMatrix(1, 2, 3));
    return model;
}

Model weightsOverOne() {
    Model model = everyFormat();
    model.meshes[3].vertices[2].weights = {0.5f, 0.5f, 0.5f, 0};
    return model;
}

Model bonesOfOneNode() {
    Model model = everyFormat();
    (*model.nodes[0].skeleton)[2].node = 1;  // bones 1 and 2 both on the spine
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
    const Bytes file = convertedByTheRun(GetParam().model);
    ASSERT_FALSE(HasFailure()) << "the run writes one file";
    const DffDescription description = inspectBytes(file);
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

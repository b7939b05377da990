#include "tests/rw/check_cases.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <ostream>

#include "fixtures/rw_sections.h"
#include "rw/rw_version.h"
#include "rw/section_ids.h"
#include "rw/section_walk.h"
#include "stream/memory_in_stream.h"
#include "tests/rw/section_bytes.h"

namespace {

// Every header of the tree, handed to `tree`.
void walk(const Bytes& bytes, RwSectionVisitor& tree) {
    RsMemoryInStream file(std::vector<unsigned char>(bytes.begin(), bytes.end()));
    walkSections(file, &tree);
}

}  // namespace

uint32_t offsetOf(const Bytes& bytes, uint32_t id) {
    class Finder final : public RwSectionVisitor {
      public:
        explicit Finder(uint32_t wanted) : id(wanted) {}
        void section(const RwSectionEntry& entry, bool) override {
            if (!entry.stray && entry.id == id && offset == UINT32_MAX) {
                offset = entry.offset;
            }
        }
        void endChildren() override {}
        const uint32_t id;
        uint32_t offset = UINT32_MAX;
    } finder(id);
    walk(bytes, finder);
    EXPECT_NE(finder.offset, UINT32_MAX) << "no section 0x" << std::hex << id;
    return finder.offset;
}

void setWord(Bytes& bytes, uint32_t id, uint32_t offset, uint32_t value) {
    std::memcpy(bytes.data() + offsetOf(bytes, id) + offset, &value, 4);
}

void replaceContent(Bytes& bytes, uint32_t id, const Bytes& content) {
    class Sections final : public RwSectionVisitor {
      public:
        void section(const RwSectionEntry& entry, bool) override {
            if (!entry.stray) {
                entries.push_back(entry);
            }
        }
        void endChildren() override {}
        std::vector<RwSectionEntry> entries;
    } sections;
    walk(bytes, sections);
    const uint32_t at = offsetOf(bytes, id);
    uint32_t size;
    std::memcpy(&size, bytes.data() + at + 4, 4);
    const uint32_t grown = static_cast<uint32_t>(content.size()) - size;
    for (const RwSectionEntry& entry : sections.entries) {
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

namespace {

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

const auto kNothing = [](RwClumpSection&) {};

}  // namespace

void PrintTo(const CheckCase& row, std::ostream* out) {
    *out << row.name;
}

Bytes bytesOf(const CheckCase& row) {
    RwClumpSection clump = fixture::fullClump();
    if (row.change) {
        row.change(clump);
    }
    Bytes bytes = written(clump);
    if (row.patch) {
        row.patch(bytes);
    }
    return bytes;
}

const std::vector<CheckCase>& checkErrorCases() {
    static const std::vector<CheckCase> cases = {
        CheckCase{"SectionPastItsParent",
                  kNothing,
                  [](Bytes& bytes) { setWord(bytes, kRwFrameNameId, 4, 3 + 4); },
                  {"error: the frame name section 0x253F2FE at 0xf4 does not fit in its parent "
                   "or the file"}},
        // Five bytes more at the end of the clump's content.
        CheckCase{"TooFewBytesForAHeader",
                  kNothing,
                  [](Bytes& bytes) {
                      const auto size = static_cast<uint32_t>(bytes.size());
                      setWord(bytes, kRwClumpId, 4, size - 12 + 5);
                      bytes.insert(bytes.end(), 5, 0);
                  },
                  {"error: 5 bytes at 0x740 are too few for a section header"}},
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
                   "(the first: the Struct section 0x1 at 0xc, 3.6.0.3)"}}};
    return cases;
}

const std::vector<CheckCase>& checkWarningCases() {
    static const std::vector<CheckCase> cases = {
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
        // Each material counts once, however many of its names are long.
        CheckCase{"LongNamesOfLaterMaterials",
                  [](RwClumpSection& clump) {
                      RwGeometrySection& geometry = geometryOf(clump);
                      geometry.materialList.allocate(3, nullptr);
                      geometry.materialList.instances.allocate(3, nullptr);
                      for (uint32_t m = 0; m < 3; ++m) {
                          geometry.materialList.at(m) = fixture::fullMaterial();
                          geometry.materialList.instances.at(m) = -1;
                      }
                      for (uint32_t m = 1; m < 3; ++m) {
                          RwTextureSection& texture = *geometry.materialList.at(m).texture;
                          texture.name.assign(std::string(40, 't').c_str());
                          texture.maskName.assign(std::string(40, 'm').c_str());
                      }
                  },
                  {},
                  {"warning: geometry 0: 2 materials have a texture or mask name of 32 bytes or "
                   "more, of which readers keep 31 (the first: material 1, \"" +
                   std::string(40, 't') + "\")"}},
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
                   "frame's world matrix within 1e-3 (the first: bone 1, frame 1)"}}};
    return cases;
}

// What is right, though the check once took it, or might take it, for wrong.
const std::vector<CheckCase>& checkRightCases() {
    static const std::vector<CheckCase> cases = {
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
                  {}}};
    return cases;
}

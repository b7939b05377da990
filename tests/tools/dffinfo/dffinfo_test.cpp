#include "tools/dffinfo/dffinfo.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "core/eight_bit_text.h"
#include "fixtures/rw_sections.h"
#include "rw/clump_section.h"
#include "tests/tools/dffinfo/dffinfo_support.h"
#include "tools/dffinfo/dffinfo_format.h"
#include "tools/dffinfo/dffinfo_inspect.h"
#include "tools/dffinfo/dffinfo_report.h"

namespace {

using nlohmann::json;

// ---- Inspection

// The tree as one line per header: depth, offset, id, content size.
class TreeRecorder final : public RwSectionVisitor {
  public:
    void section(const RwSectionEntry& entry, bool hasChildren) override {
        lines.push_back(std::to_string(entry.depth) + " " + std::to_string(entry.offset) + " " +
                        (entry.stray ? "stray" : std::to_string(entry.id)) + " " +
                        std::to_string(entry.size) + (entry.cut ? " cut" : "") +
                        (hasChildren ? " {" : ""));
    }
    void endChildren() override { lines.push_back("}"); }

    std::vector<std::string> lines;
};

TEST(InspectDff, SectionTreeOfAnEmptyClump) {
    RwClumpSection clump;
    TreeRecorder tree;
    const DffDescription description = inspectBytes(written(clump), &tree);
    EXPECT_TRUE(description.read);
    // The sizes add up with 12 bytes a header: the frame list at 36 ends at 36 + 12 + 16 = 64,
    // where the geometry list starts, and the extension at 92 ends the file at 104, which is 12 +
    // 92.
    EXPECT_EQ(tree.lines, (std::vector<std::string>{
                              "0 0 16 92 {",   // clump
                              "1 12 1 12",     // its Struct
                              "1 36 14 16 {",  // frame list
                              "2 48 1 4",      //   its Struct
                              "}",             //
                              "1 64 26 16 {",  // geometry list
                              "2 76 1 4",      //   its Struct
                              "}",             //
                              "1 92 3 0",      // extension, empty
                              "}",
                          }));
}

TEST(InspectDff, SectionTreeOfACutFileGoesAsFarAsTheBytes) {
    RwClumpSection clump;
    Bytes bytes = written(clump);
    bytes.resize(80);  // inside the geometry list's Struct header
    TreeRecorder tree;
    const DffDescription description = inspectBytes(bytes, &tree);
    EXPECT_FALSE(description.read);
    EXPECT_EQ(
        description.error,
        "offset out of stream: can`t skip 92 byte from position 12 (file cut short: it has 80 "
        "bytes, and its data needs 104)");
    EXPECT_EQ(tree.lines, (std::vector<std::string>{
                              "0 0 16 92 cut {",
                              "1 12 1 12",
                              "1 36 14 16 {",
                              "2 48 1 4",
                              "}",
                              "1 64 26 16 cut {",
                              "2 76 stray 4",
                              "}",
                              "}",
                          }));
}

TEST(InspectDff, KeepsAtomicsAndLightsReadsFramesAgainAndSummarisesGeometries) {
    RwClumpSection original = fixture::fullClump();
    // This buffer must live until the frames are read, because readFrames goes back to its bytes;
    // inspectBytes would have dropped it.
    const std::unique_ptr<BufferStream> file = bufferOf(written(original));
    const DffDescription description = inspectDff(*file, nullptr);
    ASSERT_TRUE(description.read) << description.error;
    const RwClumpSection& clump = description.clump;
    EXPECT_EQ(description.frameCount, 2u);
    EXPECT_EQ(clump.frameList.getCount(), 0u) << "frames are read again, not kept";
    EXPECT_EQ(clump.frameList.frames.getCount(), 0u);
    std::vector<std::string> frames;
    description.readFrames(
        [&](uint32_t index, const NodeData& record, RwFrameExtensionSection& extension) {
            frames.push_back(std::to_string(index) + " parent " + std::to_string(record.parent) +
                             " bone " + std::to_string(extension.animation->nodeId));
        });
    EXPECT_EQ(frames, (std::vector<std::string>{"0 parent -1 bone 0", "1 parent 0 bone 1"}));
    EXPECT_EQ(clump.geometryList.getCount(), 0u) << "geometries are summarised, not kept";
    ASSERT_EQ(clump.atomics.getCount(), 1u);
    ASSERT_EQ(clump.lights.getCount(), 1u);
    EXPECT_EQ(clump.binaryData->getCount(), 2u);

    ASSERT_EQ(description.geometries.size(), 1u);
    const DffGeometry& geometry = description.geometries[0];
    EXPECT_TRUE(geometry.layout.hasHead);
    EXPECT_EQ(geometry.layout.vertexCount, 3u);
    EXPECT_EQ(geometry.layout.formatFlags, original.geometryList.at(0).getFormatFlags());
    EXPECT_TRUE(geometry.layout.structSizeMatches);
    EXPECT_TRUE(geometry.layout.skinSizeMatches);
    EXPECT_EQ(geometry.layout.binMeshIndexTotal, 3u);
    EXPECT_EQ(geometry.materials.getCount(), 1u);
    EXPECT_EQ(geometry.usedBones, (std::vector<uint8_t>{1, 2}));
    EXPECT_TRUE(geometry.breakable);
    EXPECT_EQ(geometry.opaqueDataSize, 3u);
}

TEST(InspectDff, EveryCutOfAClumpFailsWithAMessage) {
    // Each prefix of a clump, with the clump's size made to fit it, so that the readers go in
    // as deep as the bytes allow before they find what is missing.
    RwClumpSection clump = fixture::fullClump();
    const Bytes whole = written(clump);
    // The first length, 12, is a header alone with size 0. The loop stops one byte short of the
    // whole clump, which would read.
    for (size_t length = 12; length < whole.size(); ++length) {
        Bytes bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
        const uint32_t size = static_cast<uint32_t>(length - 12);
        // The size is the second word of a header, at byte 4. A prefix of 100 bytes gets 100 - 12
        // = 88 there.
        std::memcpy(bytes.data() + 4, &size, 4);
        const DffDescription description = inspectBytes(bytes);
        EXPECT_FALSE(description.read) << "cut at " << length;
        EXPECT_FALSE(description.error.empty()) << "cut at " << length;
    }
}

// The plain reports only count the large arrays of a file; what they say is what reading
// the arrays tells, down to where a cut or lying file stops reading.
struct CountedCase {
    std::string name;
    Bytes bytes;
    bool everyCut;  // also each prefix of the file, as far as the readers then go
};

// GoogleTest finds this by argument lookup and prints a failing parameter with it, so a failure
// shows the name and not the many bytes of the row.
void PrintTo(const CountedCase& row, std::ostream* out) {
    *out << row.name;
}

// The small clump with a skin whose used-bone list the file leaves empty, so that reading it
// makes the list from the bone indices and weights.
Bytes clumpWithUnlistedBones() {
    RwClumpSection clump = fixture::smallClump();
    RwSkinSection& skin = clump.geometryList.at(0).skin.emplace();
    skin.maxWeightsPerVertex = 4;
    skin.boneIndices.allocate(3, nullptr);
    skin.boneWeights.allocate(3, nullptr);
    skin.boneIndices.at(1).values[0] = 1;
    skin.boneWeights.at(1).values[0] = 1.0f;
    skin.inverseBoneMatrices.allocate(2, nullptr);
    return written(clump);
}

// Where the content of the first section of this id begins.
uint32_t firstContentOf(const Bytes& bytes, uint32_t id) {
    TreeRecorder tree;
    inspectBytes(bytes, &tree);
    for (const std::string& line : tree.lines) {
        std::istringstream fields(line);
        uint32_t depth = 0, offset = 0, lineId = 0;
        // A closing brace fails at the first number and a stray line at the third, so both drop
        // out here. For the line "1 36 14 16 {" and id 14 the result is 36 + 12 = 48, the first
        // byte behind the header.
        if (fields >> depth >> offset >> lineId && lineId == id) {
            return offset + 12;
        }
    }
    ADD_FAILURE() << "no section " << id;
    return 0;
}

Bytes fullClumpBytes() {
    RwClumpSection clump = fixture::fullClump();
    return written(clump);
}

// The clump of every part, with the word at byte `field` of the content of the first section
// of this id set to `value`.
Bytes fullClumpWith(uint32_t sectionId, uint32_t field, uint32_t value) {
    Bytes bytes = fullClumpBytes();
    // For a geometry's vertex count, field is 12 + 8: the Struct's header, then two words. With
    // the geometry at 305, as in the small clump, the word would be at 305 + 12 + 20 = 337.
    const uint32_t at = firstContentOf(bytes, sectionId) + field;
    // The value goes in as the machine lays it out, which on a little-endian platform is also how
    // RenderWare stores its words. No section size is adjusted, so a large count claims more
    // elements than the file holds.
    std::memcpy(bytes.data() + at, &value, 4);
    return bytes;
}

class CountedArrays : public testing::TestWithParam<CountedCase> {};

TEST_P(CountedArrays, ReportWhatReadingThemReports) {
    const Bytes& whole = GetParam().bytes;
    // A row without everyCut runs the loop once, with the whole file; the others start at 12, a
    // clump header alone.
    for (size_t length = GetParam().everyCut ? 12 : whole.size(); length <= whole.size();
         ++length) {
        Bytes bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
        const uint32_t size = static_cast<uint32_t>(length - 12);
        std::memcpy(bytes.data() + 4, &size, 4);
        ASSERT_EQ(textReport(bytes, "a.dff", false), textReport(bytes, "a.dff", true))
            << "cut at " << length;
        ASSERT_EQ(jsonReport(bytes, "a.dff", false, false), jsonReport(bytes, "a.dff", false, true))
            << "cut at " << length;
    }
}

// The Struct of a geometry: its vertex count at byte 8 of the content (of the Struct, which
// opens the geometry's content); a bin-mesh split's index count at byte 12 (behind the head).
INSTANTIATE_TEST_SUITE_P(
    Clumps, CountedArrays,
    testing::Values(
        CountedCase{"EveryPart", fullClumpBytes(), true},
        CountedCase{"UnlistedBones", clumpWithUnlistedBones(), true},
        CountedCase{"VerticesPastTheFile", fullClumpWith(kRwGeometryId, 12 + 8, 4000), false},
        CountedCase{"VerticesNoArrayHolds", fullClumpWith(kRwGeometryId, 12 + 8, 0x20000000),
                    false},
        CountedCase{"IndicesPastTheFile", fullClumpWith(kRwBinMeshId, 12, 100000), false}),
    CaseName());

TEST(InspectDff, AStreamOfAnotherKindFailsWithTheHeaderMessageInHex) {
    TreeRecorder tree;
    const DffDescription description = inspectBytes(cat({header(0x1A, 4), u32s({0})}), &tree);
    EXPECT_EQ(tree.lines, (std::vector<std::string>{"0 0 26 4 {", "1 12 stray 4", "}"}))
        << "a geometry list, shown as far as it goes";
    EXPECT_FALSE(description.read);
    EXPECT_EQ(description.error,
              "expected header of type 0x10 at position 0, but got 0x1A instead");
}

TEST(InspectDff, OnlyKnownFirstSectionsAreRenderWareStreams) {
    const auto headOf = [](const Bytes& bytes) { return readFileHead(*bufferOf(bytes)); };
    RwClumpSection clump;
    EXPECT_TRUE(isRenderWareStream(headOf(written(clump))));
    EXPECT_TRUE(isRenderWareStream(headOf(header(0x16, 0)))) << "a texture dictionary";
    // 11 bytes are one short of a section header. The last case below has exactly 12, enough to be
    // judged by its first word.
    EXPECT_TRUE(isRenderWareStream(headOf(Bytes(11, 0)))) << "too short to tell";
    EXPECT_FALSE(isRenderWareStream(headOf(cat({textBytes("QMDL"), Bytes(20, 0)}))));
    EXPECT_FALSE(isRenderWareStream(headOf(cat({textBytes("ZRVQ"), Bytes(8, 0)}))));
}

// ---- Reports

TEST(DffInfoText, ReportsTreeFramesGeometriesAndAtomics) {
    RwClumpSection clump = fixture::smallClump();
    // Row 3 of the matrix is the translation, which gives the 1.5 0 0 below. The off-diagonal 1 in
    // row 0 makes the rotation of frame 1 differ from identity, while frame 0 stays as built.
    clump.frameList.frames.at(1).matrix[3][0] = 1.5f;
    clump.frameList.frames.at(1).matrix[0][1] = 1;
    const std::string text = textReport(written(clump), "small.dff");
    // The 729 bytes are the clump's 717 and its header. The offsets follow in the same way: the
    // frame list at 0x24, or 36, ends at 36 + 12 + 229 = 277, which is 0x115, where the geometry
    // list starts. The texture name has 6 characters but its section holds 8 bytes, since strings
    // are filled up with zeros to a multiple of four.
    EXPECT_EQ(text, R"(small.dff: 729 bytes, version 3.6.0.3 build 0xffff
sections (content sizes at the offsets of their headers, library versions):
  clump 0x10: 717 bytes at 0x0, 3.6.0.3
    Struct 0x1: 12 bytes at 0xc, 3.6.0.3
    frame list 0xe: 229 bytes at 0x24, 3.6.0.3
      Struct 0x1: 116 bytes at 0x30, 3.6.0.3
      extension 0x3: 60 bytes at 0xb0, 3.6.0.3
        bone hierarchy 0x11e (HAnim PLG): 32 bytes at 0xbc, 3.6.0.3
        frame name 0x253f2fe (Node Name): 4 bytes at 0xe8 "root", 3.6.0.3
      extension 0x3: 17 bytes at 0xf8, 3.6.0.3
        frame name 0x253f2fe (Node Name): 5 bytes at 0x104 "arm\x01\xe9", 3.6.0.3
    geometry list 0x1a: 376 bytes at 0x115, 3.6.0.3
      Struct 0x1: 4 bytes at 0x121, 3.6.0.3
      geometry 0xf: 348 bytes at 0x131, 3.6.0.3
        Struct 0x1: 108 bytes at 0x13d, 3.6.0.3
        material list 0x8: 160 bytes at 0x1b5, 3.6.0.3
          Struct 0x1: 8 bytes at 0x1c1, 3.6.0.3
          material 0x7: 128 bytes at 0x1d5, 3.6.0.3
            Struct 0x1: 28 bytes at 0x1e1, 3.6.0.3
            texture 0x6: 64 bytes at 0x209, 3.6.0.3
              Struct 0x1: 4 bytes at 0x215, 3.6.0.3
              string 0x2: 8 bytes at 0x225 "skin\"1", 3.6.0.3
              string 0x2: 4 bytes at 0x239 "", 3.6.0.3
              extension 0x3: 0 bytes at 0x249, 3.6.0.3
            extension 0x3: 0 bytes at 0x255, 3.6.0.3
        extension 0x3: 44 bytes at 0x261, 3.6.0.3
          bin mesh 0x50e (Bin Mesh PLG): 32 bytes at 0x26d, 3.6.0.3
    atomic 0x14: 40 bytes at 0x299, 3.6.0.3
      Struct 0x1: 16 bytes at 0x2a5, 3.6.0.3
      extension 0x3: 0 bytes at 0x2c1, 3.6.0.3
    extension 0x3: 0 bytes at 0x2cd, 3.6.0.3
frames: 2
  0 "root": parent -1, translation 0 0 0, identity rotation, bone 0 with 1 hierarchy entry
  1 "arm\x01\xe9": parent 0, translation 1.5 0 0, non-identity rotation
geometries: 1
  0: 3 vertices, 1 triangle, 1 morph target
    format flags 0x66 (positions, textured, light, modulate material colour), 1 texture set
    positions
    bounding sphere 0 1 0, radius 2.5
    1 material in 1 slot
      0: colour 255 128 0 255, ambient 1, specular 1, diffuse 1, texture "skin\"1"
    bin mesh: triangle lists, 1 split
      0: material 0, 3 indices
atomics: 1
  0: frame 1, geometry 0
)");
}

struct UsedBonesCase {
    const char* name;
    bool completed;
    // Searched for with its newlines, so a match is one entire report line, indentation included.
    const char* line;
};

class DffInfoSkinText : public testing::TestWithParam<UsedBonesCase> {};

TEST_P(DffInfoSkinText, TellsAnEmptyUsedBoneListFromItsBones) {
    RwClumpSection clump = fixture::smallClump();
    RwSkinSection& skin = clump.geometryList.at(0).skin.emplace();
    skin.maxWeightsPerVertex = 4;
    skin.boneIndices.allocate(3, nullptr);
    skin.boneWeights.allocate(3, nullptr);
    skin.inverseBoneMatrices.allocate(2, nullptr);
    if (GetParam().completed) {
        // This fills the used-bone list before the clump is written. Without it the file holds an
        // empty list, and the report must say so and not show a list made while reading.
        skin.complete();
    }
    EXPECT_NE(textReport(written(clump), "a.dff").find(GetParam().line), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    UsedBones, DffInfoSkinText,
    testing::Values(
        UsedBonesCase{"Empty", false,
                      "\n    skin: 2 bones, used-bone list empty, 4 weights per vertex\n"},
        UsedBonesCase{"Completed", true,
                      "\n    skin: 2 bones, used bones 0, 4 weights per vertex\n"}),
    CaseName());

TEST(DffInfoText, NamesEveryFormatFlagAndTheStoredSetCount) {
    // The eight low bits have a name each, from 1 for tristrip to 0x80 for textured2. In 0x302 the
    // bit 2 is positions, while 0x300 has no names and is kept as one hexadecimal rest.
    EXPECT_EQ(joined(formatFlagNames(0xFF)),
              "tristrip, positions, textured, prelit, normals, light, modulate material colour, "
              "textured2");
    EXPECT_EQ(joined(formatFlagNames(0x302)), "positions, 0x300");

    // A writer that leaves the set count at 0 and says it with the flags.
    RwClumpSection clump = fixture::smallClump();
    Bytes bytes = written(clump);
    const uint32_t structAt = 317 + 12;  // the geometry's Struct data, from the tree above
    // Byte 2 of the little-endian format word is the texture-set count. The assertion ends the
    // test if the layout has moved, before a wrong byte is patched.
    ASSERT_EQ(bytes[structAt + 2], 1);
    bytes[structAt + 2] = 0;
    EXPECT_NE(textReport(bytes, "a.dff")
                  .find("format flags 0x66 (positions, textured, light, modulate material "
                        "colour), texture-set count 0, 1 by the flags\n"),
              std::string::npos);
}

TEST(DffInfoJson, IsJsonWithEscapedNamesAndTheVersionAsANumber) {
    RwClumpSection clump = fixture::smallClump();
    const std::string text = jsonReport(written(clump), "dir/small \"1\".dff");
    // Parsing would hide how a name was escaped, so the spelling is checked in the raw text first
    // and the values on the parsed document afterwards.
    EXPECT_NE(text.find(R"("file": "dir/small \"1\".dff")"), std::string::npos);
    EXPECT_NE(text.find(R"("name": "arm\u0001\u00e9")"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("name": "skin\"1")"), std::string::npos) << text;
    const json files = json::parse(text);
    ASSERT_EQ(files.size(), 1u);
    const json& file = files[0];
    EXPECT_FALSE(file.contains("error"));
    EXPECT_FALSE(file.contains("findings"));
    EXPECT_EQ(file["version"], 0x36003);
    EXPECT_EQ(file["versionText"], "3.6.0.3 build 0xffff");
    EXPECT_EQ(file["sections"][0]["name"], "clump");
    EXPECT_EQ(file["sections"][0]["children"][1]["children"][1]["children"][1]["text"], "root");
    EXPECT_EQ(file["frames"][1]["name"], "arm\x01\xC3\xA9") << "byte 0xE9 as U+00E9";
    EXPECT_EQ(file["frames"][1]["translation"], json::array({0, 0, 0}));
    EXPECT_EQ(file["frames"][0]["rotation"][1], json::array({0, 1, 0}));
    const json& geometry = file["geometries"][0];
    EXPECT_EQ(geometry["formatFlags"], 0x66);
    EXPECT_EQ(geometry["formatFlagNames"],
              json::array({"positions", "textured", "light", "modulate material colour"}));
    EXPECT_EQ(geometry["boundingSphere"], json::array({0, 1, 0, 2.5}));
    EXPECT_EQ(geometry["materials"][0]["texture"]["name"], "skin\"1");
    EXPECT_EQ(file["atomics"][0]["frame"], 1);

    RwClumpSection full = fixture::fullClump();
    // As a double, 0.1f is about 0.1000000015, so the comparison with 0.1 holds only if the float
    // is printed in its shortest form.
    full.geometryList.at(0).boundingSphere.x = 0.1f;
    full.geometryList.at(0).boundingSphere.y = std::nanf("");
    const json fullFile = json::parse(jsonReport(written(full), "full.dff"))[0];
    EXPECT_EQ(fullFile["geometries"][0]["boundingSphere"], json::parse("[0.1, null, 3, 4]"))
        << "the shortest form of each float; no NaN in JSON";
    EXPECT_EQ(fullFile["geometries"][0]["skin"]["usedBones"], json::array({1, 2}));
    EXPECT_EQ(fullFile["lights"].size(), 1u);
}

TEST(DffInfoJson, BrokenFileCarriesItsTreeAndError) {
    const std::string text = jsonReport(cat({header(0x10, 4)}), "cut.dff");
    EXPECT_NE(text.find(R"("cut": true)"), std::string::npos) << text;
    const json file = json::parse(text)[0];
    EXPECT_EQ(file["error"],
              "offset out of stream: can`t skip 4 byte from position 12 (file cut short: it has 12 "
              "bytes, and its data needs 16)");
    EXPECT_FALSE(file.contains("frames"));
}

// The reports read a file's frames (and with --full its arrays) a second time. Where that
// read fails, as it does when the file changes in between, the report of that file ends
// there with the error, in its own object, and the next file's report stands.
struct RereadCase {
    std::string name;
    bool json;
    uint32_t changedSection;  // whose header is overwritten between the two reads
    std::string error;
};

class FileChangedBetweenReads : public testing::TestWithParam<RereadCase> {};

TEST_P(FileChangedBetweenReads, EndsItsOwnReportOnly) {
    const Bytes bytes = fullClumpBytes();
    std::ostringstream out;
    const std::unique_ptr<DffReport> report =
        GetParam().json ? makeJsonReport(out, false, true) : makeTextReport(out);
    for (const char* name : {"changed.dff", "good.dff"}) {
        const std::unique_ptr<BufferStream> file = bufferOf(bytes);
        report->beginFile(name, readFileHead(*file));
        const DffDescription description = inspectDff(*file, report.get(), false);
        ASSERT_TRUE(description.read) << description.error;
        const bool changing = name == std::string("changed.dff");
        if (changing) {
            file->seek(firstContentOf(bytes, GetParam().changedSection) - 12);
            const uint32_t otherId = 0x1234;
            file->write(&otherId, sizeof otherId);
        }
        EXPECT_EQ(report->endFile(description), changing ? GetParam().error : "") << name;
    }
    report->finish();
    const std::string text = out.str();
    if (!GetParam().json) {
        EXPECT_EQ(text.find("geometries:"), text.rfind("geometries:")) << "once, of good.dff";
        EXPECT_NE(text.find("good.dff"), std::string::npos);
        return;
    }
    const json files = json::parse(text);
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0]["error"], GetParam().error);
    EXPECT_FALSE(files[0].contains("atomics"));
    EXPECT_FALSE(files[1].contains("error"));
    EXPECT_TRUE(files[1]["geometries"][0].contains("arrays"));
    EXPECT_EQ(files[1]["atomics"].size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Reports, FileChangedBetweenReads,
    testing::Values(RereadCase{"JsonArrays", true, kRwGeometryId,
                               "expected header of type 0xF at position " +
                                   std::to_string(firstContentOf(fullClumpBytes(), kRwGeometryId) -
                                                  12) +
                                   ", but got 0x1234 instead"},
                    RereadCase{"TextFrames", false, kRwFrameListId,
                               "expected header of type 14 at position 36, but got 4660 instead"}),
    CaseName());

TEST(DffInfoStrings, KeepEveryByte) {
    const std::string bytes("a\"b\\c\x01\x7F\xB4\n", 9);
    EXPECT_EQ(quotedText(bytes), R"("a\"b\\c\x01\x7f\xb4\x0a")");
    const std::string name = jsonReport(cat({header(2, 12), textBytes(bytes), Bytes(3, 0)}), "x");
    EXPECT_NE(name.find(R"("text": "a\"b\\c\u0001\u007f\u00b4\n")"), std::string::npos) << name;
    EXPECT_EQ(escapeControlCharacters("out/\x1B[31mred\x7F\xC3\xA4.dff"),
              "out/\\x1B[31mred\\x7F\xC3\xA4.dff")
        << "control characters escaped, UTF-8 kept";
    EXPECT_EQ(describeStamp(0x1803FFFF), "3.6.0.3 build 0xffff");
    EXPECT_EQ(describeStamp(0x0C02FFFF), "3.3.0.2 build 0xffff");
    EXPECT_EQ(describeStamp(0x310), "0x310");
}

}  // namespace

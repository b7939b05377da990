/*
 * Checks the inspection of clump files, the text and JSON printed from it, and the program around
 * them. The inspection and report tests write clumps to bytes and inspect them in memory through
 * inspectBytes. The program tests call runDffInfo with captured streams, on files in a temporary
 * directory where they need any, except for the last, which starts the built executable through
 * the shell. JsonChecker is a small parser that only accepts or rejects, so the form of the JSON
 * is checked apart from its content. Exit status 0 stands for success, 1 for a file that failed
 * and 2 for wrong usage.
 */
#include "tools/dffinfo.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "rw/clump_section.h"
#include "stream/buffer_stream.h"
#include "tests/rw/section_bytes.h"
#include "tests/rw/section_fixtures.h"
#include "tools/dffinfo_inspect.h"
#include "tools/dffinfo_print.h"

namespace {

DffInspection inspectBytes(const Bytes& bytes) {
    BufferStream buffer(static_cast<uint32_t>(bytes.size()));
    buffer.write(bytes.data(), static_cast<uint32_t>(bytes.size()));
    return inspectDff(buffer);
}

// A small clump: a root frame with a child, one textured geometry, one atomic.
RwClumpSection smallClump() {
    RwClumpSection clump;
    // The frame records and the frame extensions are two arrays matched by index, so both need two
    // entries. Frame 1 hangs on frame 0, and frame 0 keeps the parent -1 it starts with, as the
    // text report shows.
    clump.frameList.frames.allocate(2, nullptr);
    clump.frameList.frames.at(1).parent = 0;
    clump.frameList.allocate(2, nullptr);
    clump.frameList.at(0).name.emplace("root");
    const StaticVector<unsigned int, 3> bones[1] = {{{0, 0, 0}}};
    clump.frameList.at(0).animation.emplace(0, DataArray<StaticVector<unsigned int, 3>>(1, bones));
    clump.frameList.at(1).name.emplace("arm\x01\xE9");

    clump.geometryList.allocate(1, nullptr);
    RwGeometrySection& geometry = clump.geometryList.at(0);
    geometry.positions.allocate(3, nullptr);
    geometry.uvMap1.allocate(3, nullptr);
    geometry.triangles.allocate(1, nullptr);
    // RenderWare stores a triangle as second vertex, first vertex, material, third vertex; read
    // so, this is 0, 1, 2 with material 0, the same corners as the indices of the bin mesh.
    geometry.triangles.at(0) = MeshFace{1, 0, 0, 2};
    geometry.boundingSphere = {0, 1, 0, 2.5f};
    geometry.materialList.allocate(1, nullptr);
    geometry.materialList.at(0).colour = ColorRGBA{255, 128, 0, 255};
    geometry.materialList.at(0).texture.emplace("skin\"1");
    geometry.materialList.instances.allocate(1, nullptr);
    // -1 says that the slot has its own material in the list; another value would be the index of
    // an earlier one to share.
    geometry.materialList.instances.at(0) = -1;
    geometry.binMesh.allocate(1, nullptr);
    const unsigned int indices[3] = {0, 1, 2};
    geometry.binMesh.at(0).allocate(3, indices);

    clump.atomics.allocate(1, nullptr);
    clump.atomics.at(0).frameIndex() = 1;
    return clump;
}

// ---- Inspection

TEST(InspectDff, ReadsAFullClumpBackToTheSameBytes) {
    RwClumpSection original = fullClump();
    const Bytes bytes = written(original);
    DffInspection inspection = inspectBytes(bytes);
    ASSERT_TRUE(inspection.read) << inspection.error;
    EXPECT_BYTES(written(inspection.clump), bytes);

    RwClumpSection& clump = inspection.clump;
    ASSERT_EQ(clump.frameList.getCount(), 2u);
    EXPECT_EQ(clump.frameList.at(1).animation->nodeId, 1);
    ASSERT_EQ(clump.geometryList.getCount(), 1u);
    EXPECT_TRUE(clump.geometryList.at(0).skin.isPresent());
    ASSERT_EQ(clump.atomics.getCount(), 1u);
    EXPECT_EQ(clump.atomics.at(0).frameIndex(), 1u);
    EXPECT_EQ(clump.atomics.at(0).rightToRender->record.pluginId, 0x116u);
    ASSERT_EQ(clump.lights.getCount(), 1u);
    EXPECT_EQ(clump.lights.at(0).frameIndex, 1u);
    EXPECT_EQ(clump.binaryData->getCount(), 2u);
    ASSERT_EQ(inspection.geometryHeads.size(), 1u);
    EXPECT_TRUE(inspection.geometryHeads[0].known);
    EXPECT_EQ(inspection.geometryHeads[0].vertexCount, 3u);
    EXPECT_EQ(inspection.geometryHeads[0].formatFlags, clump.geometryList.at(0).getFormatFlags());
}

std::vector<std::string> summaries(const DffInspection& inspection) {
    std::vector<std::string> lines;
    for (const DffSectionEntry& entry : inspection.sections) {
        // The tree is a flat list in file order, so the depth alone tells the parent: a section
        // belongs to the nearest earlier one with a depth one less. A stray entry shows the word
        // in place of an id.
        lines.push_back(std::to_string(entry.depth) + " " + std::to_string(entry.offset) + " " +
                        (entry.stray ? "stray" : std::to_string(entry.id)) + " " +
                        std::to_string(entry.size) + (entry.cut ? " cut" : ""));
    }
    return lines;
}

TEST(InspectDff, SectionTreeOfAnEmptyClump) {
    RwClumpSection clump;
    const DffInspection inspection = inspectBytes(written(clump));
    EXPECT_TRUE(inspection.read);
    // depth, offset, id, content size
    EXPECT_EQ(summaries(inspection), (std::vector<std::string>{
                                         "0 0 16 92",   // clump
                                         "1 12 1 12",   // its Struct
                                         "1 36 14 16",  // frame list
                                         "2 48 1 4",    //   its Struct
                                         "1 64 26 16",  // geometry list
                                         "2 76 1 4",    //   its Struct
                                         "1 92 3 0",    // extension
                                     }));
}

TEST(InspectDff, SectionTreeOfACutFileGoesAsFarAsTheBytes) {
    RwClumpSection clump;
    Bytes bytes = written(clump);
    bytes.resize(80);  // inside the geometry list's Struct header
    const DffInspection inspection = inspectBytes(bytes);
    EXPECT_FALSE(inspection.read);
    EXPECT_EQ(inspection.error, "offset out of stream: can`t skip 92 byte from position 12");
    // The list at 64 would end at 92, so it is cut like the clump. Of its Struct's header 4 bytes
    // remain, from 76 to 79, and these are recorded as a stray and not read as a header.
    EXPECT_EQ(summaries(inspection), (std::vector<std::string>{
                                         "0 0 16 92 cut",
                                         "1 12 1 12",
                                         "1 36 14 16",
                                         "2 48 1 4",
                                         "1 64 26 16 cut",
                                         "2 76 stray 4",
                                     }));
}

// The size comes from the content, so nested calls agree with each other: sized(1, u32s({0})) is
// 12 + 4 = 16 bytes, and a list around it gets 16 as its size.
Bytes sized(uint32_t id, const Bytes& content) {
    return cat({header(id, static_cast<uint32_t>(content.size())), content});
}

TEST(InspectDff, ReadsOlderClumpStructsAndSkipsCameras) {
    const Bytes lists = cat({sized(14, sized(1, u32s({0}))), sized(26, sized(1, u32s({0})))});
    // A Struct with the atomic count alone.
    DffInspection older = inspectBytes(sized(16, cat({sized(1, u32s({0})), lists, sized(3, {})})));
    EXPECT_TRUE(older.read) << older.error;

    // One camera: its Struct with the frame, then the camera section.
    DffInspection camera = inspectBytes(sized(16, cat({
                                                      sized(1, u32s({0, 0, 1})),
                                                      lists,
                                                      sized(1, u32s({0})),
                                                      sized(5, Bytes(8, 0)),
                                                      sized(3, sized(0x253F2FA, u32s({7}))),
                                                  })));
    EXPECT_TRUE(camera.read) << camera.error;
    EXPECT_EQ(camera.cameraCount, 1u);
    EXPECT_TRUE(camera.clump.binaryData.isPresent());
}

TEST(InspectDff, AFileThatIsNoClumpFailsWithTheHeaderMessage) {
    const DffInspection inspection = inspectBytes(cat({header(0x16, 4), u32s({0})}));
    EXPECT_FALSE(inspection.read);
    EXPECT_EQ(inspection.error, "expected header of type 16 at position 0, but got 22 instead");
    ASSERT_EQ(inspection.sections.size(), 1u);
}

TEST(InspectDff, EveryCutOfAClumpFailsWithAMessage) {
    // Each prefix of a clump, with the clump's size made to fit it, so that the readers go in
    // as deep as the bytes allow before they find what is missing.
    RwClumpSection clump = fullClump();
    const Bytes whole = written(clump);
    for (size_t length = 12; length < whole.size(); ++length) {
        Bytes bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
        const uint32_t size = static_cast<uint32_t>(length - 12);
        // Bytes 4 to 7 of the header are the size; a prefix of 60 bytes gets 48. Without this,
        // each prefix would fail at the clump's own size and no inner reader would be reached.
        std::memcpy(bytes.data() + 4, &size, 4);
        const DffInspection inspection = inspectBytes(bytes);
        EXPECT_FALSE(inspection.read) << "cut at " << length;
        EXPECT_FALSE(inspection.error.empty()) << "cut at " << length;
    }
}

// ---- Reports

TEST(DffInfoText, ReportsTreeFramesGeometriesAndAtomics) {
    RwClumpSection clump = smallClump();
    const DffInspection inspection = inspectBytes(written(clump));
    ASSERT_TRUE(inspection.read) << inspection.error;
    const std::string text = formatText(inspection, "small.dff");
    // The clump's 717 bytes and its 12-byte header make the 729 of the first line. Offsets are
    // decimal and point at headers: the atomic at 665 is where the geometry list ends, 277 + 12 +
    // 376. The frame list's Struct is 116 bytes, a count of 4 and two records of 56.
    EXPECT_EQ(text, R"(small.dff: 729 bytes, version 3.6.0.3 build 0xffff
sections (content sizes, at the offsets of their headers):
  clump 0x10: 717 bytes at 0
    Struct 0x1: 12 bytes at 12
    frame list 0xe: 229 bytes at 36
      Struct 0x1: 116 bytes at 48
      extension 0x3: 60 bytes at 176
        bone hierarchy 0x11e: 32 bytes at 188
        frame name 0x253f2fe: 4 bytes at 232 "root"
      extension 0x3: 17 bytes at 248
        frame name 0x253f2fe: 5 bytes at 260 "arm\x01\xe9"
    geometry list 0x1a: 376 bytes at 277
      Struct 0x1: 4 bytes at 289
      geometry 0xf: 348 bytes at 305
        Struct 0x1: 108 bytes at 317
        material list 0x8: 160 bytes at 437
          Struct 0x1: 8 bytes at 449
          material 0x7: 128 bytes at 469
            Struct 0x1: 28 bytes at 481
            texture 0x6: 64 bytes at 521
              Struct 0x1: 4 bytes at 533
              string 0x2: 8 bytes at 549 "skin\"1"
              string 0x2: 4 bytes at 569 ""
              extension 0x3: 0 bytes at 585
            extension 0x3: 0 bytes at 597
        extension 0x3: 44 bytes at 609
          bin mesh 0x50e: 32 bytes at 621
    atomic 0x14: 40 bytes at 665
      Struct 0x1: 16 bytes at 677
      extension 0x3: 0 bytes at 705
    extension 0x3: 0 bytes at 717
frames: 2
  0 "root": parent -1, bone 0 with 1 hierarchy entry
  1 "arm\x01\xe9": parent 0
geometries: 1
  0: 3 vertices, 1 triangle, 1 morph target
    format flags 0x66, 1 texture set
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

// A check that `text` is one JSON value and nothing else (RFC 8259, without number details).
class JsonChecker {
  public:
    // The checker keeps a reference, so the string must outlive it; a temporary may be passed only
    // if valid() is called in the same expression.
    explicit JsonChecker(const std::string& checked) : text(checked) {}

    // Works once per object, since position is not reset: after a success it stands at the end,
    // and a second call would find no value there. The final comparison rejects anything but space
    // behind the value, such as a second value.
    bool valid() {
        skipSpace();
        if (!value()) {
            return false;
        }
        skipSpace();
        return position == text.size();
    }

  private:
    // Recursive descent: the first character picks the rule, and members() calls back here for
    // each element. On success position is just past the value; on failure it is left where
    // parsing stopped, and the callers give up at once.
    bool value() {
        skipSpace();
        if (position >= text.size()) {
            return false;
        }
        const char c = text[position];
        if (c == '{') {
            return members('}', true);
        }
        if (c == '[') {
            return members(']', false);
        }
        if (c == '"') {
            return string();
        }
        for (const char* word : {"true", "false", "null"}) {
            if (text.compare(position, std::strlen(word), word) == 0) {
                position += std::strlen(word);
                return true;
            }
        }
        // What is left must be a number, told by its characters alone. An empty run fails, which
        // also rejects words such as nan and inf.
        const size_t start = position;
        while (position < text.size() && std::strchr("+-.eE0123456789", text[position])) {
            ++position;
        }
        return position > start;
    }

    // Reads an object or an array from its opening bracket, which value() has seen but not
    // consumed. The closing character is end, and keyed asks for a name and a colon before each
    // value.
    bool members(char end, bool keyed) {
        ++position;
        skipSpace();
        // The empty form is accepted only here. In the loop a comma must be followed by another
        // value, so [] passes and [1,] fails.
        if (position < text.size() && text[position] == end) {
            ++position;
            return true;
        }
        for (;;) {
            if (keyed) {
                skipSpace();
                if (!string()) {
                    return false;
                }
                skipSpace();
                if (position >= text.size() || text[position++] != ':') {
                    return false;
                }
            }
            if (!value()) {
                return false;
            }
            skipSpace();
            if (position >= text.size()) {
                return false;
            }
            const char next = text[position++];
            if (next == end) {
                return true;
            }
            if (next != ',') {
                return false;
            }
        }
    }

    bool string() {
        if (position >= text.size() || text[position] != '"') {
            return false;
        }
        for (++position; position < text.size(); ++position) {
            const unsigned char c = static_cast<unsigned char>(text[position]);
            if (c == '"') {
                ++position;
                return true;
            }
            if (c < 0x20 || c >= 0x80) {
                return false;  // our output is plain ASCII
            }
            if (c == '\\') {
                ++position;
                if (position >= text.size() || !std::strchr("\"\\/bfnrtu", text[position])) {
                    return false;
                }
            }
        }
        return false;
    }

    void skipSpace() {
        while (position < text.size() && std::isspace(static_cast<unsigned char>(text[position]))) {
            ++position;
        }
    }

    const std::string& text;
    size_t position = 0;
};

TEST(DffInfoJson, IsValidJsonWithEscapedNames) {
    RwClumpSection clump = smallClump();
    const DffInspection inspection = inspectBytes(written(clump));
    const std::string json = formatJson(inspection, "dir/small \"1\".dff");
    EXPECT_TRUE(JsonChecker(json).valid()) << json;
    EXPECT_NE(json.find(R"("file": "dir/small \"1\".dff")"), std::string::npos);
    EXPECT_NE(json.find(R"("name": "arm\u0001\u00e9")"), std::string::npos) << json;
    EXPECT_NE(json.find(R"("name": "skin\"1")"), std::string::npos) << json;
    EXPECT_EQ(json.find("\"error\""), std::string::npos);

    RwClumpSection full = fullClump();
    const std::string fullJson = formatJson(inspectBytes(written(full)), "full.dff");
    EXPECT_TRUE(JsonChecker(fullJson).valid()) << fullJson;
}

TEST(DffInfoJson, BrokenFileCarriesItsTreeAndError) {
    const std::string json = formatJson(inspectBytes(cat({header(0x10, 4)})), "cut.dff");
    EXPECT_TRUE(JsonChecker(json).valid()) << json;
    EXPECT_NE(json.find(R"("cut": true)"), std::string::npos) << json;
    EXPECT_NE(json.find(R"("error": "offset out of stream: can`t skip 4 byte from position 12")"),
              std::string::npos)
        << json;
}

TEST(DffInfoStrings, KeepEveryByte) {
    const std::string bytes("a\"b\\c\x01\x7F\xB4\n", 9);
    EXPECT_EQ(quotedText(bytes), R"("a\"b\\c\x01\x7f\xb4\x0a")");
    EXPECT_EQ(jsonString(bytes), R"("a\"b\\c\u0001\u007f\u00b4\n")");
    EXPECT_EQ(describeStamp(0x1803FFFF), "3.6.0.3 build 0xffff");
    EXPECT_EQ(describeStamp(0x0C02FFFF), "3.3.0.2 build 0xffff");
    EXPECT_EQ(describeStamp(0x310), "0x310");
}

// ---- The program

struct ToolRun {
    int status;
    std::string out;
    std::string err;
};

// Puts the program name in front, where main would receive it, before any pointer is taken: the
// strings behind the pointers must stay in place until the call returns, and an insertion could
// move them.
ToolRun run(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "dffinfo");
    std::vector<const char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(argument.c_str());
    }
    std::ostringstream out;
    std::ostringstream err;
    const int status = runDffInfo(static_cast<int>(argv.size()), argv.data(), out, err);
    return {status, out.str(), err.str()};
}

TEST(DffInfoProgram, HelpAndUsageErrors) {
    const ToolRun help = run({"--help"});
    EXPECT_EQ(help.status, 0);
    // With 0 as its last position, rfind can match only at the start, so this checks that the help
    // begins with the usage line.
    EXPECT_EQ(help.out.rfind("usage: dffinfo [--json] FILE.dff...\n", 0), 0u);
    EXPECT_TRUE(help.err.empty());

    const ToolRun none = run({});
    EXPECT_EQ(none.status, 2);
    EXPECT_EQ(none.err, "dffinfo: no file given\nusage: dffinfo [--json] FILE.dff...\n");
    EXPECT_TRUE(none.out.empty());

    const ToolRun unknown = run({"--yaml", "a.dff"});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_EQ(unknown.err,
              "dffinfo: unknown option '--yaml'\nusage: dffinfo [--json] FILE.dff...\n");
}

TEST(DffInfoProgram, ReportsEveryFileAndFailsForTheBrokenOnes) {
    TempDir dir;
    RwClumpSection clump = smallClump();
    writeFile(dir.file("good.dff"), written(clump));
    writeFile(dir.file("cut.dff"), header(0x10, 40));
    const std::string missing = dir.file("missing.dff");

    // The two failures come first, so the good file's report shows that the run goes on after
    // them. Status 1 covers both failures.
    const ToolRun text = run({dir.file("cut.dff"), missing, dir.file("good.dff")});
    EXPECT_EQ(text.status, 1);
    EXPECT_EQ(text.err, "dffinfo: " + dir.file("cut.dff") +
                            ": offset out of stream: can`t skip 40 byte from position 12\n"
                            "dffinfo: " +
                            missing + ": failed to open file " + missing + " for binary reading\n");
    EXPECT_NE(text.out.find(dir.file("good.dff") + ": 729 bytes"), std::string::npos);
    EXPECT_NE(text.out.find("atomics: 1\n  0: frame 1, geometry 0\n"), std::string::npos)
        << text.out;

    // One JSON value must hold the good file and both failures, for the checker rejects a second
    // value behind the first.
    const ToolRun json = run({"--json", dir.file("good.dff"), missing, dir.file("cut.dff")});
    EXPECT_EQ(json.status, 1);
    EXPECT_TRUE(JsonChecker(json.out).valid()) << json.out;
    EXPECT_NE(json.out.find("\"error\": \"failed to open file"), std::string::npos);

    const ToolRun good = run({"--", dir.file("good.dff")});
    EXPECT_EQ(good.status, 0);
    EXPECT_TRUE(good.err.empty());
}

TEST(DffInfoProgram, TheBuiltToolExitsWithItsStatus) {
    TempDir dir;
    RwClumpSection clump;
    writeFile(dir.file("empty.dff"), written(clump));
    writeFile(dir.file("broken.dff"), Bytes(5, 0));
    const auto exitStatus = [&](const std::string& arguments) {
        // Each run overwrites the two output files, so their content must be read before the next
        // one.
        const std::string command = std::string(DFFINFO_PATH) + " " + arguments + " >" +
                                    dir.file("out") + " 2>" + dir.file("err");
        const int status = std::system(command.c_str());
        // On POSIX, system() returns a wait status and not the exit code; the macros take it
        // apart, and -1, which no check expects, stands for any other end.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    EXPECT_EQ(exitStatus(dir.file("empty.dff")), 0);
    EXPECT_NE(readFile(dir.file("out")).size(), 0u);
    EXPECT_EQ(exitStatus("--json " + dir.file("broken.dff")), 1);
    const Bytes err = readFile(dir.file("err"));
    // The file has 5 bytes, so the 12 of the first header cannot be read. With --json the message
    // still goes to the error stream.
    EXPECT_EQ(std::string(err.begin(), err.end()),
              "dffinfo: " + dir.file("broken.dff") + ": failed reading 12 Byte from file\n");
    EXPECT_EQ(exitStatus("--bad"), 2);
}

}  // namespace

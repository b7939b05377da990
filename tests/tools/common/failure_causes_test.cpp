// What every program says of an input that does not read, after the message: the table of
// causes (tools/common/failure_causes.h), row by row, with damaged files made from the
// fixtures' models, as "PROGRAM: FILE: MESSAGE (CAUSE)" in each program that reads them.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "fixtures/inflator_payloads.h"
#include "fixtures/model_file.h"
#include "fixtures/model_file_builder.h"
#include "tests/support/test_support.h"
#include "tests/tools/common/command_runs.h"

namespace {

const std::string kMdl2dff = MDL2DFF_PATH;

// A model file of two small models, as the builder lays it out: the list's two entries
// after the header, then each model with its nodes and its mesh.
fixture::ModelFile twoModels() {
    return fixture::buildModelFile(fixture::triangleModels({"tree", "rock"}));
}

Bytes cutTo(Bytes bytes, size_t size) {
    bytes.resize(size);
    return bytes;
}

// A model file without models, and behind it 2,000 bytes that do not compress (which zlib
// stores as they are) or mesh data as model files hold it (which it codes): data whose
// compressed form stays the same whatever the fixtures' models become.
Bytes steadyData(bool compressible) {
    Bytes data = fixture::buildModelFile(std::vector<fixture::Model>()).bytes;
    if (compressible) {
        const std::vector<uint8_t> meshes = fixture::payload::modelLike(2000);
        data.insert(data.end(), meshes.begin(), meshes.end());
        return data;
    }
    fixture::payload::Noise noise(7);
    for (int i = 0; i < 2000; ++i) {
        data.push_back(static_cast<uint8_t>(noise.next()));
    }
    return data;
}

// The compressed file of `data`, cut after half its bytes.
Bytes compressedAndCut(const Bytes& data) {
    const Bytes bytes = fixture::compressModelData(data, static_cast<uint32_t>(data.size()));
    return cutTo(bytes, bytes.size() / 2);
}

// The compressed file of `data`, its bytes changed by `damage`.
Bytes compressedAndDamaged(const Bytes& data, const std::function<void(Bytes&)>& damage) {
    Bytes bytes = fixture::compressModelData(data, static_cast<uint32_t>(data.size()));
    damage(bytes);
    return bytes;
}

struct CauseCase {
    std::string name;
    const char* extension;  // "mdl" for mdl2dff, "dff" for the readers of RenderWare files
    // The file's bytes; `folder` is the test's, where a .dff can be made by mdl2dff.
    std::function<Bytes(const std::string& folder)> bytes;
    std::string said;  // after "PROGRAM: in.EXT: "
};

void PrintTo(const CauseCase& row, std::ostream* out) {
    *out << row.name;
}

// The .dff that mdl2dff makes of the model "tree".
Bytes convertedModel(const std::string& folder) {
    writeFile(folder + "/tree.mdl",
              fixture::buildModelFile(fixture::triangleModels({"tree"})).compressed());
    const CommandOutcome made = runScript(folder, kMdl2dff + " -q -o made tree.mdl");
    EXPECT_EQ(made.status, 0) << made.err;
    return readFile(folder + "/made/tree.dff");
}

// The programs that read files of the row's kind, each with what makes it read in.EXT.
std::vector<std::string> readers(const char* extension) {
    if (std::string(extension) == "mdl") {
        return {kMdl2dff + " -q -o out"};
    }
    std::vector<std::string> programs = {std::string(DFFINFO_PATH),
                                         std::string(DFF2GLTF_PATH) + " -q -o out"};
#ifdef DFFRENDER_PATH
    programs.push_back(std::string(DFFRENDER_PATH) + " -q -o out.png");
#endif
    return programs;
}

class FailureCause : public testing::TestWithParam<CauseCase> {};

TEST_P(FailureCause, IsSaidInTheUsersWordsByEveryReader) {
    const CauseCase& row = GetParam();
    TempDir dir;
    const std::string file = std::string("in.") + row.extension;
    writeFile(dir.file(file), row.bytes(dir.path()));
    for (const std::string& reader : readers(row.extension)) {
        const CommandOutcome result = runScript(dir.path(), reader + " " + file);
        const std::string command = reader.substr(0, reader.find(' '));
        const std::string program = command.substr(command.rfind('/') + 1);
        EXPECT_EQ(result.status, 1) << reader;
        EXPECT_EQ(result.err, program + ": " + file + ": " + row.said + "\n") << reader;
    }
}

std::vector<CauseCase> rows() {
    using fixture::ModelFile;
    return {
        {"EmptyModelFile", "mdl", [](const std::string&) { return Bytes(); },
         "failed reading 4 Byte from file (file is empty)"},
        {"TextAsModelFile", "mdl",
         [](const std::string&) { return textBytes("notes on the models of the third level"); },
         "offset out of stream: no offset 1986358304 in "
         "stream of size 38 (not a model file)"},
        {"PlainCutInItsHeader", "mdl",
         [](const std::string&) { return cutTo(twoModels().bytes, 2); },
         "failed reading 4 Byte from file (not a model file)"},
        {"PlainCutInItsModels", "mdl",
         [](const std::string&) {
             const ModelFile file = twoModels();
             return cutTo(file.bytes, file.models[1].header + 8);
         },
         "failed reading 32 Byte from file (file cut short: it "
         "has 698 bytes, and its data needs 722)"},
        {"PlainCutInItsList", "mdl",
         [](const std::string&) {
             const ModelFile file = twoModels();
             return cutTo(file.bytes, file.models[1].listEntry + 4);
         },
         "failed reading 16 Byte from file (file cut short: it "
         "has 56 bytes, and its data needs 68)"},
        {"PlainListLoops", "mdl",
         [](const std::string&) {
             ModelFile file = twoModels();
             fixture::putU32(file.bytes, file.models[1].listEntry, file.models[0].listEntry);
             return file.bytes;
         },
         "model list loops back to the entry at offset 36 (damaged model data)"},
        {"PlainMeshSplitOfFourIndices", "mdl",
         [](const std::string&) {
             fixture::Model model = fixture::singleMeshModel(fixture::triangleMesh(), "odd");
             model.meshes[0].splits = {{0, {0, 1, 2, 0}}};
             return fixture::buildModelFile(model).bytes;
         },
         "extraction failed (damaged model data)"},
        {"CompressedCutInItsHeader", "mdl",
         [](const std::string&) { return cutTo(twoModels().compressed(), 9); },
         "failed reading 2 Byte from file (file cut short: it "
         "has 9 bytes, and its data needs 10)"},
        {"CompressedCutInItsData", "mdl",
         [](const std::string&) { return compressedAndCut(steadyData(true)); },
         "input overflow (file cut short: its compressed data ends "
         "after 939 of the 2036 bytes it unpacks to)"},
        {"CompressedCutInAStoredBlock", "mdl",
         [](const std::string&) { return compressedAndCut(steadyData(false)); },
         "invalide uncompressed block (file cut short: its compressed data ends after 0 of the "
         "2036 bytes it unpacks to)"},
        {"CompressedUnknownBlockType", "mdl",
         [](const std::string&) {
             return compressedAndDamaged(twoModels().bytes, [](Bytes& bytes) {
                 bytes[10] |= 0x06;  // the first block's type: 3, reserved
             });
         },
         "unknown block type (damaged compressed data)"},
        {"CompressedReferenceBeforeItsStart", "mdl",
         [](const std::string&) {
             // A block of fixed codes whose first symbol copies from one byte back, before
             // anything was decoded: the decoder's message without text.
             return cat({textBytes("ZRVQ"), u32s({100}),
                         fromHex("78 9c"),  // zlib header
                         fromHex("03 02"),  // final, fixed codes; length 3, distance 1
                         Bytes(8, 0)});
         },
         "extraction failed (damaged compressed data)"},
        {"CompressedBadHeader", "mdl",
         [](const std::string&) {
             return compressedAndDamaged(twoModels().bytes, [](Bytes& bytes) { bytes[9] ^= 0x01; });
         },
         "not deflated data (damaged compressed data)"},
        {"CompressedChecksum", "mdl",
         [](const std::string&) {
             return compressedAndDamaged(steadyData(true),
                                         [](Bytes& bytes) { bytes.back() ^= 0x01; });
         },
         "compressed data is damaged: checksum CBB51624, expected "
         "CBB51625 (--ignore-checksum converts it anyway)"},
        {"CompressedListPastItsData", "mdl",
         [](const std::string&) {
             Bytes data = twoModels().bytes;
             fixture::putU32(data, 32, static_cast<uint32_t>(data.size()) + 100);
             return fixture::compressModelData(data, static_cast<uint32_t>(data.size()));
         },
         "offset out of stream: no offset 1412 in stream of size 1312 (damaged model "
         "data: it unpacks to 1312 bytes, and its data needs 1412)"},
        {"EmptyRenderWareFile", "dff", [](const std::string&) { return Bytes(); },
         "failed reading 12 Byte from file (file is empty)"},
        {"RenderWareFileCut", "dff",
         [](const std::string& folder) {
             const Bytes bytes = convertedModel(folder);
             return cutTo(bytes, bytes.size() / 2);
         },
         "offset out of stream: can`t skip 636 byte from position 12 (file "
         "cut short: it has 324 bytes, and its data needs 648)"},
        {"TextAsRenderWareFile", "dff",
         [](const std::string&) { return textBytes("notes on the models of the third level"); },
         "not a RenderWare stream: the first section is of type 0x65746F6E"},
        {"ModelFileAsRenderWareFile", "dff",
         [](const std::string&) { return twoModels().compressed(); },
         "not a RenderWare stream: the first section is of type 0x5156525A (a "
         "compressed Quelvor model file, which mdl2dff converts)"},
    };
}

INSTANTIATE_TEST_SUITE_P(Table, FailureCause, testing::ValuesIn(rows()), CaseName());

}  // namespace

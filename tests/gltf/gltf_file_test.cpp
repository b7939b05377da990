// The glTF files: what a reader loads back, and what a failure or a link leaves on disk.
#include "gltf/gltf_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <tiny_gltf.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "fixtures/picture_clumps.h"
#include "gltf/clump_gltf.h"
#include "stream/file_system.h"
#include "tests/support/test_support.h"

namespace {

struct PathCase {
    std::string name;
    std::string model;
    GltfLayout layout;
    std::string expected;
};

class GltfPaths : public testing::TestWithParam<PathCase> {};

// The returned text is wrapped in std::string so that the comparison is by content, not by
// pointer.
TEST_P(GltfPaths, AreTheModelsWithTheirExtension) {
    EXPECT_EQ(
        std::string(gltfPathFor(RsString(GetParam().model.c_str()), GetParam().layout).text()),
        GetParam().expected);
}

// The folder part of the path is kept, and only the ending ".dff" is swapped for that of the
// layout. The match is case-sensitive: "a.DFF" keeps its ending and gains ".glb" after it, giving
// "a.DFF.glb".
INSTANTIATE_TEST_SUITE_P(
    Rows, GltfPaths,
    testing::Values(PathCase{"Binary", "out/figure.dff", GltfLayout::kBinary, "out/figure.glb"},
                    PathCase{"Separate", "figure.dff", GltfLayout::kSeparate, "figure.gltf"},
                    PathCase{"OtherExtension", "a.DFF", GltfLayout::kBinary, "a.DFF.glb"}),
    CaseName());

class GltfFiles : public testing::Test {
  protected:
    // Members are built in declaration order, so both clump and asset exist before the body adds
    // one to the other. GoogleTest makes a new fixture object for each test, so no test sees what
    // another wrote.
    GltfFiles() : clump(fixture::singleGeometryClump(fixture::stripGeometry(2, 2))), asset({}) {
        addClump(clump, asset);
    }

    TempDir dir;
    RwClumpSection clump;
    ClumpGltf asset;
};

TEST_F(GltfFiles, AGlbLoadsBack) {
    const std::string path = dir.file("grid.glb");
    writeGltfFile(asset.model(), path.c_str(), GltfLayout::kBinary);
    // Comparing the whole folder listing also catches a temporary file left behind.
    EXPECT_EQ(folderEntries(dir.path()), std::vector<std::string>{"grid.glb"});
    tinygltf::TinyGLTF loader;
    tinygltf::Model loaded;
    std::string error, warning;
    // An ASSERT, because the checks below index into what was loaded.
    ASSERT_TRUE(loader.LoadBinaryFromFile(&loaded, &error, &warning, path)) << error;
    EXPECT_EQ(loaded.nodes.size(), 1u);
    EXPECT_EQ(loaded.meshes.size(), 1u);
    EXPECT_EQ(loaded.buffers.at(0).data, asset.model().buffers.at(0).data);
}

struct SeparateCase {
    std::string name;
    std::string gltf;
    std::string bin;  // as tinygltf names it: the JSON's name without its last extension
    std::string uri;
};

class SeparateFiles : public GltfFiles, public testing::WithParamInterface<SeparateCase> {};

TEST_P(SeparateFiles, NameTheirBuffer) {
    const std::string path = dir.file(GetParam().gltf);
    writeGltfFile(asset.model(), path.c_str(), GltfLayout::kSeparate);
    // Nothing else is left: no temporary file of either.
    EXPECT_EQ(folderEntries(dir.path()),
              (std::vector<std::string>{GetParam().bin, GetParam().gltf}));
    EXPECT_EQ(readFile(dir.file(GetParam().bin)), asset.model().buffers.at(0).data);
    tinygltf::TinyGLTF loader;
    tinygltf::Model loaded;
    std::string error, warning;
    ASSERT_TRUE(loader.LoadASCIIFromFile(&loaded, &error, &warning, path)) << error;
    EXPECT_EQ(loaded.buffers.at(0).uri, GetParam().uri);
    EXPECT_EQ(loaded.buffers.at(0).data, asset.model().buffers.at(0).data);
    EXPECT_EQ(loaded.nodes.size(), asset.model().nodes.size());
}

INSTANTIATE_TEST_SUITE_P(
    Names, SeparateFiles,
    testing::Values(SeparateCase{"Plain", "grid.gltf", "grid.bin", "grid.bin"},
                    // A model without a name gives .dff, and so .gltf and .bin.
                    SeparateCase{"Empty", ".gltf", ".bin", ".bin"},
                    SeparateCase{"Reserved", "a #1%.gltf", "a #1%.bin", "a%20%231%25.bin"}),
    CaseName());

struct BlockedCase {
    std::string name;
    std::string blocked;  // a folder stands there
};

class SeparateFilesBlocked : public GltfFiles, public testing::WithParamInterface<BlockedCase> {};

TEST_P(SeparateFilesBlocked, LeaveBothEarlierFiles) {
    writeFile(dir.file("grid.gltf"), textBytes("old json"));
    writeFile(dir.file("grid.bin"), textBytes("old buffer"));
    const std::string blocked = dir.file(GetParam().blocked);
    fileSystem::remove(blocked.c_str());
    makeFolder(blocked);
    EXPECT_EQ(thrownMessage([&] {
                  writeGltfFile(asset.model(), dir.file("grid.gltf").c_str(),
                                GltfLayout::kSeparate);
              }),
              blocked + " exists and is not a regular file");
    EXPECT_EQ(namedEntries(dir.path()), folderEntries(dir.path())) << "a temporary file is left";
    for (const char* name : {"grid.gltf", "grid.bin"}) {
        if (dir.file(name) != blocked) {
            EXPECT_EQ(readFile(dir.file(name)),
                      textBytes(name == std::string("grid.gltf") ? "old json" : "old buffer"));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Places, SeparateFilesBlocked,
                         testing::Values(BlockedCase{"Buffer", "grid.bin"},
                                         BlockedCase{"Json", "grid.gltf"}),
                         CaseName());

// Links and folder permissions as POSIX systems have them.
#ifndef _WIN32
TEST_F(GltfFiles, ALinkAtTheTargetIsReplacedNotFollowed) {
    writeFile(dir.file("elsewhere"), textBytes("kept"));
    for (const char* name : {"grid.glb", "grid.gltf", "grid.bin"}) {
        ASSERT_EQ(symlink(dir.file("elsewhere").c_str(), dir.file(name).c_str()), 0);
    }
    writeGltfFile(asset.model(), dir.file("grid.glb").c_str(), GltfLayout::kBinary);
    writeGltfFile(asset.model(), dir.file("grid.gltf").c_str(), GltfLayout::kSeparate);
    EXPECT_EQ(readFile(dir.file("elsewhere")), textBytes("kept"));
    EXPECT_EQ(readFile(dir.file("grid.glb")).size() % 4, 0u);
}

TEST_F(GltfFiles, AFailureLeavesWhatWasThere) {
    writeFile(dir.file("grid.glb"), textBytes("old"));
    // A folder where the temporary file would go cannot be written into.
    makeFolder(dir.file("readonly"));
    writeFile(dir.file("readonly/grid.gltf"), textBytes("old"));
    // Mode 0500 still lets the owner list the folder and read its files, but no entry can be
    // created, renamed or removed in it.
    ASSERT_EQ(chmod(dir.file("readonly").c_str(), 0500), 0);
    if (access(dir.file("readonly/x").c_str(), F_OK) == 0 || geteuid() == 0) {
        // Root writes anywhere: a missing folder fails all the same.
        EXPECT_THROW(writeGltfFile(asset.model(), dir.file("missing/grid.gltf").c_str(),
                                   GltfLayout::kSeparate),
                     RsString);
    } else {
        EXPECT_THROW(writeGltfFile(asset.model(), dir.file("readonly/grid.gltf").c_str(),
                                   GltfLayout::kSeparate),
                     RsString);
        // The old file is the sole entry: neither a .bin nor a temporary file came with the failed
        // write.
        EXPECT_EQ(folderEntries(dir.file("readonly")), std::vector<std::string>{"grid.gltf"});
    }
    EXPECT_THROW(
        writeGltfFile(asset.model(), dir.file("missing/grid.glb").c_str(), GltfLayout::kBinary),
        RsString);
    // Removing a folder's entries needs write permission on it, so the mode is restored before the
    // fixture is torn down. The checks since the chmod are EXPECTs, so a failed one still reaches
    // this line.
    chmod(dir.file("readonly").c_str(), 0700);
    EXPECT_EQ(readFile(dir.file("grid.glb")), textBytes("old"));
    EXPECT_EQ(readFile(dir.file("readonly/grid.gltf")), textBytes("old"));
}
#endif

}  // namespace

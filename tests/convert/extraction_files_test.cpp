// How the run writes its files: a failed write leaves the old file, a link at the output name
// is replaced, and the paths it writes to.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <csignal>
#include <functional>
#include <string>
#include <vector>

#include "convert/extraction.h"
#include "fixtures/model_file_builder.h"
#include "tests/convert/model_conversion.h"
#include "tests/support/test_support.h"

namespace {

using fixture::Model;

#ifndef _WIN32
// Neither file size limits nor symbolic links that anyone may make exist on Windows; the
// code that writes the file is the same there.

// Runs `action` with a limit on the size of the files the process writes; a write past it
// fails (EFBIG) instead of ending the process.
void withFileSizeLimit(rlim_t bytes, const std::function<void()>& action) {
    rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit limited = saved;
    limited.rlim_cur = bytes;
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    action();
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
}

TEST(Extraction, AFailedWriteLeavesTheOldFileAndNoPartOfTheNew) {
    TempDir dir;
    const Model model =
        fixture::singleMeshModel(fixture::gridMesh(fixture::format::kUv2, 40, 40), "big");
    std::string path = dir.file("in.mdl");
    writeFile(path, fixture::buildModelFile(model).compressed());
    const std::string old = dir.file("big.dff");
    const Bytes oldBytes = textBytes("the file of an earlier run");
    writeFile(old, oldBytes);

    // A disk that is full after 16 KB of the new file.
    withFileSizeLimit(16384, [&] {
        const std::string failure =
            thrownFailure([&] { extractModels(path.c_str(), dir.path().c_str()); });
        EXPECT_EQ(failure.rfind("failed writing ", 0), 0u) << failure;
        EXPECT_NE(failure.find(" Byte to file (" + old + ": File too large)"), std::string::npos)
            << failure;
    });
    EXPECT_EQ(readFile(old), oldBytes);
    EXPECT_EQ(folderEntries(dir.path()), (std::vector<std::string>{"big.dff", "in.mdl"}));

    extractModels(path.c_str(), dir.path().c_str());
    EXPECT_EQ(readFile(old), convertedByTheRun(model));
}

TEST(Extraction, ALinkAtTheOutputNameIsReplacedNotFollowed) {
    TempDir dir;
    const std::string out = dir.file("out");
    ASSERT_EQ(mkdir(out.c_str(), 0777), 0);
    const std::string victim = dir.file("victim");
    writeFile(victim, textBytes("outside the output folder"));
    ASSERT_EQ(symlink(victim.c_str(), (out + "/lamp.dff").c_str()), 0);
    ASSERT_EQ(symlink(dir.file("nowhere").c_str(), (out + "/dangling.dff").c_str()), 0);

    std::string path = dir.file("in.mdl");
    std::vector<Model> models = {fixture::triangleModel("lamp"),
                                 fixture::triangleModel("dangling")};
    writeFile(path, fixture::buildModelFile(models).bytes);
    extractModels(path.c_str(), out.c_str());

    EXPECT_EQ(readFile(victim), textBytes("outside the output folder"));
    EXPECT_FALSE(fileExists(dir.file("nowhere")));
    for (const char* name : {"/lamp.dff", "/dangling.dff"}) {
        struct stat status;
        ASSERT_EQ(lstat((out + name).c_str(), &status), 0);
        EXPECT_TRUE(S_ISREG(status.st_mode)) << name;
    }
    EXPECT_EQ(readFile(out + "/lamp.dff"), convertedByTheRun(models[0]));
}
#endif

TEST(Extraction, AnEmptyOutputFolderIsTheCurrentFolder) {
    TempDir dir;
    writeFile(dir.file("in.mdl"), fixture::buildModelFile(fixture::triangleModel("here")).bytes);
    std::vector<std::string> written;
    {
        CurrentFolder here(dir.path());
        ExtractionOptions options;
        options.written = [&](const WrittenFile& file) { written.push_back(file.path.text()); };
        extractModels("in.mdl", "", options);
    }
    EXPECT_EQ(written, std::vector<std::string>{"here.dff"});
    EXPECT_TRUE(fileExists(dir.file("here.dff")));
}

}  // namespace

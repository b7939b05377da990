// The command-line converter: arguments, output lines, error lines and exit statuses.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/model_file_builder.h"
#include "tests/support/test_support.h"
#include "tools/mdl2dff_command.h"

namespace {

// Everything written to a C stream, read back when the run is over.
class Capture {
  public:
    // std::tmpfile opens the file for both writing and reading, so text() can read through the
    // very stream the run wrote to; the file is deleted when the destructor closes it.
    Capture() : file(std::tmpfile()) {}
    ~Capture() { std::fclose(file); }
    std::FILE* stream() const { return file; }
    std::string text() const {
        // A stream open for both may not go straight from writing to reading. The flush and the
        // rewind stand between the two, and the rewind puts the reading at the first byte.
        std::fflush(file);
        std::rewind(file);
        std::string all;
        // The byte stays an int until it has been compared, so that 0xFF in the output is not
        // taken for EOF.
        for (int c; (c = std::fgetc(file)) != EOF;) {
            all += static_cast<char>(c);
        }
        return all;
    }

  private:
    std::FILE* file;
};

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

// Runs the converter inside the test process. The captured texts are read after runMdl2dff has
// returned and before the two Captures close their files.
Outcome run(const std::vector<std::string>& arguments, bool utf8Terminal = true) {
    Capture out;
    Capture err;
    int status = runMdl2dff(arguments, out.stream(), err.stream(), utf8Terminal);
    return {status, out.text(), err.text()};
}

class Mdl2dff : public testing::Test {
  protected:
    // A model file of the given models, by name.
    std::string modelFile(const std::string& file, const std::vector<std::string>& names) {
        // Each name becomes a model of its own with the same triangle in it. The tests count on
        // the name coming back as the output file's: "tree" gives tree.dff.
        std::vector<fixture::Model> models;
        for (const std::string& name : names) {
            models.push_back(fixture::singleMeshModel(fixture::triangleMesh(), name));
        }
        std::string path = dir.file(file);
        writeFile(path, fixture::buildModelFile(models).compressed());
        return path;
    }
    // A file that is no model file: its list head points past its end.
    std::string brokenFile(const std::string& file) {
        std::string path = dir.file(file);
        // The tag, 28 zero bytes and one 32-bit number make 4 + 28 + 4 = 36 bytes, far short of
        // offset 999. Both numbers return in the message that GoesOnAfterAFailingFile expects.
        writeFile(path, cat({textBytes("QMDL"), Bytes(28, 0), u32s({999})}));
        return path;
    }

    // gtest builds a new fixture object for each test, so no test shares this object with another.
    TempDir dir;
};

TEST_F(Mdl2dff, ConvertsEveryFileAndPrintsThePathsWritten) {
    std::string a = modelFile("a.mdl", {"tree", "rock"});
    std::string b = modelFile("b.mdl", {"hero"});
    std::string out = dir.file("new/out");  // made by the run, parents too
    Outcome result = run({"-o", out, a, b});
    EXPECT_EQ(result.status, kMdl2dffSuccess);
    // The order is part of the check: input files as given, and within a file its models in order,
    // so both models of a.mdl come before the one of b.mdl.
    EXPECT_EQ(result.out, out + "/tree.dff\n" + out + "/rock.dff\n" + out + "/hero.dff\n");
    EXPECT_EQ(result.err, "");
    EXPECT_TRUE(fileExists(out + "/hero.dff"));

    // The value is joined to -o here, and a.mdl is converted into the same folder a second time:
    // neither the folder nor the files already there make the run fail.
    Outcome quiet = run({"-q", "-o" + out, a});
    EXPECT_EQ(quiet.status, kMdl2dffSuccess);
    EXPECT_EQ(quiet.out, "");
}

TEST_F(Mdl2dff, GoesOnAfterAFailingFile) {
    std::string a = modelFile("a.mdl", {"first"});
    std::string bad = brokenFile("bad.mdl");
    std::string missing = dir.file("missing.mdl");
    std::string c = modelFile("c.mdl", {"last"});
    // The good file at the end shows that two failures in a row, of different kinds, do not stop
    // the run; its path must still be printed, although the status is a failure.
    Outcome result = run({"-o", dir.path(), a, bad, missing, c});
    EXPECT_EQ(result.status, kMdl2dffFailure);
    EXPECT_EQ(result.out, dir.path() + "/first.dff\n" + dir.path() + "/last.dff\n");
    EXPECT_EQ(result.err, "mdl2dff: " + bad +
                              ": offset out of stream: no offset 999 in stream of size 36\n"
                              "mdl2dff: " +
                              missing + ": failed to open file " + missing +
                              " for binary reading\n");
}

TEST_F(Mdl2dff, ShowsMessagesAsTheWindowDoes) {
    // A model whose geometry says it has a split of 4 indices: the triangle builder fails
    // with a message that has no text at all.
    fixture::Model model = fixture::singleMeshModel(fixture::triangleMesh(), "odd");
    model.meshes[0].splits = {{0, {0, 1, 2, 0}}};
    std::string path = dir.file("odd.mdl");
    writeFile(path, fixture::buildModelFile(model).bytes);
    Outcome result = run({"-o", dir.path(), path});
    EXPECT_EQ(result.status, kMdl2dffFailure);
    // With no text in the failure itself, "extraction failed" has to appear in its place, so that
    // the line does not end after the file's name.
    EXPECT_EQ(result.err, "mdl2dff: " + path + ": extraction failed\n");

    // A name in Windows-1252 reaches a UTF-8 terminal readably, and other terminals as it is.
    std::string latin = dir.file("caf\xE9.mdl");
    // The byte E9 is e with an acute accent in Windows-1252; the same letter in UTF-8 is the pair
    // C3 A9. The file is never created, so the path appears twice in the error line, and both must
    // be converted.
    std::string shown = dir.path() + "/caf\xC3\xA9.mdl";
    Outcome utf8 = run({"-o", dir.path(), latin}, true);
    EXPECT_EQ(utf8.err,
              "mdl2dff: " + shown + ": failed to open file " + shown + " for binary reading\n");
    Outcome raw = run({"-o", dir.path(), latin}, false);
    EXPECT_EQ(raw.err,
              "mdl2dff: " + latin + ": failed to open file " + latin + " for binary reading\n");
}

// A plain file stands where a parent folder is needed, so making the folder below it fails. The
// input file is good, and the empty output shows that it was not reported as converted.
TEST_F(Mdl2dff, AnOutputFolderThatCannotBeMadeEndsTheRun) {
    std::string file = dir.file("plain-file");
    writeFile(file, Bytes{1});
    std::string a = modelFile("a.mdl", {"first"});
    Outcome result = run({"-o", file + "/out", a});
    EXPECT_EQ(result.status, kMdl2dffFailure);
    EXPECT_EQ(result.err, "mdl2dff: cannot create " + file + "/out: Not a directory\n");
    EXPECT_EQ(result.out, "");
}

TEST_F(Mdl2dff, RefusesBadArguments) {
    struct Case {
        std::vector<std::string> arguments;
        std::string problem;
    };
    const Case cases[] = {
        {{}, "no input file"},
        {{"-q"}, "no input file"},
        {{"-o"}, "-o needs a folder"},
        {{"-x", "a.mdl"}, "unknown option -x"},
    };
    for (const Case& c : cases) {
        Outcome result = run(c.arguments);
        EXPECT_EQ(result.status, kMdl2dffUsageError) << c.problem;
        // Searching backwards from position 0 can match only at the very start, so this checks a
        // prefix and leaves the rest of the usage text free to change.
        EXPECT_EQ(result.err.rfind("mdl2dff: " + c.problem + "\nusage: mdl2dff", 0), 0u)
            << result.err;
        EXPECT_EQ(result.out, "");
    }
    Outcome help = run({"--help"});
    EXPECT_EQ(help.status, kMdl2dffSuccess);
    EXPECT_EQ(help.out.rfind("usage: mdl2dff [-o DIR] [-q] FILE.mdl...\n", 0), 0u);

    // After "--" even a name that starts with a dash is a file.
    Outcome dashed = run({"-o", dir.path(), "--", "-odd.mdl"});
    // A failure rather than a usage error: the name got past the reading of options and failed
    // only when the file was opened.
    EXPECT_EQ(dashed.status, kMdl2dffFailure);
    EXPECT_NE(dashed.err.find("failed to open file -odd.mdl for binary reading"),
              std::string::npos);
}

TEST_F(Mdl2dff, TheProgramExitsWithTheRunsStatus) {
    std::string good = modelFile("good.mdl", {"ok"});
    std::string bad = brokenFile("bad.mdl");
    // std::system returns a wait status, which holds an exit status only when the program ended by
    // itself. Anything else gives -1, which equals none of the expected values.
    auto exitStatus = [&](const std::string& arguments) {
        int raw =
            std::system((std::string(MDL2DFF_PATH) + " " + arguments + " >/dev/null 2>&1").c_str());
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    };
    // Plain numbers instead of the constants: changing the value of a constant would pass the
    // tests above but fail here.
    EXPECT_EQ(exitStatus("-q -o '" + dir.path() + "' '" + good + "'"), 0);
    EXPECT_EQ(exitStatus("-o '" + dir.path() + "' '" + good + "' '" + bad + "'"), 1);
    EXPECT_EQ(exitStatus("--bogus"), 2);
    EXPECT_EQ(exitStatus("--help"), 0);
}

}  // namespace

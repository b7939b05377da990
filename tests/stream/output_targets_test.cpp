// What an output file does with what stands at its path (devices, FIFOs, sockets, links), and
// what a killed or interrupted writer leaves behind. POSIX matters: Windows has no such
// files, and no signals to end a program by.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "stream/file_system.h"
#include "stream/replacing_file_out_stream.h"
#include "tests/support/test_support.h"

namespace {

// lstat looks at the path itself and does not follow a link, so a link counts as S_IFLNK whatever
// it points to. A path that does not exist is of no kind.
bool isKind(const std::string& path, mode_t kind) {
    struct stat status;
    return lstat(path.c_str(), &status) == 0 && (status.st_mode & S_IFMT) == kind;
}

// A device node like /dev/null, made in a temporary folder; false where the test may not.
bool makeNullDevice(const std::string& path) {
    return mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
}

struct SpecialCase {
    std::string name;
    // One of the S_IF file type bits: it selects what the test makes at the path and is what must
    // still stand there afterwards.
    mode_t kind;
};

class MadeName : public testing::TestWithParam<SpecialCase> {};

// Without OutputPath::kNamedByUser the constructor itself must refuse a special file, before
// anything is written. The UserPath tests below open the same kinds with that argument and get
// through.
TEST_P(MadeName, ReplacesOnlyAFileOrALink) {
    TempDir dir;
    const std::string path = dir.file("x.dff");
    int socketHandle = -1;
    switch (GetParam().kind) {
        case S_IFIFO:
            ASSERT_EQ(mkfifo(path.c_str(), 0666), 0);
            break;
        case S_IFCHR:
            if (!makeNullDevice(path)) {
                GTEST_SKIP() << "no right to make device nodes here";
            }
            break;
        case S_IFSOCK: {
            socketHandle = socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            // sun_path is a small fixed array; strictly less leaves room for the terminating zero
            // that strcpy adds.
            ASSERT_LT(path.size(), sizeof address.sun_path);
            std::strcpy(address.sun_path, path.c_str());
            // Binding is what creates the socket's entry in the folder; socket() alone leaves
            // nothing at the path.
            ASSERT_EQ(bind(socketHandle, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
            break;
        }
    }
    EXPECT_THROWS_MESSAGE(RsReplacingFileOutStream out(path.c_str()),
                          path + " exists and is not a regular file");
    EXPECT_TRUE(isKind(path, GetParam().kind)) << "left as it was";
    // The single entry also proves that the refused attempt left no temporary file beside it.
    EXPECT_EQ(folderEntries(dir.path()), std::vector<std::string>{"x.dff"});
    if (socketHandle >= 0) {
        close(socketHandle);
    }
}

INSTANTIATE_TEST_SUITE_P(Specials, MadeName,
                         testing::Values(SpecialCase{"Fifo", S_IFIFO},
                                         SpecialCase{"Device", S_IFCHR},
                                         SpecialCase{"Socket", S_IFSOCK}),
                         CaseName());

TEST(UserPath, AFifoIsWrittenDirectly) {
    TempDir dir;
    const std::string path = dir.file("pipe");
    ASSERT_EQ(mkfifo(path.c_str(), 0666), 0);
    std::string received;
    // Opening a FIFO waits for the other end: the reader runs beside the writer.
    std::thread reader([&] {
        std::FILE* in = std::fopen(path.c_str(), "rb");
        ASSERT_NE(in, nullptr);
        // c is an int so that EOF stays distinct from a byte of 0xFF.
        for (int c; (c = std::fgetc(in)) != EOF;) {
            received += static_cast<char>(c);
        }
        std::fclose(in);
    });
    {
        // The stream lives only in this block, so its end of the FIFO is closed before the join
        // below. The reader loops until end of file and would otherwise keep both threads waiting.
        RsReplacingFileOutStream out(path.c_str(), OutputPath::kNamedByUser);
        out.write("through the pipe", 16);
        out.commit();
    }
    reader.join();
    EXPECT_EQ(received, "through the pipe");
    EXPECT_TRUE(isKind(path, S_IFIFO));
    EXPECT_EQ(folderEntries(dir.path()), std::vector<std::string>{"pipe"});
}

TEST(UserPath, ADeviceIsWrittenDirectly) {
    TempDir dir;
    const std::string path = dir.file("null");
    if (!makeNullDevice(path)) {
        GTEST_SKIP() << "no right to make device nodes here";
    }
    {
        RsReplacingFileOutStream out(path.c_str(), OutputPath::kNamedByUser);
        out.write("gone", 4);
        out.commit();
    }
    EXPECT_TRUE(isKind(path, S_IFCHR)) << "the device is still there";
    EXPECT_EQ(folderEntries(dir.path()), std::vector<std::string>{"null"});
}

TEST(UserPath, ALinkIsFollowedAndItsTargetReplacedInItsFolder) {
    TempDir dir;
    makeFolder(dir.file("real"));
    writeFile(dir.file("real/picture.png"), textBytes("old"));
    // A relative link target is resolved from the link's own folder, not from the working
    // directory, so both links lead into "real".
    ASSERT_EQ(symlink("real/picture.png", dir.file("link.png").c_str()), 0);
    // Nothing exists at this target yet: writing through the link has to create the file and not
    // fail on the missing one.
    ASSERT_EQ(symlink("real/new.png", dir.file("dangling.png").c_str()), 0);
    for (const char* link : {"link.png", "dangling.png"}) {
        RsReplacingFileOutStream out(dir.file(link).c_str(), OutputPath::kNamedByUser);
        out.write("new", 3);
        out.commit();
    }
    // Both links must still be links: a rename onto the link's path instead of its target's would
    // have turned them into regular files.
    EXPECT_TRUE(isKind(dir.file("link.png"), S_IFLNK));
    EXPECT_TRUE(isKind(dir.file("dangling.png"), S_IFLNK));
    EXPECT_EQ(readFile(dir.file("real/picture.png")), textBytes("new"));
    EXPECT_EQ(readFile(dir.file("real/new.png")), textBytes("new"));
    // Only the two targets are listed, so no temporary file stayed behind in the folder where the
    // replacing happened.
    EXPECT_EQ(folderEntries(dir.file("real")),
              (std::vector<std::string>{"new.png", "picture.png"}));
    EXPECT_EQ(folderEntries(dir.path()),
              (std::vector<std::string>{"dangling.png", "link.png", "real"}));
}

// A writer stopped half way, then ended by a signal. The writer is a child process that
// stops itself once its file is half written, so the signal always comes at that point.
struct InterruptCase {
    std::string name;
    bool named;  // the temporary file has a name, as where the system cannot make one without
    int signal;
};

class Interrupted : public testing::TestWithParam<InterruptCase> {};

TEST_P(Interrupted, LeavesNoPartialFile) {
    TempDir dir;
    if (!GetParam().named) {
        // A trial run of the unnamed kind: a null result means this file system cannot make such
        // files, and the case is skipped instead of failing.
        std::FILE* probe = fileSystem::createUnnamed(dir.path().c_str());
        if (probe == nullptr) {
            GTEST_SKIP() << "the file system here makes no files without names";
        }
        std::fclose(probe);
    }
    const std::string target = dir.file("model.dff");
    // The earlier content lets the end of the test tell an untouched target from one that was
    // emptied, half written or removed.
    writeFile(target, textBytes("an earlier run"));
    // fork copies unwritten stdio buffers into the child; flushing first leaves nothing there that
    // could be printed a second time.
    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Set after the fork, so the choice stays in the child and does not carry over to other
        // tests in this process.
        RsReplacingFileOutStream::useNamedTemporaries(GetParam().named);
        RsReplacingFileOutStream out(target.c_str());
        const std::vector<char> half(1 << 20, 'x');
        out.write(half.data(), static_cast<uint32_t>(half.size()));
        // The child halts here with a megabyte written and no commit made. SIGSTOP cannot be
        // caught or ignored, so the halt is certain.
        raise(SIGSTOP);
        _exit(0);  // never reached: the signal ends the process
    }
    int status = 0;
    // WUNTRACED makes waitpid return for a stopped child too; without it the parent would wait for
    // an end that never comes.
    ASSERT_EQ(waitpid(child, &status, WUNTRACED), child);
    ASSERT_TRUE(WIFSTOPPED(status));
    EXPECT_EQ(folderEntries(dir.path()).size(), GetParam().named ? 2u : 1u)
        << "a named temporary file shows, an unnamed one does not";
    // The order matters: the signal stays pending while the child is stopped, and SIGCONT then
    // lets it act. Continued first, the child could reach _exit(0) before the signal arrived.
    // SIGKILL ends even a stopped process at once.
    kill(child, GetParam().signal);
    kill(child, SIGCONT);
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // An exit with a status code would fail here, even with the folder tidy: the parent must see a
    // death by that very signal.
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), GetParam().signal) << "it ends as the signal ends it";
    // In the named cases two entries stood here while the child was stopped, so the temporary file
    // was removed on the way out.
    EXPECT_EQ(folderEntries(dir.path()), std::vector<std::string>{"model.dff"});
    EXPECT_EQ(readFile(target), textBytes("an earlier run"));
}

// SIGKILL is paired only with the unnamed file: it cannot be caught, so the process gets no chance
// to remove a file that has a name, while an unnamed one vanishes with its last open handle.
INSTANTIATE_TEST_SUITE_P(Signals, Interrupted,
                         testing::Values(InterruptCase{"UnnamedKilled", false, SIGKILL},
                                         InterruptCase{"UnnamedInterrupted", false, SIGINT},
                                         InterruptCase{"NamedInterrupted", true, SIGINT},
                                         InterruptCase{"NamedTerminated", true, SIGTERM},
                                         InterruptCase{"NamedHungUp", true, SIGHUP}),
                         CaseName());

}  // namespace

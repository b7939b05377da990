/*
 * Exercises streams and text writers over C file handles, along with the checked moves that all
 * input streams share. Input streams are told their size by their owner, and the checked seeks and
 * skips measure against that size. Output goes through the C library's buffer, so closing is the
 * step that reveals late errors. Handles opened by a stream are counted in an owner table and
 * closed with the last owner, while standard streams and handles lent to a writer stay open.
 */
#include "stream/file_stream.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "stream/filtered_in_stream.h"
#include "stream/text_file_writer.h"
#include "tests/support/test_support.h"

namespace {

// An input file stream over a file holding `bytes`, with its size set as its owner would.
struct OpenFile {
    // The size is set by hand because checked moves depend on it, and the file has to be written
    // before the stream opens it.
    OpenFile(const TempDir& dir, const Bytes& bytes) : path(dir.file("in.bin")) {
        writeFile(path, bytes);
        stream = std::make_unique<RsFileInStream>(path.c_str());
        stream->setSize(static_cast<uint32_t>(bytes.size()));
    }
    std::string path;
    std::unique_ptr<RsFileInStream> stream;
};

TEST(FileStreams, WordTablesAreBuiltAtStart) {
    // These words end up in the open-failure messages, such as "for binary reading", so index 0
    // has to be reading and text, and index 1 writing and binary.
    EXPECT_STREQ(kAccessModeWords.at(0).text(), "reading");
    EXPECT_STREQ(kAccessModeWords.at(1).text(), "writing");
    EXPECT_STREQ(kFileKindWords.at(0).text(), "text");
    EXPECT_STREQ(kFileKindWords.at(1).text(), "binary");
}

TEST(FileStreams, OpenFailuresNameThePathKindAndMode) {
    TempDir dir;
    std::string missing = dir.file("missing.mdl");
    EXPECT_THROWS_MESSAGE(RsFileInStream in(missing.c_str()),
                          "failed to open file " + missing + " for binary reading");
    EXPECT_THROWS_MESSAGE(RsFileInStream in(missing.c_str(), RsFileStream::kText),
                          "failed to open file " + missing + " for text reading");
    std::string noFolder = dir.file("no/such/folder/out.dff");
    EXPECT_THROWS_MESSAGE(RsFileOutStream out(noFolder.c_str()),
                          "failed to open file " + noFolder + " for binary writing");
    // A single path component of 300 characters exceeds the usual limit of 255, so the system
    // refuses the name itself before it looks for the folder.
    std::string longPath = dir.file(std::string(300, 'x') + "/a.dff");
    EXPECT_THROWS_MESSAGE(RsFileOutStream out(longPath.c_str()),
                          "failed to open file " + longPath + " for binary writing");

    // The system's reason goes with the message, for the command line to show.
    EXPECT_THROWS_FAILURE(
        RsFileInStream in(missing.c_str()),
        "failed to open file " + missing + " for binary reading (" + noSuchFileReason() + ")");
    // On Linux fopen accepts a directory for reading and the error would come with the first read,
    // yet the constructor is expected to fail at once.
    EXPECT_THROWS_FAILURE(
        RsFileInStream in(dir.path().c_str()),
        "failed to open file " + dir.path() + " for binary reading (Is a directory)");
#ifdef _WIN32
    // Windows says so of any path longer than it takes.
    const std::string tooLong = " for binary writing (" + noSuchFolderReason() + ")";
#else
    const std::string tooLong = " for binary writing (File name too long)";
#endif
    EXPECT_THROWS_FAILURE(RsFileOutStream out(longPath.c_str()),
                          "failed to open file " + longPath + tooLong);
}

TEST(FileStreams, WrittenBytesReadBack) {
    TempDir dir;
    std::string path = dir.file("out.bin");
    {
        // The inner scope destroys the stream, which flushes and closes the file before it is read
        // back.
        RsFileOutStream out(path.c_str());
        out.writeUInt32(0x5156525A);
        out.writeIfAny("abc", 3);
        // `writeIfAny` skips both a zero count and a null pointer, so the file holds 4 + 3 = 7
        // bytes.
        out.writeIfAny("ignored", 0);
        out.writeIfAny(nullptr, 4);
    }
    // 0x5156525A is stored little-endian as 5A 52 56 51, the text "ZRVQ".
    EXPECT_EQ(readFile(path), cat({textBytes("ZRVQ"), textBytes("abc")}));

    RsFileInStream in(path.c_str());
    in.setSize(7);
    EXPECT_EQ(in.readUInt32(), 0x5156525Au);
    EXPECT_EQ(in.tell(), 4u);
    char rest[3];
    in.read(rest, 3);
    EXPECT_EQ(std::string(rest, 3), "abc");
}

TEST(FileStreams, ShortAndEmptyTransfersFail) {
    TempDir dir;
    OpenFile file(dir, textBytes("abcdefg"));
    // Three of the 7 bytes are left, so reading 4 comes up short and must throw.
    file.stream->seek(4);
    char buffer[4];
    EXPECT_THROWS_MESSAGE(file.stream->read(buffer, 4), "failed reading 4 Byte from file");
    // A plain read or write of 0 bytes is an error as well; callers that may have nothing to write
    // use `writeIfAny`.
    EXPECT_THROWS_MESSAGE(file.stream->read(buffer, 0), "failed reading 0 Byte from file");

    RsFileOutStream out(dir.file("o").c_str());
    EXPECT_THROWS_MESSAGE(out.write("x", 0), "failed writing 0 Byte to file");
}

TEST(FileStreams, CloseReportsBytesTheSystemRefused) {
    TempDir dir;
    std::string path = dir.file("closed.bin");
    RsFileOutStream out(path.c_str());
    out.write("abc", 3);
    out.close();
    out.close();  // closing twice is harmless
    EXPECT_EQ(readFile(path), textBytes("abc"));
    // A write after closing must end in an exception and not reach the closed handle.
    EXPECT_THROWS_MESSAGE(out.write("d", 1), "failed writing 1 Byte to file");

    // A full device accepts the bytes into the C library's buffer and refuses them only when
    // they are flushed: without close() the loss would go unnoticed.
    if (fileExists("/dev/full")) {
        RsFileOutStream full("/dev/full");
        full.write("abc", 3);
        EXPECT_THROWS_FAILURE(full.close(),
                              "failed writing 3 Byte to file (No space left on device)");
    }
}

TEST(FileStreams, CheckedSeeksAllowTheEndButNotBeyond) {
    TempDir dir;
    OpenFile file(dir, Bytes(36, 0));
    RsFileInStream& in = *file.stream;
    in.seekChecked(36);
    EXPECT_EQ(in.tell(), 36u);
    EXPECT_THROWS_MESSAGE(in.seekChecked(37),
                          "offset out of stream: no offset 37 in stream of size 36");
    // The refused seek must leave the position where it was.
    EXPECT_EQ(in.tell(), 36u);

    in.seekChecked(30);
    // 30 + 6 lands exactly on the end, which is allowed; 7 would pass it by one.
    in.skipChecked(6);
    EXPECT_EQ(in.tell(), 36u);
    in.seekChecked(30);
    EXPECT_THROWS_MESSAGE(in.skipChecked(7),
                          "offset out of stream: can`t skip 7 byte from position 30");
}

// Counts the primitive operations that reach the stream.
class CountingStream : public RsMemoryInStream {
  public:
    using RsMemoryInStream::RsMemoryInStream;
    void seek(uint32_t offset) override {
        ++moves;
        RsMemoryInStream::seek(offset);
    }
    void skip(uint32_t count) override {
        ++moves;
        RsMemoryInStream::skip(count);
    }
    int moves = 0;
};

// The count shows which calls reach the stream. `seekChecked(0)` at position 0 and
// `skipChecked(0)` do not, the plain `seek(5)` does, and `seekChecked(5)` is already there, which
// makes 1. Moving on to 8 makes 2.
TEST(Streams, CheckedMovesThatGoNowhereDoNotTouchTheStream) {
    CountingStream in(Bytes(8, 0));
    in.seekChecked(0);
    in.skipChecked(0);
    in.seek(5);
    in.seekChecked(5);
    EXPECT_EQ(in.moves, 1);
    in.seekChecked(8);
    EXPECT_EQ(in.moves, 2);
    // A position already past the end leaves no room to skip.
    in.seek(20);
    // 8 - 20 would wrap to a huge unsigned distance, so the position has to be compared with the
    // size before subtracting.
    EXPECT_THROWS_MESSAGE(in.skipChecked(1),
                          "offset out of stream: can`t skip 1 byte from position 20");
}

TEST(Streams, DefaultSignatureCheckReadsFourBytes) {
    RsMemoryInStream in(textBytes("ZRVQRWxx"));
    // The first check matches "ZRVQ" and moves on by 4, so the second one compares "RWxx" and
    // throws.
    in.checkSignature(0x5156525A, "zlib");
    EXPECT_EQ(in.tell(), 4u);
    EXPECT_THROWS_MESSAGE(in.checkSignature(0x5156525A, "zlib"), "not a valide zlib format");
}

TEST(FileStreams, OwnerTableClosesOnTheLastOwner) {
    TempDir dir;
    std::FILE* handle;
    // Derives from the stream to get at its handle, which is not public.
    struct ExposedOut : RsFileOutStream {
        using RsFileOutStream::RsFileOutStream;
        std::FILE* handle() const { return file; }
    };
    {
        ExposedOut out(dir.file("a").c_str());
        handle = out.handle();
        EXPECT_EQ(RsFileStream::ownerCount(handle), 1u);
    }
    // By now the file is closed, so the old handle value serves as a lookup key and must not be
    // used for file access.
    EXPECT_EQ(RsFileStream::ownerCount(handle), 0u);
    EXPECT_EQ(RsFileStream::ownerCount(stdout), 0u) << "standard streams are never entered";
}

TEST(TextWriters, PrintFormatsOntoTheFile) {
    TempDir dir;
    std::string path = dir.file("log.txt");
    {
        // The writer has to go out of scope before the file is read, so that buffered text reaches
        // it.
        TextFileWriter writer(path.c_str());
        writer.print("%s %u\n", "models", 3u);
    }
#ifdef _WIN32
    EXPECT_EQ(readFile(path), textBytes("models 3\r\n")) << "text files end lines so there";
#else
    EXPECT_EQ(readFile(path), textBytes("models 3\n"));
#endif
}

TEST(TextWriters, ARefusingStreamFails) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows' C library takes the text into its buffer and refuses it only "
                    "when the buffer is written";
#endif
    TempDir dir;
    std::string path = dir.file("read-only");
    writeFile(path, Bytes{});
    // A writer over a handle opened for reading: the C library refuses every print.
    struct ReadOnlyWriter : StdWriter {
        explicit ReadOnlyWriter(std::FILE* handle) : StdWriter(handle) {}
    };
    std::FILE* handle = std::fopen(path.c_str(), "r");
    ASSERT_NE(handle, nullptr);
    {
        ReadOnlyWriter writer(handle);
        EXPECT_THROWS_MESSAGE(writer.print("%s", "text"), "failed to print text to file");
    }
    // The writer never owned the handle, so it is still open.
    EXPECT_EQ(std::fclose(handle), 0);
}

TEST(TextWriters, StandardWritersLeaveTheirStreamsOpen) {
    {
        StdWriter extra(stdout);
        // Printing an empty text yields 0 characters, which must not be mistaken for a failure.
        extra.print("%s", "");
    }
    // Flushing works just on an open stream, so this shows that the destructor of `extra` left
    // stdout alone.
    EXPECT_NE(std::fflush(stdout), EOF);
    stdErrWriter.print("%s", "");
}

TEST(FilteredStreams, ForwardToTheInnerStream) {
    TempDir dir;
    OpenFile file(dir, textBytes("0123456789"));
    // The filter works directly on the file stream it is given, so that stream has to outlive it.
    // Moves made through the filter show up in the inner position: seek to 3, read 2 and skip 1
    // gives 6.
    FilteredInStream filtered(*file.stream);
    EXPECT_EQ(filtered.size(), 10u);
    filtered.seekChecked(3);
    EXPECT_EQ(file.stream->tell(), 3u);
    char two[2];
    filtered.read(two, 2);
    EXPECT_EQ(std::string(two, 2), "34");
    filtered.skipChecked(1);
    EXPECT_EQ(filtered.tell(), 6u);
    // The bytes "6789" are 36 37 38 39 in hex, read as little-endian.
    EXPECT_EQ(filtered.readUInt32(), 0x39383736u);
}

}  // namespace

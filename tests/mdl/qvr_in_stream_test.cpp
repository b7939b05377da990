/*
 * Checks how QvrInStream reads a model file from disk, plain or compressed. A test writes bytes
 * into a temporary folder, opens them as a file stream with a set size and hands that to the
 * QvrInStream constructor, which reads the signature and inflates compressed data before it
 * returns. Bad input therefore shows up as an exception from construction, and good input as a
 * stream standing at position 4. Helper functions build the compressed files, and two tables hold
 * the zlib header and short file cases.
 */
#include "mdl/qvr_in_stream.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <memory>
#include <string>

#include "fixtures/hostile_models.h"
#include "stream/file_stream.h"
#include "tests/support/test_support.h"

namespace {

// A model file on disk, opened as the extract command opens it: an input file stream
// whose size its owner sets (here to the file's length unless told otherwise).
struct ModelFile {
    // The bytes must be on disk before the stream opens them. The size is set by hand, and some
    // tests replace it with one that differs from the file's length.
    ModelFile(const TempDir& dir, const Bytes& bytes) : path(dir.file("model.mdl")) {
        writeFile(path, bytes);
        stream = std::make_unique<RsFileInStream>(path.c_str());
        stream->setSize(static_cast<uint32_t>(bytes.size()));
    }
    std::string path;
    std::unique_ptr<RsFileInStream> stream;
};

const Bytes kSignature = textBytes("ZRVQ");

// zlib's own stream of `data`: header 78 9c, deflate data, Adler-32 trailer.
Bytes zlibStream(const Bytes& data) {
    // compressBound gives the largest size the output can need; compress2 then changes `size` to
    // the bytes it used, and the resize cuts off the rest, so that the Adler-32 trailer ends the
    // result.
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    Bytes out(size);
    EXPECT_EQ(compress2(out.data(), &size, data.data(), static_cast<uLong>(data.size()), 6), Z_OK);
    out.resize(size);
    return out;
}

// A compressed model file: signature, declared size, then the zlib stream as given.
Bytes compressedFile(uint32_t declaredSize, const Bytes& zlib) {
    return cat({kSignature, u32s({declaredSize}), zlib});
}

// Lines of text: a dynamic block full of matches.
Bytes someText(size_t lines) {
    std::string text;
    for (size_t i = 0; i < lines; ++i) {
        // The two remainders repeat together after 35 lines, so longer texts hold whole repeated
        // stretches.
        text += "node " + std::to_string(i % 7) + " parent " + std::to_string(i % 5) + "\n";
    }
    return textBytes(text);
}

TEST(QvrInStreams, TheSignatureValueIsZrvqReadLittleEndian) {
    EXPECT_EQ(kQvrCompressedSignature, 0x5156525Au);
}

TEST(QvrInStreams, APlainFileIsReadThroughTheFile) {
    TempDir dir;
    Bytes content = textBytes("ZRVXplain model bytes");  // not the signature, one letter off
    ModelFile file(dir, content);
    QvrInStream stream(*file.stream);
    EXPECT_FALSE(stream.isCompressed());
    EXPECT_EQ(stream.getSignature(), 0x5856525Au);
    // Construction has used up the four signature bytes, so reading goes on behind them.
    EXPECT_EQ(stream.tell(), 4u);
    EXPECT_EQ(stream.size(), content.size());
    // Ten bytes, "ZRVXplain ", lie before the text that is left to read.
    stream.seekChecked(10);
    EXPECT_EQ(file.stream->tell(), 10u) << "positions are the file's";
    EXPECT_EQ(readAll(stream), textBytes("model bytes"));
}

TEST(QvrInStreams, ACompressedFileIsReadFromItsInflatedBuffer) {
    TempDir dir;
    Bytes content = cat({textBytes("QVR1"), someText(400)});
    Bytes zlib = zlibStream(content);
    ModelFile file(dir, compressedFile(static_cast<uint32_t>(content.size()), zlib));
    QvrInStream stream(*file.stream);
    EXPECT_TRUE(stream.isCompressed());
    EXPECT_EQ(stream.getSignature(), 0x31525651u) << "the signature of the uncompressed data";
    EXPECT_EQ(stream.size(), content.size());
    EXPECT_EQ(stream.tell(), 4u);
    // The 10 bytes are the signature, the declared size and the zlib header; the rest is the zlib
    // stream without its two header bytes. Together they make the file's length.
    EXPECT_EQ(file.stream->tell(), 10 + zlib.size() - 2) << "the whole file was read at once";
    stream.checkSignature(0x31525651u, "mdl");
    EXPECT_EQ(stream.tell(), 4u) << "checkSignature reads nothing";
    EXPECT_THROWS_MESSAGE(stream.checkSignature(kQvrCompressedSignature, "mdl"),
                          "not a valide Quelvor mdl format");
    EXPECT_EQ(readAll(stream), Bytes(content.begin() + 4, content.end()));
    stream.seekChecked(0);
    EXPECT_EQ(stream.readUInt32(), 0x31525651u);
    EXPECT_THROWS_MESSAGE(stream.seekChecked(static_cast<uint32_t>(content.size()) + 1),
                          "offset out of stream: no offset " + std::to_string(content.size() + 1) +
                              " in stream of size " + std::to_string(content.size()));
}

TEST(QvrInStreams, ACompressedFileIsNotReadAgainAfterConstruction) {
    TempDir dir;
    Bytes content = someText(50);
    auto file = std::make_unique<ModelFile>(
        dir, compressedFile(static_cast<uint32_t>(content.size()), zlibStream(content)));
    QvrInStream stream(*file->stream);
    // The file is overwritten and its stream destroyed, so the content can come only from memory
    // that the QvrInStream still holds.
    writeFile(file->path, textBytes("something else entirely"));
    file.reset();
    stream.seekChecked(0);
    EXPECT_EQ(readAll(stream), content);
}

TEST(QvrInStreams, ThePlainSignatureCheckReadsNothingEither) {
    TempDir dir;
    ModelFile file(dir, textBytes("MDL!rest"));
    QvrInStream stream(*file.stream);
    stream.checkSignature(0x214C444Du, "mdl");
    EXPECT_EQ(stream.tell(), 4u);
    // The value is one off, and the name passed in turns up in the message.
    EXPECT_THROWS_MESSAGE(stream.checkSignature(0x214C444Eu, "model"),
                          "not a valide Quelvor model format");
}

struct ZlibHeaderCase {
    const char* name;
    const char* header;
    bool accepted;
};

class ZlibHeader : public testing::TestWithParam<ZlibHeaderCase> {};

TEST_P(ZlibHeader, IsAcceptedOrRefusedByItsRules) {
    const ZlibHeaderCase& row = GetParam();
    // A fixed block of "ABCD" and its Adler-32 trailer.
    const Bytes deflate = fromHex("73 74 72 76 01 00  02 98 01 0b");
    TempDir dir;
    ModelFile file(dir, compressedFile(4, cat({fromHex(row.header), deflate})));
    if (row.accepted) {
        QvrInStream stream(*file.stream);
        // The declared size of 4 leaves room for the signature alone: "ABCD" read little-endian is
        // 0x44434241.
        EXPECT_EQ(stream.getSignature(), 0x44434241u);
    } else {
        EXPECT_THROWS_MESSAGE(QvrInStream stream(*file.stream), "not deflated data");
    }
}

// The two bytes, read big-endian, must be a multiple of 31: 78 9c is 30876 = 31 * 996, while 78 9d
// is one more and is refused. 78 bb (31 * 997) and 88 1c (31 * 1124) pass that check, so they are
// refused for the dictionary bit (0x20 of the second byte) and for a window field above 7.
INSTANTIATE_TEST_SUITE_P(Headers, ZlibHeader,
                         testing::Values(ZlibHeaderCase{"TheCommonHeader", "78 9c", true},
                                         ZlibHeaderCase{"LowestLevel", "78 01", true},
                                         ZlibHeaderCase{"HighestLevel", "78 da", true},
                                         ZlibHeaderCase{"WindowOf2To14", "68 81", true},
                                         ZlibHeaderCase{"WindowOf2To8", "08 1d", true},
                                         ZlibHeaderCase{"NotAMultipleOf31", "78 9d", false},
                                         ZlibHeaderCase{"Method9", "79 9c", false},
                                         ZlibHeaderCase{"PresetDictionary", "78 bb", false},
                                         ZlibHeaderCase{"WindowField8", "88 1c", false}),
                         CaseName());

TEST(QvrInStreams, ADeclaredSizeSmallerThanTheData) {
    TempDir dir;
    // All literals: the size is reached quietly.
    {
        ModelFile file(dir, compressedFile(6, zlibStream(textBytes("ABCDEFGH"))));
        // The constructor takes "ABCD" as the signature, so of the 6 bytes kept only "EF" is left
        // to read.
        QvrInStream stream(*file.stream);
        EXPECT_EQ(stream.size(), 6u);
        EXPECT_EQ(readAll(stream), textBytes("EF"));
    }
    // "abc", then a match of 9 at distance 3 that would cross the size.
    {
        ModelFile file(dir, compressedFile(5, zlibStream(textBytes("abcabcabcabc"))));
        // The three literals fit into 5 bytes, but the match would run on to 12, so construction
        // throws instead of cutting the match short.
        EXPECT_THROWS_MESSAGE(QvrInStream stream(*file.stream), "");
    }
}

TEST(QvrInStreams, ADeclaredSizeLargerThanTheDataIsFilledWithZeros) {
    TempDir dir;
    // The data gives 8 of the 20 bytes. The signature takes 4 of them, which leaves "EFGH" and 12
    // zeros.
    ModelFile file(dir, compressedFile(20, zlibStream(textBytes("ABCDEFGH"))));
    QvrInStream stream(*file.stream);
    EXPECT_EQ(stream.size(), 20u);
    EXPECT_EQ(readAll(stream), cat({textBytes("EFGH"), Bytes(12, 0)}));
}

#ifndef _WIN32
// Resident memory of this process, in bytes, as Linux's /proc tells it.
uint64_t residentBytes() {
    // The second number in statm is the count of resident pages, which the page size turns into
    // bytes. If the file cannot be opened or parsed, the count is set to 0 and so is the result.
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    unsigned long pages = 0;
    unsigned long resident = 0;
    if (statm == nullptr || std::fscanf(statm, "%lu %lu", &pages, &resident) != 2) {
        resident = 0;
    }
    if (statm != nullptr) {
        std::fclose(statm);
    }
    return static_cast<uint64_t>(resident) * static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
}

TEST(QvrInStreams, ADeclaredSizeThatTheDataNeverFillsCostsNoMemory) {
    if (!fileExists("/proc/self/statm")) {
        GTEST_SKIP() << "no /proc to read this process's memory from";
    }
    TempDir dir;
    ModelFile file(dir, fixture::hostile::unfilledDeclaredSize());
    ASSERT_EQ(file.stream->size(), 16u);
    const uint64_t before = residentBytes();
    // Declared outside the lambda so that the inflated buffer is still held when memory is
    // measured.
    std::unique_ptr<QvrInStream> stream;
    const std::string failure = thrownMessage([&] {
        stream = std::make_unique<QvrInStream>(*file.stream);
        // Reached only when construction succeeded, so the message tells that outcome from a
        // failed allocation.
        throw RsString("built");
    });
    if (failure == "failed to alocate Array with 2147483647 elements") {
        GTEST_SKIP() << "this machine does not give 2 GiB of address space";
    }
    ASSERT_EQ(failure, "built");
    // Taken before the seek and read below, so the pages these touch are not counted.
    const uint64_t grown = residentBytes() - before;
    EXPECT_EQ(stream->size(), fixture::hostile::kLargestDeclaredSize);
    stream->seekChecked(fixture::hostile::kLargestDeclaredSize - 4);
    EXPECT_EQ(stream->readUInt32(), 0u) << "the bytes the data never wrote are zero";
    EXPECT_LT(grown, uint64_t{64} << 20) << "of 2 GiB declared, none written";
}
#endif

TEST(QvrInStreams, DataEndingBeforeTheFinalBlockOverflows) {
    TempDir dir;
    Bytes content = someText(300);
    Bytes zlib = zlibStream(content);
    // Half of the stream keeps the zlib header but loses the end of the deflate data, so inflating
    // runs out of input.
    zlib.resize(zlib.size() / 2);
    ModelFile file(dir, compressedFile(static_cast<uint32_t>(content.size()), zlib));
    EXPECT_THROWS_MESSAGE(QvrInStream stream(*file.stream), "input overflow");
}

TEST(QvrInStreams, NothingBehindTheHeaderOverflows) {
    TempDir dir;
    // The file is 10 bytes long: signature, declared size and zlib header are whole, and no
    // deflate data follows.
    ModelFile file(dir, compressedFile(8, fromHex("78 9c")));
    EXPECT_THROWS_MESSAGE(QvrInStream stream(*file.stream), "input overflow");
}

TEST(QvrInStreams, ADeclaredSizeOfZeroLeavesNoSignatureToRead) {
    TempDir dir;
    // Inflating to nothing works; what fails is reading the 4-byte signature from the empty
    // buffer.
    ModelFile file(dir, compressedFile(0, zlibStream({})));
    EXPECT_THROWS_MESSAGE(
        QvrInStream stream(*file.stream),
        "going outside of buffer, unable to copy 4 bytes from 0 bytes position 0");
}

struct ShortFileCase {
    const char* name;
    Bytes bytes;
    const char* message;
};

class ShortQvrFile : public testing::TestWithParam<ShortFileCase> {};

TEST_P(ShortQvrFile, FailsWithTheFileReadError) {
    const ShortFileCase& row = GetParam();
    TempDir dir;
    ModelFile file(dir, row.bytes);
    EXPECT_THROWS_MESSAGE(QvrInStream stream(*file.stream), row.message) << toHex(row.bytes);
}

// The constructor reads 4 bytes, 4 bytes and then 2, and the message gives the size asked for, not
// what was left. Files of 0 and 3 bytes fail in the first read, one of 6 bytes in the second and
// one of 9 bytes in the third.
INSTANTIATE_TEST_SUITE_P(
    Cuts, ShortQvrFile,
    testing::Values(ShortFileCase{"Empty", {}, "failed reading 4 Byte from file"},
                    ShortFileCase{"InTheSignature", textBytes("ZRV"),
                                  "failed reading 4 Byte from file"},
                    ShortFileCase{"InTheDeclaredSize", cat({kSignature, fromHex("0400")}),
                                  "failed reading 4 Byte from file"},
                    ShortFileCase{"InTheZlibHeader", cat({kSignature, u32s({4}), fromHex("78")}),
                                  "failed reading 2 Byte from file"}),
    CaseName());

TEST(QvrInStreams, TheInputCopyFollowsTheSizeItsOwnerSet) {
    TempDir dir;
    Bytes bytes = compressedFile(8, zlibStream(textBytes("ABCDEFGH")));
    // More than any array may hold: the copy cannot be allocated.
    {
        ModelFile file(dir, bytes);
        // The buffer is to hold all that follows the first 10 bytes: 4294967295 - 10 = 4294967285.
        file.stream->setSize(0xFFFFFFFFu);
        EXPECT_THROWS_MESSAGE(QvrInStream stream(*file.stream),
                              "failed to alocate 4294967285 bytes for inflator buffer");
    }
    // Beyond the end of the file: the one read of the rest fails.
    {
        ModelFile file(dir, bytes);
        // The read asks for everything up to the set size, which is 100 bytes more than the file
        // has behind its first 10.
        file.stream->setSize(static_cast<uint32_t>(bytes.size() + 100));
        EXPECT_THROWS_MESSAGE(
            QvrInStream stream(*file.stream),
            "failed reading " + std::to_string(bytes.size() + 100 - 10) + " Byte from file");
    }
}

}  // namespace

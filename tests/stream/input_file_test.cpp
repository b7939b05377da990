// Input files of every kind: regular files in place, pipes and devices read whole.
#include "stream/input_file.h"

#include <gtest/gtest.h>
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include <unistd.h>
#endif

#include <cstdio>
#include <string>
#include <thread>

#include "tests/support/test_support.h"

namespace {

// Byte i is i * 7 + i / 251, cut to eight bits. The product alone would repeat every 256 bytes;
// the quotient shifts later stretches, so byte 0 is 0 but byte 256 is 1793 mod 256 = 1. A block
// that is lost, doubled or moved therefore shows in a comparison.
Bytes pattern(size_t size) {
    Bytes bytes(size);
    for (size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<uint8_t>(i * 7 + i / 251);
    }
    return bytes;
}

TEST(InputFile, ARegularFileIsReadInPlaceWithItsSize) {
    TempDir dir;
    const std::string path = dir.file("in.mdl");
    const Bytes stored = pattern(1000);
    writeFile(path, stored);
    RsInputFile in(path.c_str());
    EXPECT_EQ(in.size(), 1000u);
    // 990 + 10 is exactly the size, so the read ends on the last byte without crossing the end.
    in.seekChecked(990);
    char tail[10];
    in.read(tail, 10);
    EXPECT_EQ(Bytes(tail, tail + 10), Bytes(stored.end() - 10, stored.end()));
}

TEST(InputFile, APipeIsReadWholeFirst) {
    // More than a pipe holds at once, so the writer and the reader take turns.
    const Bytes sent = pattern(300000);
    int ends[2];
#ifdef _WIN32
    // Binary mode keeps Windows from translating line ends and from taking a 0x1A byte in the
    // pattern as the end of input.
    ASSERT_EQ(_pipe(ends, 4096, _O_BINARY), 0);
    auto writeSome = [](int end, const uint8_t* data, size_t count) {
        return static_cast<long>(_write(end, data, static_cast<unsigned>(count)));
    };
    auto closeEnd = [](int end) { _close(end); };
#else
    ASSERT_EQ(pipe(ends), 0);
    auto writeSome = [](int end, const uint8_t* data, size_t count) {
        return static_cast<long>(::write(end, data, count));
    };
    auto closeEnd = [](int end) { close(end); };
#endif
    // The writer needs its own thread: on this one, a write to the full pipe would block before
    // anything could read from it.
    std::thread writer([&] {
        size_t done = 0;
        while (done < sent.size()) {
            // A write may take only part of what is offered, so the loop advances by the count
            // returned.
            const long n = writeSome(ends[1], sent.data() + done, sent.size() - done);
            if (n <= 0) {
                break;
            }
            done += static_cast<size_t>(n);
        }
        // The reader sees the end of the pipe only once the write end is closed; without this,
        // reading it whole would never finish.
        closeEnd(ends[1]);
    });
#ifdef _WIN32
    std::FILE* readEnd = _fdopen(ends[0], "rb");
#else
    std::FILE* readEnd = fdopen(ends[0], "rb");
#endif
    ASSERT_NE(readEnd, nullptr);
    {
        RsInputFile in(readEnd);
        // Joining before the first read also shows that the constructor emptied the pipe:
        // otherwise the writer would still be blocked and the join would hang.
        writer.join();
        EXPECT_EQ(in.size(), sent.size());
        EXPECT_EQ(readAll(in), sent);
        char more;
        EXPECT_THROWS_MESSAGE(in.read(&more, 1), "failed reading 1 Byte from file");
    }
    std::fclose(readEnd);  // an adopted stream stays open
}

TEST(InputFile, FailuresSayWhy) {
    TempDir dir;
    EXPECT_THROWS_FAILURE(
        RsInputFile in(dir.path().c_str()),
        "failed to open file " + dir.path() + " for binary reading (Is a directory)");
    const std::string path = dir.file("in.bin");
    writeFile(path, pattern(10));
    RsFileInStream file(path.c_str());
    std::vector<unsigned char> bytes;
    EXPECT_THROWS_MESSAGE(file.readToEnd(bytes, 9), "input is larger than 9 bytes");
    EXPECT_EQ(bytes.size(), 10u) << "what is read stops one byte past the bound";
}

#ifndef _WIN32
struct DeviceCase {
    const char* name;
    const char* path;
};

class InputDevice : public testing::TestWithParam<DeviceCase> {};

// A device has no end of its own, or is no model file: it is refused before any read.
TEST_P(InputDevice, IsRefusedAtOnce) {
    const std::string device = GetParam().path;
    EXPECT_THROWS_FAILURE(
        RsInputFile in(device.c_str()),
        "failed to open file " + device + " for binary reading (not a regular file or pipe)");
}

INSTANTIATE_TEST_SUITE_P(Devices, InputDevice,
                         testing::Values(DeviceCase{"Zero", "/dev/zero"},
                                         DeviceCase{"Urandom", "/dev/urandom"},
                                         DeviceCase{"Null", "/dev/null"}),
                         CaseName());

TEST(InputFile, StandardInputThatIsADeviceIsRefusedAtOnce) {
    std::FILE* adopted = std::fopen("/dev/zero", "rb");
    ASSERT_NE(adopted, nullptr);
    EXPECT_THROWS_MESSAGE(RsInputFile in(adopted), "not a regular file or pipe");
    std::fclose(adopted);
}
#endif

}  // namespace

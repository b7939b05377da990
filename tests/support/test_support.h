// Helpers shared by the test executables.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include "core/rs_stream.h"
#include "core/rs_string.h"
#include "stream/memory_in_stream.h"

using Bytes = std::vector<uint8_t>;

// "01 ff 7e": hex pairs, whitespace ignored.
Bytes fromHex(const std::string& hex);
std::string toHex(const Bytes& bytes);

// Little-endian words and floats, for writing expected bytes next to their meaning.
Bytes u32s(std::initializer_list<uint32_t> words);
Bytes f32s(std::initializer_list<float> values);
Bytes cat(std::initializer_list<Bytes> parts);
Bytes textBytes(const std::string& text);

class SerializableObject;

// The bytes an array's writeData() writes: its elements' memory image, without a count.
Bytes dataBytes(const SerializableObject& array);

// One triangle as stored, 8 bytes: second vertex, first vertex, material, third vertex.
Bytes faceBytes(uint16_t second, uint16_t first, uint16_t material, uint16_t third);

// Reads a stream from its position to its end.
Bytes readAll(RsInStream& in);

// An output stream that keeps everything written, and counts the write calls.
class MemoryOutStream : public RsOutStream {
  public:
    void write(const void* data, uint32_t count) override;
    const Bytes& bytes() const { return written; }
    unsigned writeCalls() const { return calls; }

  private:
    Bytes written;
    unsigned calls = 0;
};

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return root; }
    std::string file(const std::string& name) const { return root + "/" + name; }

  private:
    std::string root;
};

// The most memory this process has had resident so far, in kilobytes.
long peakResidentKilobytes();

// Makes one folder; its parent must exist.
void makeFolder(const std::string& path);

// Makes `path` the current folder for its lifetime, and the previous one again after.
class CurrentFolder {
  public:
    explicit CurrentFolder(const std::string& path);
    ~CurrentFolder();
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;

  private:
    std::string previous;
};

void writeFile(const std::string& path, const Bytes& bytes);
Bytes readFile(const std::string& path);
bool fileExists(const std::string& path);
// The names in a folder, sorted, without "." and "..": hidden files show up too.
std::vector<std::string> folderEntries(const std::string& path);
// folderEntries() without the hidden ones: what has its name, without the temporary files
// that wait beside their places where temporaries have names.
std::vector<std::string> namedEntries(const std::string& path);

// Runs `action` and returns the text of the RsString it throws; fails the test when it
// throws nothing or something else.
std::string thrownMessage(const std::function<void()>& action);

#define EXPECT_THROWS_MESSAGE(statement, expected) \
    EXPECT_EQ(thrownMessage([&] { statement; }), std::string(expected))

// "MESSAGE (CAUSE)" of the RsFailure that `action` throws, "MESSAGE" of any other RsString,
// as the command line shows them.
std::string thrownFailure(const std::function<void()>& action);

#define EXPECT_THROWS_FAILURE(statement, expected) \
    EXPECT_EQ(thrownFailure([&] { statement; }), std::string(expected))

// What the RsFailure that `action` throws found its input to be (core/rs_failure.h): kNone
// for another RsString; fails the test when it throws nothing or something else.
InputDamage thrownDamage(const std::function<void()>& action);

void PrintTo(const RsString& text, std::ostream* out);

// The reasons the file operations give for a file that is not there, and for a path whose
// folder is not there: the C library's "No such file or directory" for both, and on Windows
// the system's own texts, which tell them apart.
std::string noSuchFileReason();
std::string noSuchFolderReason();

// The name generator of table-driven tests: each case is called after its row's `name`.
struct CaseName {
    template <typename Row>
    std::string operator()(const testing::TestParamInfo<Row>& row) const {
        return row.param.name;
    }
};

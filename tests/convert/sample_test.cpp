// The sample model of samples/: still what its generator makes, and it converts.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <string>

#include "convert/extraction.h"
#include "samples/sample_model.h"
#include "tests/support/test_support.h"

namespace {

const std::string kSamplePath = std::string(VORLEN_SOURCE_DIR) + "/samples/figure.mdl";

TEST(SampleModel, IsWhatItsGeneratorMakes) {
    // Compared uncompressed: another zlib may compress the same bytes differently.
    const Bytes stored = readFile(kSamplePath);
    // Makes sure that the eight bytes before the compressed data exist, and that the size less 8
    // further down cannot wrap around.
    ASSERT_GT(stored.size(), 10u);
    ASSERT_EQ(Bytes(stored.begin(), stored.begin() + 4), textBytes("ZRVQ"));
    const Bytes expected = fixture::buildModelFile(sampleFigure()).bytes;
    uint32_t declared;
    // The uncompressed size follows the four-byte tag, and the zlib stream starts at byte 8. The
    // size is copied out because the byte buffer promises no alignment for a uint32_t.
    std::memcpy(&declared, stored.data() + 4, 4);
    ASSERT_EQ(declared, expected.size());
    Bytes inflated(expected.size());
    // Goes in as the room in the buffer and comes out as the length written; a stream that
    // inflates to more makes uncompress fail.
    uLongf inflatedSize = static_cast<uLongf>(inflated.size());
    ASSERT_EQ(uncompress(inflated.data(), &inflatedSize, stored.data() + 8,
                         static_cast<uLong>(stored.size() - 8)),
              Z_OK);
    EXPECT_EQ(inflated, expected) << "run: build/samples/make_sample samples/figure.mdl";
}

TEST(SampleModel, ConvertsToOneFigure) {
    TempDir out;
    std::vector<std::string> written;
    ExtractionOptions options;
    options.written = [&](const WrittenFile& file) { written.push_back(file.path.text()); };
    extractModels(kSamplePath.c_str(), out.path().c_str(), options);
    // Comparing the whole list also catches a second file.
    EXPECT_EQ(written, std::vector<std::string>{out.file("figure.dff")});
    const Bytes dff = readFile(out.file("figure.dff"));
    ASSERT_GE(dff.size(), 12u);
    EXPECT_EQ(Bytes(dff.begin(), dff.begin() + 4), u32s({16}));
    uint32_t contentSize;
    std::memcpy(&contentSize, dff.data() + 4, 4);
    // A section's size leaves out its own 12-byte header, so this holds only when the clump, id
    // 16, fills the file to its end.
    EXPECT_EQ(contentSize + 12, dff.size());
}

}  // namespace

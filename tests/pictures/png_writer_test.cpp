// PNG data as libpng's own reader reads it back, and failures of the stream beneath it.
#include "pictures/png_writer.h"

#include <gtest/gtest.h>

#include "core/rs_stream.h"
#include "core/rs_string.h"
#include "pictures/png_file.h"
#include "tests/pictures/png_reading.h"
#include "tests/support/test_support.h"

namespace {

// Each channel follows a formula of its own, so mixed-up channels, rows or columns show as
// differences. Values wrap at 256: in a picture 64 wide, x = 37 gives 259, stored as 3.
RgbaImage gradient(uint32_t width, uint32_t height) {
    RgbaImage image(width, height, ColorRGBA{});
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            uint8_t* p = image.row(y) + 4 * x;
            p[0] = static_cast<uint8_t>(x * 7);
            p[1] = static_cast<uint8_t>(y * 11);
            p[2] = static_cast<uint8_t>(x ^ y);
            p[3] = static_cast<uint8_t>(255 - x);
        }
    }
    return image;
}

// The writer's whole sequence on one stream: construct, rows, finish. An exception from the stream
// at any of the three steps reaches the caller.
void writeWhole(RsOutStream& out, const RgbaImage& image) {
    PngWriter png(out, image.width, image.height, true);
    png.writeRows(image);
    png.finish();
}

struct AlphaCase {
    const char* name;
    bool alpha;
};

class PngFileWritten : public testing::TestWithParam<AlphaCase> {};

TEST_P(PngFileWritten, IsWhatLibpngReadsBack) {
    const bool alpha = GetParam().alpha;
    const RgbaImage image = gradient(37, 19);
    TempDir dir;
    writePngFile(dir.file("out.png").c_str(), image, alpha);
    // The bytes a file holds are those the picture module hands to mdl2dff.
    EXPECT_EQ(readFile(dir.file("out.png")), pngBytes(image, alpha));
    const PngFile back = readPng(dir.file("out.png"));
    ASSERT_TRUE(back.read);
    EXPECT_EQ(back.alpha, alpha);
    ASSERT_EQ(back.image.width, 37u);
    ASSERT_EQ(back.image.height, 19u);
    RgbaImage expected = image;
    if (!alpha) {
        for (size_t i = 3; i < expected.pixels.size(); i += 4) {
            expected.pixels[i] = 255;
        }
    }
    EXPECT_EQ(back.image.pixels, expected.pixels);
    EXPECT_EQ(folderEntries(dir.path()), std::vector<std::string>{"out.png"});
}

INSTANTIATE_TEST_SUITE_P(Pictures, PngFileWritten,
                         testing::Values(AlphaCase{"WithAlpha", true}, AlphaCase{"Opaque", false}),
                         CaseName());

// Three bands of two rows must give the same bytes as one call with all six rows, so the data may
// not depend on how the rows are handed over.
TEST(PngWriter, WritesAPictureInBands) {
    const RgbaImage whole = gradient(8, 6);
    MemoryOutStream inOne;
    writeWhole(inOne, whole);

    MemoryOutStream inBands;
    PngWriter banded(inBands, 8, 6, true);
    for (uint32_t top = 0; top < 6; top += 2) {
        RgbaImage band(8, 2, ColorRGBA{});
        // In the last band row(top + 2) is row(6), one past the last row, and serves only as the
        // end of the copy.
        std::copy(whole.row(top), whole.row(top + 2), band.pixels.begin());
        banded.writeRows(band);
    }
    banded.finish();
    EXPECT_EQ(inBands.bytes(), inOne.bytes());
}

// Takes `room` bytes, then refuses with a message of its own.
class FullStream : public RsOutStream {
  public:
    explicit FullStream(uint32_t bytes) : room(bytes) {}
    void write(const void*, uint32_t count) override {
        // A write is taken or refused whole; a refused one leaves the room as it was.
        if (count > room) {
            throw RsString("the disk is full");
        }
        room -= count;
    }

  private:
    uint32_t room;
};

struct FullCase {
    const char* name;
    uint32_t (*room)(uint32_t size);  // of the whole PNG data's size
};

class PngWriterOnAFullStream : public testing::TestWithParam<FullCase> {};

// A first run into memory measures the data, then the same picture goes to a stream with less room
// than that. The stream's own message must arrive unchanged, not wrapped in the writer's.
TEST_P(PngWriterOnAFullStream, PassesTheStreamsFailureOn) {
    const RgbaImage image = gradient(64, 64);
    MemoryOutStream whole;
    writeWhole(whole, image);
    FullStream full(GetParam().room(static_cast<uint32_t>(whole.bytes().size())));
    EXPECT_THROWS_MESSAGE(writeWhole(full, image), "the disk is full");
}

// The PNG signature and the IHDR chunk take 8 + 25 = 33 bytes, so 40 is just past them. A room of
// size - 4 lacks only the checksum that closes the IEND chunk.
INSTANTIATE_TEST_SUITE_P(
    Rooms, PngWriterOnAFullStream,
    testing::Values(FullCase{"AtTheStart", [](uint32_t) { return 0u; }},
                    FullCase{"InTheHeader", [](uint32_t) { return 40u; }},
                    FullCase{"AmongTheRows", [](uint32_t size) { return size / 2; }},
                    FullCase{"InTheEnd", [](uint32_t size) { return size - 4; }}),
    CaseName());

// The constructor alone must throw, before a row is given: a width of 0 is invalid, and libpng's
// text follows the writer's prefix.
TEST(PngWriter, SaysWhatLibpngRefuses) {
    MemoryOutStream out;
    EXPECT_THROWS_MESSAGE(PngWriter(out, 0, 10, true),
                          "failed to write PNG data: Invalid IHDR data");
}

}  // namespace

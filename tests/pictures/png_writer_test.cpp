// PNG data as libpng's own reader reads it back, and failures of the stream beneath it.
#include "pictures/png_writer.h"

#include <gtest/gtest.h>

#include "core/rs_stream.h"
#include "core/rs_string.h"
#include "tests/pictures/png_reading.h"
#include "tests/support/test_support.h"

namespace {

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

void writeWhole(RsOutStream& out, const RgbaImage& image) {
    PngWriter png(out, image.width, image.height, true);
    png.writeRows(image);
    png.finish();
}

TEST(PngWriter, WritesWhatLibpngReadsBack) {
    const RgbaImage image = gradient(37, 19);
    TempDir dir;
    for (const bool alpha : {true, false}) {
        SCOPED_TRACE(alpha);
        writePngFile(dir.file("out.png").c_str(), image, alpha);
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
    }
    EXPECT_EQ(folderEntries(dir.path()), std::vector<std::string>{"out.png"});
}

TEST(PngWriter, WritesAPictureInBands) {
    const RgbaImage whole = gradient(8, 6);
    MemoryOutStream inOne;
    writeWhole(inOne, whole);

    MemoryOutStream inBands;
    PngWriter banded(inBands, 8, 6, true);
    for (uint32_t top = 0; top < 6; top += 2) {
        RgbaImage band(8, 2, ColorRGBA{});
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
        if (count > room) {
            throw RsString("the disk is full");
        }
        room -= count;
    }

  private:
    uint32_t room;
};

TEST(PngWriter, PassesTheStreamsFailureOnWhereverItComes) {
    const RgbaImage image = gradient(64, 64);
    MemoryOutStream whole;
    writeWhole(whole, image);
    const auto size = static_cast<uint32_t>(whole.bytes().size());
    // In the header, among the rows, in the end.
    for (const uint32_t room : {0u, 40u, size / 2, size - 4}) {
        SCOPED_TRACE(room);
        FullStream full(room);
        EXPECT_THROWS_MESSAGE(writeWhole(full, image), "the disk is full");
    }
}

TEST(PngWriter, SaysWhatLibpngRefuses) {
    MemoryOutStream out;
    EXPECT_THROWS_MESSAGE(PngWriter(out, 0, 10, true),
                          "failed to write PNG data: Invalid IHDR data");
}

}  // namespace

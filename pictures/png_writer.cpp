#include "pictures/png_writer.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <new>
#include <utility>

#include "core/messages.h"
#include "core/rs_stream.h"

PngWriter::PngWriter(RsOutStream& stream, uint32_t width, uint32_t height, bool alpha)
    : out(stream) {
    png = png_create_write_struct(PNG_LIBPNG_VER_STRING, this, onError, onWarning);
    if (png != nullptr) {
        info = png_create_info_struct(png);
    }
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        throw std::bad_alloc();
    }
    try {
        guarded([&] {
            png_set_write_fn(png, this, onWrite, onFlush);
            png_set_IHDR(png, info, width, height, 8,
                         alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                         PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
            // Every row filtered with UP at zlib's level 6 instead of libpng's choice among
            // all five filters per row. Measured on a contact sheet of 36 pictures of 512
            // pixels, the whole dffrender run took 0.63 s instead of 0.89 s for a file 6%
            // smaller (SUB: 0.64 s, 8% larger; level 3: 0.46 s, 22% larger). Pictures of
            // models are flat backgrounds and shaded surfaces, much alike from row to row.
            png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
            png_set_compression_level(png, 6);
            png_write_info(png, info);
            if (!alpha) {
                // The rows keep their fourth byte; libpng leaves it out.
                png_set_filler(png, 0, PNG_FILLER_AFTER);
            }
        });
    } catch (...) {
        png_destroy_write_struct(&png, &info);
        throw;
    }
}

PngWriter::~PngWriter() {
    png_destroy_write_struct(&png, &info);
}

void PngWriter::writeRows(const RgbaImage& band) {
    guarded([&] {
        for (uint32_t y = 0; y < band.height; ++y) {
            png_write_row(png, band.row(y));
        }
    });
}

void PngWriter::finish() {
    guarded([&] { png_write_end(png, nullptr); });
}

// libpng reports a failure by calling onError, which may not return: it jumps back here,
// past libpng's frames, which are C and have nothing to clean up. The steps hold no objects
// of their own for the jump to skip.
template <typename Step>
void PngWriter::guarded(const Step& step) {
    if (setjmp(png_jmpbuf(png)) != 0) {
        if (streamFailure) {
            std::rethrow_exception(streamFailure);
        }
        throwMessage(msg::kPngFailed, reason);
    }
    step();
}

void PngWriter::onError(png_structp png, png_const_charp message) {
    auto* writer = static_cast<PngWriter*>(png_get_error_ptr(png));
    std::strncpy(writer->reason, message, sizeof writer->reason - 1);
    png_longjmp(png, 1);
}

// Warnings come before the errors they lead to, or are about nothing that matters here; the
// default handler would print them on standard error.
void PngWriter::onWarning(png_structp, png_const_charp) {}

void PngWriter::onWrite(png_structp png, png_bytep data, size_t length) {
    auto* writer = static_cast<PngWriter*>(png_get_io_ptr(png));
    // The stream's exception must not travel through libpng: it is kept, and rethrown once
    // the jump is back in our own code.
    try {
        writer->out.write(data, static_cast<uint32_t>(length));
    } catch (...) {
        writer->streamFailure = std::current_exception();
    }
    if (writer->streamFailure) {
        png_error(png, "the stream refused the data");
    }
}

void PngWriter::onFlush(png_structp) {}

namespace {

// What libpng writes, kept.
class BytesOutStream : public RsOutStream {
  public:
    void write(const void* data, uint32_t count) override {
        const auto* bytes = static_cast<const unsigned char*>(data);
        content.insert(content.end(), bytes, bytes + count);
    }

    std::vector<unsigned char> content;
};

}  // namespace

std::vector<unsigned char> pngBytes(const RgbaImage& image, bool alpha) {
    BytesOutStream bytes;
    PngWriter png(bytes, image.width, image.height, alpha);
    png.writeRows(image);
    png.finish();
    return std::move(bytes.content);
}

#include "txd/picture_file.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <cstring>
#include <memory>

#include "core/rs_failure.h"
#include "stream/input_file.h"
#include "txd/txd_messages.h"

namespace {

struct StbFree {
    void operator()(unsigned char* pixels) const { stbi_image_free(pixels); }
};

uint32_t bigEndian(const uint8_t* at, int bytes) {
    uint32_t value = 0;
    for (int i = 0; i < bytes; ++i) {
        value = value << 8 | at[i];
    }
    return value;
}

uint32_t littleEndian(const uint8_t* at, int bytes) {
    uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) {
        value = value << 8 | at[i];
    }
    return value;
}

// The sides that the header of a PNG, BMP, JPEG or (by its name) TGA file gives, for a file
// the decoder refuses: a picture of no pixels is refused as one. False when there is no such
// header.
bool headerSides(const std::vector<uint8_t>& bytes, const std::string& path, uint32_t& width,
                 uint32_t& height) {
    const size_t size = bytes.size();
    const uint8_t* b = bytes.data();
    if (size >= 24 && std::memcmp(b, "\x89PNG\r\n\x1a\n", 8) == 0) {
        width = bigEndian(b + 16, 4);
        height = bigEndian(b + 20, 4);
        return true;
    }
    if (size >= 26 && b[0] == 'B' && b[1] == 'M') {
        width = littleEndian(b + 18, 4);
        const auto rows = static_cast<int32_t>(littleEndian(b + 22, 4));  // negative: top down
        height = rows < 0 ? 0u - static_cast<uint32_t>(rows) : static_cast<uint32_t>(rows);
        return true;
    }
    if (size >= 4 && b[0] == 0xFF && b[1] == 0xD8) {
        // The frame header (a SOF marker: 0xC0 to 0xCF but for DHT, JPG and DAC) holds the
        // sides; every other segment before it is skipped by its length.
        for (size_t at = 2; at + 9 <= size && b[at] == 0xFF;) {
            const uint8_t marker = b[at + 1];
            if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
                marker != 0xCC) {
                height = bigEndian(b + at + 5, 2);
                width = bigEndian(b + at + 7, 2);
                return true;
            }
            at += 2 + bigEndian(b + at + 2, 2);
        }
        return false;
    }
    const bool tga = path.size() >= 4 && (path.compare(path.size() - 4, 4, ".tga") == 0 ||
                                          path.compare(path.size() - 4, 4, ".TGA") == 0);
    if (tga && size >= 18) {
        width = littleEndian(b + 12, 2);
        height = littleEndian(b + 14, 2);
        return true;
    }
    return false;
}

[[noreturn]] void notDecoded(const std::string& path) {
    const char* reason = stbi_failure_reason();
    throw RsFailure(formatMessage(txdmsg::kPictureNotDecoded, path.c_str()),
                    RsString(reason != nullptr ? reason : "unknown reason"));
}

}  // namespace

RgbaImage decodePicture(const std::vector<uint8_t>& bytes, const std::string& path) {
    if (bytes.size() > static_cast<size_t>(INT32_MAX)) {
        throwMessage(txdmsg::kPictureClaimsTooMuch, path.c_str(), 0u, 0u,
                     static_cast<unsigned>(bytes.size()));
    }
    const int length = static_cast<int>(bytes.size());
    int width = 0;
    int height = 0;
    int channels = 0;
    if (stbi_info_from_memory(bytes.data(), length, &width, &height, &channels) == 0) {
        uint32_t w = 0;
        uint32_t h = 0;
        if (headerSides(bytes, path, w, h) && (w == 0 || h == 0)) {
            throwMessage(txdmsg::kPictureEmpty, path.c_str(), w, h);
        }
        notDecoded(path);
    }
    const auto w = static_cast<unsigned>(width);
    const auto h = static_cast<unsigned>(height);
    if (width <= 0 || height <= 0) {
        throwMessage(txdmsg::kPictureEmpty, path.c_str(), w, h);
    }
    if (w > kPictureMostSide || h > kPictureMostSide) {
        throwMessage(txdmsg::kPictureTooLarge, path.c_str(), w, h);
    }
    if (uint64_t{w} * h > bytes.size() * kPictureMostPixelsPerByte) {
        throwMessage(txdmsg::kPictureClaimsTooMuch, path.c_str(), w, h,
                     static_cast<unsigned>(bytes.size()));
    }
    std::unique_ptr<unsigned char, StbFree> pixels(
        stbi_load_from_memory(bytes.data(), length, &width, &height, &channels, 4));
    if (pixels == nullptr) {
        notDecoded(path);
    }
    RgbaImage image;
    image.width = w;
    image.height = h;
    image.pixels.assign(pixels.get(), pixels.get() + size_t{w} * h * 4);
    return image;
}

std::vector<uint8_t> readPictureBytes(const std::string& path) {
    RsInputFile file(path.c_str());
    std::vector<uint8_t> bytes(file.size());
    if (!bytes.empty()) {
        file.read(bytes.data(), static_cast<uint32_t>(bytes.size()));
    }
    return bytes;
}

RgbaImage readPictureFile(const std::string& path) {
    return decodePicture(readPictureBytes(path), path);
}

std::vector<uint8_t> encodedPng(const RgbaImage& picture) {
    std::vector<uint8_t> bytes;
    const auto append = [](void* context, void* data, int size) {
        auto* into = static_cast<std::vector<uint8_t>*>(context);
        const auto* begin = static_cast<const uint8_t*>(data);
        into->insert(into->end(), begin, begin + size);
    };
    const int width = static_cast<int>(picture.width);
    if (stbi_write_png_to_func(append, &bytes, width, static_cast<int>(picture.height), 4,
                               picture.pixels.data(), width * 4) == 0) {
        throwMessage(msg::kArrayAllocationFailed, static_cast<unsigned>(picture.pixels.size()));
    }
    return bytes;
}

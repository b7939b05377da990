// write_texture_inputs FOLDER: what the texture dictionary stage of test.sh (check_txd.sh)
// makes dictionaries of, and what it compares their pixels with:
//   FOLDER/pictures/  the sample's pictures (PNG) and pictures of every format textures are
//                     made of: opaque and with alpha, one whose sides are not powers of two
//   FOLDER/figure.mdl the sample model, which names the sample's pictures
//   FOLDER/textured.dff  a clump whose materials name the other pictures
//   FOLDER/expected/NAME.rgba  the first level each texture is made of, as the pictures
//                     decode (and, for the one scaled, as it is scaled): uint32 width,
//                     uint32 height, then the pixels as red, green, blue, alpha
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "fixtures/bytes_file.h"
#include "fixtures/model_file_builder.h"
#include "fixtures/picture_clumps.h"
#include "fixtures/texture_pictures.h"
#include "samples/sample_model.h"
#include "samples/sample_pictures.h"
#include "stream/file_stream.h"
#include "txd/picture_file.h"
#include "txd/texture_levels.h"

namespace {

using fixture::PictureFormat;

struct Picture {
    const char* name;
    const char* extension;
    PictureFormat format;
    RgbaImage picture;
};

bool writeExpected(const std::string& path, const RgbaImage& image) {
    Bytes bytes(8 + image.pixels.size());
    for (int i = 0; i < 4; ++i) {
        bytes[i] = static_cast<uint8_t>(image.width >> (8 * i));
        bytes[4 + i] = static_cast<uint8_t>(image.height >> (8 * i));
    }
    std::copy(image.pixels.begin(), image.pixels.end(), bytes.begin() + 8);
    return fixture::writeBytes(path, bytes);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: write_texture_inputs FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    mkdir((folder + "/pictures").c_str(), 0755);
    mkdir((folder + "/expected").c_str(), 0755);

    std::vector<Picture> pictures = {
        {"stone", ".png", PictureFormat::kPng, fixture::photographLike(256, 256, 61)},
        {"leaves", ".tga", PictureFormat::kTga, fixture::photographLike(128, 64, 62, true)},
        {"bark", ".bmp", PictureFormat::kBmp, fixture::photographLike(96, 80, 63)},
        {"sky", ".jpg", PictureFormat::kJpeg, fixture::photographLike(128, 128, 64)},
    };
    const std::vector<SamplePicture> samples = samplePictures();
    for (const SamplePicture& sample : samples) {
        pictures.push_back({sample.texture.c_str(), ".png", PictureFormat::kPng, sample.picture});
    }
    try {
        std::vector<RwGeometrySection> geometries;
        std::vector<std::pair<uint32_t, uint32_t>> atomics;
        for (size_t i = 0; i < pictures.size(); ++i) {
            const std::string name = pictures[i].name;
            const std::string path = folder + "/pictures/" + name + pictures[i].extension;
            if (!fixture::writePicture(path, pictures[i].picture, pictures[i].format)) {
                std::fprintf(stderr, "write_texture_inputs: cannot write %s\n", path.c_str());
                return 1;
            }
            RgbaImage expected = readPictureFile(path);
            const uint32_t width = nearestPowerOfTwo(expected.width);
            const uint32_t height = nearestPowerOfTwo(expected.height);
            if (width != expected.width || height != expected.height) {
                expected = resampled(expected, width, height);
            }
            if (!writeExpected(folder + "/expected/" + name + ".rgba", expected)) {
                std::fprintf(stderr, "write_texture_inputs: cannot write %s.rgba\n", name.c_str());
                return 1;
            }
            if (i < 4) {
                geometries.push_back(fixture::triangleGeometry(
                    fixture::squareFacingZ(static_cast<float>(i), 0, 0, 1), {255, 255, 255, 255},
                    name));
                atomics.emplace_back(0, static_cast<uint32_t>(i));
            }
        }
        RwClumpSection clump =
            fixture::clumpOf({fixture::translatedFrame(0, 0, 0)}, geometries, atomics);
        RsFileOutStream file((folder + "/textured.dff").c_str());
        clump.write(file);
        file.close();
    } catch (const RsString& message) {
        std::fprintf(stderr, "write_texture_inputs: %s\n", message.text());
        return 1;
    }
    if (!fixture::writeBytes(folder + "/figure.mdl",
                             fixture::buildModelFile(sampleFigure()).compressed())) {
        std::fprintf(stderr, "write_texture_inputs: cannot write figure.mdl\n");
        return 1;
    }
    return 0;
}

// Texture dictionaries: making them of a folder of pictures, the quality of their DXT
// textures, and dffinfo of a large one.
//
//   BM_BuildDictionaries  `dff2txd --textures PICTURES -o OUT MODELS`, started as a user's
//                shell starts it: 20 models naming 10 textures each of a folder of 200
//                pictures of 512 x 512 (PNG, a quarter of them with alpha), each made
//                with its mipmaps into DXT1 or DXT5. Timed in the same iterations as the
//                floor: stb_dxt's own compression of the same pixels and levels, made
//                beforehand in memory, block by block as the program encodes them.
//                Counters: both times, their ratio (vs_floor), and the program's largest
//                resident size against 2 x the largest picture's pixels and mipmaps plus
//                16 MB (peak_vs_goal).
//   BM_DxtQuality  the PSNR of the first level of each distinct picture as our encoder
//                makes it and as libsquish's cluster fit makes it (block by block, on one
//                core), and how far ours stays behind (behind_squish_dB); also the time of
//                each (squish_vs_ours).
//   BM_DffinfoTxd  `dffinfo FILE.txd` on a dictionary of about 50 MB (8888 textures of
//                1024 x 1024 with their mipmaps), against reading the file, in the same
//                iterations (vs_floor).
//
// Goals: building within 1.3 x the encoder, its peak within the goal (peak_vs_goal at most
// 1), our DXT within 0.5 dB of the cluster fit, dffinfo within 1 x reading the file. Run a
// Release build: the programs measured are the build's own bin/dff2txd and bin/dffinfo.
// Files go to $TMPDIR (default /tmp) and are removed at exit.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <squish.h>
#include <stb/stb_dxt.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "fixtures/picture_clumps.h"
#include "fixtures/texture_pictures.h"
#include "stream/file_stream.h"
#include "txd/texture_dictionary_section.h"
#include "txd/texture_encoding.h"
#include "txd/dictionary_builder.h"
#include "txd/texture_levels.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr uint32_t kSide = 512;
constexpr int kDistinctPictures = 8;  // the last two with alpha
constexpr int kPictures = 200;
constexpr int kModels = 20;
constexpr int kTexturesPerModel = kPictures / kModels;

bool withAlpha(int distinct) {
    return distinct >= kDistinctPictures - 2;
}

// The 4 x 4 block at (left, top) of a level, its missing pixels its edge's, as the program
// gathers them.
void gatherBlock(const RgbaImage& level, uint32_t left, uint32_t top, uint8_t* block) {
    for (uint32_t y = 0; y < 4; ++y) {
        const uint32_t row = std::min(top + y, level.height - 1);
        for (uint32_t x = 0; x < 4; ++x) {
            const uint32_t column = std::min(left + x, level.width - 1);
            std::memcpy(block + 4 * (4 * y + x), level.row(row) + 4 * size_t{column}, 4);
        }
    }
}

// Every block of a level through `encode`, into `out`.
template <typename Encode>
void encodeBlocks(const RgbaImage& level, bool alpha, std::vector<uint8_t>& out, Encode encode) {
    const size_t blockBytes = alpha ? 16 : 8;
    out.resize(size_t{std::max(1u, (level.width + 3) / 4)} * std::max(1u, (level.height + 3) / 4) *
               blockBytes);
    uint8_t* at = out.data();
    uint8_t block[64];
    for (uint32_t top = 0; top < level.height; top += 4) {
        for (uint32_t left = 0; left < level.width; left += 4) {
            gatherBlock(level, left, top, block);
            encode(at, block);
            at += blockBytes;
        }
    }
}

RgbaImage decodedBlocks(const std::vector<uint8_t>& blocks, uint32_t width, uint32_t height,
                        bool alpha) {
    RgbaImage image(width, height, ColorRGBA{0, 0, 0, 0});
    const int flags = alpha ? squish::kDxt5 : squish::kDxt1;
    const uint8_t* at = blocks.data();
    uint8_t block[64];
    for (uint32_t top = 0; top < height; top += 4) {
        for (uint32_t left = 0; left < width; left += 4) {
            squish::Decompress(block, at, flags);
            at += alpha ? 16 : 8;
            for (uint32_t y = 0; y < 4 && top + y < height; ++y) {
                std::memcpy(image.row(top + y) + 4 * size_t{left}, block + 16 * y,
                            4 * std::min(4u, width - left));
            }
        }
    }
    return image;
}

// The pictures, their files, the models that name them and the levels the floor encodes.
class PictureFolder {
  public:
    PictureFolder() : folder(makeTempFolder("vorlen-txd")) {
        pictures = folder + "/pictures";
        out = folder + "/out";
        mkdir(pictures.c_str(), 0755);
        for (int distinct = 0; distinct < kDistinctPictures; ++distinct) {
            RgbaImage picture =
                fixture::photographLike(kSide, kSide, 100 + distinct, withAlpha(distinct));
            distinctTops.push_back(picture);
            levels.push_back(mipmapChain(picture));
            for (int copy = distinct; copy < kPictures; copy += kDistinctPictures) {
                written.push_back(pictures + "/t" + std::to_string(copy) + ".png");
                if (!fixture::writePicture(written.back(), picture, fixture::PictureFormat::kPng)) {
                    std::fprintf(stderr, "cannot write %s\n", written.back().c_str());
                    std::abort();
                }
            }
        }
        for (int model = 0; model < kModels; ++model) {
            std::vector<RwGeometrySection> geometries;
            std::vector<std::pair<uint32_t, uint32_t>> atomics;
            for (int t = 0; t < kTexturesPerModel; ++t) {
                const int texture = model * kTexturesPerModel + t;
                geometries.push_back(fixture::triangleGeometry(fixture::squareFacingZ(0, 0, 0, 1),
                                                               {255, 255, 255, 255},
                                                               "t" + std::to_string(texture)));
                atomics.emplace_back(0, t);
            }
            RwClumpSection clump =
                fixture::clumpOf({fixture::translatedFrame(0, 0, 0)}, geometries, atomics);
            models.push_back(folder + "/m" + std::to_string(model) + ".dff");
            RsFileOutStream file(models.back().c_str());
            clump.write(file);
            file.close();
        }
    }
    ~PictureFolder() {
        for (const std::string& path : written) {
            unlink(path.c_str());
        }
        for (int model = 0; model < kModels; ++model) {
            unlink(models[model].c_str());
            unlink((out + "/m" + std::to_string(model) + ".txd").c_str());
        }
        rmdir(pictures.c_str());
        rmdir(out.c_str());
        rmdir(folder.c_str());
    }

    // The floor: every level of every picture through stb_dxt, as the program encodes it.
    double timedEncoding() const {
        std::vector<uint8_t> blocks;
        const auto start = Clock::now();
        for (int picture = 0; picture < kPictures; ++picture) {
            const int distinct = picture % kDistinctPictures;
            const bool alpha = withAlpha(distinct);
            for (const RgbaImage& level : levels[distinct]) {
                encodeBlocks(level, alpha, blocks, [alpha](uint8_t* at, const uint8_t* block) {
                    stb_compress_dxt_block(at, block, alpha ? 1 : 0, STB_DXT_HIGHQUAL);
                });
                benchmark::DoNotOptimize(blocks.data());
            }
        }
        return seconds(Clock::now() - start);
    }

    std::string folder;
    std::string pictures;
    std::string out;
    std::vector<std::string> written;
    std::vector<std::string> models;
    std::vector<RgbaImage> distinctTops;
    std::vector<std::vector<RgbaImage>> levels;  // per distinct picture, top first
};

const PictureFolder& pictureFolder() {
    static const PictureFolder folder;
    return folder;
}

void BM_BuildDictionaries(benchmark::State& state) {
    const PictureFolder& folder = pictureFolder();
    std::vector<std::string> arguments = {DFF2TXD_PATH,    "-q", "--textures",
                                          folder.pictures, "-o", folder.out};
    arguments.insert(arguments.end(), folder.models.begin(), folder.models.end());
    const uint64_t peak = peakOf(arguments);
    double programSeconds = 0;
    double floorSeconds = 0;
    for (auto _ : state) {
        const ProgramRun run = runProgram(arguments);
        programSeconds += run.seconds;
        state.SetIterationTime(run.seconds);
        floorSeconds += folder.timedEncoding();
    }
    const double iterations = static_cast<double>(state.iterations());
    // The largest picture with its mipmaps, in RGBA: a third more than its pixels.
    const double largest = static_cast<double>(kSide) * kSide * 4 * 4 / 3;
    state.counters["dff2txd_ms"] = programSeconds / iterations * 1e3;
    state.counters["encoder_ms"] = floorSeconds / iterations * 1e3;
    state.counters["vs_floor"] = programSeconds / floorSeconds;
    state.counters["peak_MB"] = static_cast<double>(peak) / 1e6;
    state.counters["peak_vs_goal"] = static_cast<double>(peak) / (2 * largest + 16e6);
}
BENCHMARK(BM_BuildDictionaries)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(5.0);

void BM_DxtQuality(benchmark::State& state) {
    const PictureFolder& folder = pictureFolder();
    double ours = 0;
    double squishs = 0;
    double oursSeconds = 0;
    double squishSeconds = 0;
    for (auto _ : state) {
        ours = squishs = 0;
        for (int distinct = 0; distinct < kDistinctPictures; ++distinct) {
            const RgbaImage& top = folder.distinctTops[distinct];
            const bool alpha = withAlpha(distinct);
            auto start = Clock::now();
            const std::vector<uint8_t> encoded =
                encodeLevel(top, alpha ? TexelFormat::kDxt5 : TexelFormat::kDxt1);
            oursSeconds += seconds(Clock::now() - start);
            std::vector<uint8_t> reference;
            start = Clock::now();
            encodeBlocks(top, alpha, reference, [alpha](uint8_t* at, const uint8_t* block) {
                squish::Compress(
                    block, at, (alpha ? squish::kDxt5 : squish::kDxt1) | squish::kColourClusterFit);
            });
            squishSeconds += seconds(Clock::now() - start);
            ours += fixture::psnr(top, decodedBlocks(encoded, kSide, kSide, alpha), alpha);
            squishs += fixture::psnr(top, decodedBlocks(reference, kSide, kSide, alpha), alpha);
        }
        state.SetIterationTime(oursSeconds);
    }
    state.counters["ours_dB"] = ours / kDistinctPictures;
    state.counters["squish_dB"] = squishs / kDistinctPictures;
    state.counters["behind_squish_dB"] = (squishs - ours) / kDistinctPictures;
    state.counters["squish_vs_ours"] = squishSeconds / oursSeconds;
}
BENCHMARK(BM_DxtQuality)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// A dictionary of about 50 MB: nine 8888 textures of 1024 x 1024 with every mipmap.
class LargeDictionary {
  public:
    LargeDictionary() : folder(makeTempFolder("vorlen-txd-large")), path(folder + "/large.txd") {
        RwTextureDictionarySection dictionary;
        for (int i = 0; i < 9; ++i) {
            RwTextureNativeSection texture;
            TextureNativeRecord& record = texture.record;
            record.platform = kTxdPlatformDirect3D9;
            record.filterAndAddressing = kTextureFilterMipmapped;
            RwTextureNativeSection::setName(record.name, "large" + std::to_string(i));
            record.rasterFormat = raster::k8888 | raster::kMipmaps;
            record.alphaOrFormat = d3dformat::kA8R8G8B8;
            record.width = record.height = 1024;
            record.depth = 32;
            record.levelCount = 11;
            record.rasterType = raster::kTypeTexture;
            for (uint32_t level = 0; level < 11; ++level) {
                const uint32_t side = 1024 >> level;
                TextureLevel stored;
                stored.bytes.assign(size_t{side} * side * 4, static_cast<uint8_t>(i + level));
                stored.size = static_cast<uint32_t>(stored.bytes.size());
                texture.levels.push_back(std::move(stored));
            }
            dictionary.textures.push_back(std::move(texture));
        }
        RsFileOutStream file(path.c_str());
        dictionary.write(file);
        file.close();
        size = fileSize(path);
    }
    ~LargeDictionary() {
        unlink(path.c_str());
        rmdir(folder.c_str());
    }

    // The floor: the whole file in a new buffer.
    double timedRead() const { return timedWholeRead(path, size); }

    std::string folder;
    std::string path;
    uint64_t size = 0;
};

void BM_DffinfoTxd(benchmark::State& state) {
    static const LargeDictionary dictionary;
    const std::vector<std::string> arguments = {DFFINFO_PATH, dictionary.path};
    double programSeconds = 0;
    double readSeconds = 0;
    for (auto _ : state) {
        const ProgramRun run = runProgram(arguments);
        programSeconds += run.seconds;
        state.SetIterationTime(run.seconds);
        readSeconds += dictionary.timedRead();
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["dffinfo_ms"] = programSeconds / iterations * 1e3;
    state.counters["read_ms"] = readSeconds / iterations * 1e3;
    state.counters["vs_floor"] = programSeconds / readSeconds;
    state.counters["file_MB"] = static_cast<double>(dictionary.size) / 1e6;
}
BENCHMARK(BM_DffinfoTxd)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();

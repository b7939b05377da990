#include "gltf/gltf_file.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "core/messages.h"
#include "core/rs_failure.h"
#include "gltf/clump_gltf.h"
#include "stream/file_stream.h"
#include "stream/file_system.h"
#include "stream/replacing_file_out_stream.h"

namespace {

// A .glb, glTF's binary container, as three parts, each a multiple of 4 bytes long:
//
//   offset  size  field
//   0       12    GlbHeader: "glTF", version 2, the length of the whole file
//   12      8     GlbChunk: the length of the JSON, "JSON"
//   20      J     the JSON text, padded with spaces
//   20 + J  8     GlbChunk: the length of the buffer, "BIN\0" (only when there is one)
//   28 + J  B     the binary buffer, padded with zeros
struct GlbHeader {
    uint32_t magic;
    uint32_t version;
    uint32_t length;
};
static_assert(sizeof(GlbHeader) == 12);
struct GlbChunk {
    uint32_t length;
    uint32_t type;
};
static_assert(sizeof(GlbChunk) == 8);
constexpr uint32_t kGlbMagic = 0x46546C67;      // "glTF"
constexpr uint32_t kGlbJsonChunk = 0x4E4F534A;  // "JSON"
constexpr uint32_t kGlbBinChunk = 0x004E4942;   // "BIN\0"

// Writes `count` bytes in the stream's 32-bit steps.
void writeAll(RsOutStream& out, const unsigned char* data, size_t count) {
    constexpr size_t kStep = size_t{1} << 30;
    for (size_t done = 0; done < count; done += kStep) {
        out.write(data + done, static_cast<uint32_t>(std::min(kStep, count - done)));
    }
}

// tinygltf writes the JSON; the buffer goes into the file from where it lies, since
// tinygltf's own .glb writing would first copy all of it (twice the memory, and the time of
// a copy). The JSON is the asset's without its buffer, which is named here instead.
void writeGlb(tinygltf::Model& model, RsOutStream& out, const char* path) {
    std::vector<tinygltf::Buffer> buffers;
    buffers.swap(model.buffers);
    std::ostringstream text;
    bool written = false;
    try {
        tinygltf::TinyGLTF writer;
        written = writer.WriteGltfSceneToStream(&model, text, false, false);
    } catch (...) {
        buffers.swap(model.buffers);
        throw;
    }
    buffers.swap(model.buffers);
    std::string json = text.str();
    if (!written || json.empty() || json.front() != '{') {
        throwMessage(msg::kGltfWriteFailed, path);
    }
    const std::vector<unsigned char>* data =
        model.buffers.empty() ? nullptr : &model.buffers[0].data;
    if (data != nullptr) {
        json.insert(1, "\"buffers\":[{\"byteLength\":" + std::to_string(data->size()) + "}]" +
                           (json.size() > 2 ? "," : ""));
    }
    json.append((4 - json.size() % 4) % 4, ' ');
    const size_t binary = data != nullptr ? data->size() : 0;
    const size_t binaryPadding = (4 - binary % 4) % 4;
    const uint64_t length = sizeof(GlbHeader) + sizeof(GlbChunk) + json.size() +
                            (data != nullptr ? sizeof(GlbChunk) + binary + binaryPadding : 0);
    // A .glb states its length in 32 bits.
    if (length > UINT32_MAX) {
        throwMessage(msg::kGltfTooLarge, path);
    }
    const GlbHeader header{kGlbMagic, 2, static_cast<uint32_t>(length)};
    out.write(&header, sizeof header);
    const GlbChunk jsonChunk{static_cast<uint32_t>(json.size()), kGlbJsonChunk};
    out.write(&jsonChunk, sizeof jsonChunk);
    writeAll(out, reinterpret_cast<const unsigned char*>(json.data()), json.size());
    if (data != nullptr) {
        const GlbChunk binChunk{static_cast<uint32_t>(binary + binaryPadding), kGlbBinChunk};
        out.write(&binChunk, sizeof binChunk);
        writeAll(out, data->data(), binary);
        const unsigned char zeros[3] = {};
        writeAll(out, zeros, binaryPadding);
    }
}

// The file written whole, not yet in place.
std::unique_ptr<RsReplacingFileOutStream> writtenBinary(tinygltf::Model& model, const char* path) {
    auto file = std::make_unique<RsReplacingFileOutStream>(path);
    writeGlb(model, *file, path);
    return file;
}

// A private folder beside the files, which tinygltf writes into with the names they get;
// they are put in place from there by rename, and the folder goes.
class StagingFolder {
  public:
    explicit StagingFolder(const std::string& besides) {
        constexpr int kAttempts = 100;
        for (int attempt = 0; attempt < kAttempts; ++attempt) {
            const std::string name = temporaryNameFor(besides);
            errno = 0;
            if (fileSystem::makeFolder(name.c_str())) {
                path = name;
                return;
            }
            if (errno != EEXIST) {
                break;
            }
        }
        const int reason = errno;
        throw RsFailure(formatMessage(msg::kGltfWriteFailed, besides.c_str()),
                        RsString(std::strerror(reason)));
    }
    StagingFolder(const StagingFolder&) = delete;
    StagingFolder& operator=(const StagingFolder&) = delete;
    ~StagingFolder() {
        for (const std::string& name : {gltfName, binName}) {
            if (!name.empty()) {
                fileSystem::remove((path + "/" + name).c_str());
            }
        }
        fileSystem::removeFolder(path.c_str());
    }

    std::string path;
    std::string gltfName;
    std::string binName;
};

// The bytes of a file, empty when it cannot be read.
std::string contentsOf(const std::string& path) {
    try {
        RsFileInStream in(path.c_str());
        std::vector<unsigned char> bytes;
        in.readToEnd(bytes, UINT32_MAX);
        return std::string(bytes.begin(), bytes.end());
    } catch (const RsString&) {
        return std::string();
    }
}

uint64_t sizeOf(const std::string& path) {
    fileSystem::FileStatus status;
    return fileSystem::status(path.c_str(), status) && status.regular() ? status.size : UINT64_MAX;
}

// tinygltf writes the JSON and the buffer to files of their names, without telling whether
// the disk took them: what it wrote is read back before anything is put in place.
void writeSeparate(const tinygltf::Model& model, const char* path) {
    const std::string target = path;
    const size_t nameStart = fileSystem::fileNameStart(target);
    const std::string folder = target.substr(0, nameStart);
    const std::string stem = fileSystem::fileStem(target);
    StagingFolder staging(target);
    staging.gltfName = target.substr(nameStart);
    const bool hasBuffer = !model.buffers.empty();
    if (hasBuffer) {
        staging.binName = stem + ".bin";
    }
    // Without a URI of its own, tinygltf names the buffer after the JSON file: NAME.bin.
    tinygltf::TinyGLTF writer;
    const std::string staged = staging.path + "/" + staging.gltfName;
    const bool written = writer.WriteGltfSceneToFile(&model, staged, false, false, true, false);
    bool complete = written;
    if (complete && hasBuffer) {
        complete =
            sizeOf(staging.path + "/" + staging.binName) == model.buffers.front().data.size();
    }
    if (complete) {
        complete = nlohmann::json::accept(contentsOf(staged));
    }
    if (!complete) {
        throwMessage(msg::kGltfWriteFailed, path);
    }
    // The buffer first: the JSON that names it is in place only with it.
    for (const std::string* name : {&staging.binName, &staging.gltfName}) {
        if (name->empty()) {
            continue;
        }
        const std::string from = staging.path + "/" + *name;
        const std::string to = folder + *name;
        if (!fileSystem::replace(from.c_str(), to.c_str())) {
            const int reason = errno;
            throw RsFailure(formatMessage(msg::kRenameFailed, to.c_str()),
                            RsString(std::strerror(reason)));
        }
    }
    staging.gltfName.clear();
    staging.binName.clear();
}

}  // namespace

RsString gltfPathFor(const RsString& modelPath, GltfLayout layout) {
    std::string path = modelPath.text();
    constexpr char kModelExtension[] = ".dff";
    const size_t extension = sizeof kModelExtension - 1;
    if (path.size() >= extension &&
        path.compare(path.size() - extension, extension, kModelExtension) == 0) {
        path.resize(path.size() - extension);
    }
    path += layout == GltfLayout::kBinary ? ".glb" : ".gltf";
    return RsString(path.c_str());
}

void writeGltfFile(tinygltf::Model& model, const char* path, GltfLayout layout) {
    if (layout == GltfLayout::kBinary) {
        writtenBinary(model, path)->commit();
    } else {
        writeSeparate(model, path);
    }
}

std::unique_ptr<RsReplacingFileOutStream> writeGltfBeside(RwClumpSection& clump,
                                                          const RsString& modelPath, RsString& path,
                                                          std::vector<std::string>& warnings) {
    path = gltfPathFor(modelPath, GltfLayout::kBinary);
    GltfOptions options;
    options.name = fileSystem::fileStem(modelPath.text());
    ClumpGltf asset(options);
    addClump(clump, asset);
    warnings = asset.warnings();
    return writtenBinary(asset.model(), path.text());
}

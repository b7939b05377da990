#include "gltf/gltf_file.h"

#include <tiny_gltf.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "core/messages.h"
#include "core/rs_failure.h"
#include "gltf/clump_gltf.h"
#include "stream/file_system.h"
#include "stream/replacing_file_out_stream.h"

namespace {

// tinygltf makes a .glb by first copying the whole binary buffer into one of its own: for a
// model of a million vertices 65 MB more to hold and to copy before a byte is written. The
// container around the JSON and the buffer is three small records, so tinygltf writes only
// the JSON, of the model with its buffers lent out, and the buffer is written from where it
// lies. The bytes are those tinygltf writes.
//
// A .glb (glTF 2.0, section 4.4) is its header and two chunks, the JSON's and the buffer's
// (left out when there is no buffer), each a chunk header and its data padded to 4 bytes:
// the JSON with spaces, the buffer with zero bytes.
struct GlbHeader {
    uint32_t magic;    // "glTF"
    uint32_t version;  // 2
    uint32_t length;   // of the whole file
};
// GlbHeader   offset  size
//   magic     0       4
//   version   4       4
//   length    8       4
struct GlbChunkHeader {
    uint32_t length;  // of the padded data that follows
    uint32_t type;    // "JSON" or "BIN\0"
};
// GlbChunkHeader  offset  size
//   length        0       4
//   type          4       4
static_assert(sizeof(GlbHeader) == 12 && sizeof(GlbChunkHeader) == 8, "packed records");

constexpr uint32_t kGlbMagic = 0x46546C67;  // "glTF", little-endian
constexpr uint32_t kGlbVersion = 2;
constexpr uint32_t kJsonChunk = 0x4E4F534A;    // "JSON"
constexpr uint32_t kBinaryChunk = 0x004E4942;  // "BIN\0"

constexpr uint32_t paddingTo4(uint64_t size) {
    return static_cast<uint32_t>((4 - size % 4) % 4);
}

// The model's buffers, taken out for as long as this lives and then given back.
class LentBuffers {
  public:
    explicit LentBuffers(tinygltf::Model& lender) : model(lender) { buffers.swap(model.buffers); }
    LentBuffers(const LentBuffers&) = delete;
    LentBuffers& operator=(const LentBuffers&) = delete;
    ~LentBuffers() { buffers.swap(model.buffers); }

    std::vector<tinygltf::Buffer> buffers;

  private:
    tinygltf::Model& model;
};

// The JSON of the .glb: tinygltf's of the model without buffers, with the one buffer that a
// .glb holds named as tinygltf names it, by its length alone.
std::string glbJson(tinygltf::Model& model, const char* path) {
    const LentBuffers lent(model);
    std::ostringstream text;
    tinygltf::TinyGLTF writer;
    if (!writer.WriteGltfSceneToStream(&model, text, false, false)) {
        throwMessage(msg::kGltfWriteFailed, path);
    }
    if (lent.buffers.empty()) {
        // Nothing to add: the text as a .glb holds it, without the line's end.
        std::string json = text.str();
        while (!json.empty() && json.back() == '\n') {
            json.pop_back();
        }
        return json;
    }
    nlohmann::json json = nlohmann::json::parse(text.str());
    json["buffers"] = nlohmann::json::array({{{"byteLength", lent.buffers.front().data.size()}}});
    return json.dump();
}

// The file written whole, not yet in place. The assets written here have at most one
// buffer, without a URI, name or extras: the .glb's own.
std::unique_ptr<RsReplacingFileOutStream> writtenBinary(tinygltf::Model& model, const char* path) {
    const std::string json = glbJson(model, path);
    const std::vector<unsigned char>* buffer =
        model.buffers.empty() ? nullptr : &model.buffers.front().data;
    const uint64_t jsonLength = json.size() + paddingTo4(json.size());
    const uint64_t bufferLength = buffer ? buffer->size() + paddingTo4(buffer->size()) : 0;
    const uint64_t fileLength = sizeof(GlbHeader) + sizeof(GlbChunkHeader) + jsonLength +
                                (buffer ? sizeof(GlbChunkHeader) + bufferLength : 0);
    if (fileLength > UINT32_MAX) {
        throwMessage(msg::kGltfWriteFailed, path);
    }

    auto file = std::make_unique<RsReplacingFileOutStream>(path);
    const GlbHeader header{kGlbMagic, kGlbVersion, static_cast<uint32_t>(fileLength)};
    file->write(&header, sizeof header);
    const GlbChunkHeader jsonHeader{static_cast<uint32_t>(jsonLength), kJsonChunk};
    file->write(&jsonHeader, sizeof jsonHeader);
    file->write(json.data(), static_cast<uint32_t>(json.size()));
    file->writeIfAny("   ", paddingTo4(json.size()));
    if (buffer) {
        const GlbChunkHeader bufferHeader{static_cast<uint32_t>(bufferLength), kBinaryChunk};
        file->write(&bufferHeader, sizeof bufferHeader);
        file->writeIfAny(buffer->data(), static_cast<uint32_t>(buffer->size()));
        const unsigned char zeros[4] = {};
        file->writeIfAny(zeros, paddingTo4(buffer->size()));
    }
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

// The bytes of a file, empty when it cannot be read (through the file system's layer, whose
// paths are UTF-8 on every platform, as the standard library's narrow paths are not).
std::string contentsOf(const std::string& path) {
    std::string bytes;
    std::FILE* file = fileSystem::openForReading(path.c_str(), "rb");
    if (file == nullptr) {
        return bytes;
    }
    char chunk[65536];
    for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, file)) > 0;) {
        bytes.append(chunk, got);
    }
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    return failed ? std::string() : bytes;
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
    std::string stem = target.substr(nameStart);
    const size_t dot = stem.rfind('.');
    if (dot != std::string::npos && dot > 0) {
        stem.resize(dot);
    }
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
    const std::string text = modelPath.text();
    std::string stem = text.substr(fileSystem::fileNameStart(text));
    if (stem.size() > 4) {
        stem.resize(stem.size() - 4);
    }
    GltfOptions options;
    options.name = stem;
    ClumpGltf asset(options);
    addClump(clump, asset);
    warnings = asset.warnings();
    return writtenBinary(asset.model(), path.text());
}

#include "gltf/gltf_file.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "core/file_names.h"
#include "core/file_paths.h"
#include "core/messages.h"
#include "core/rs_failure.h"
#include "gltf/clump_gltf.h"
#include "stream/file_system.h"
#include "stream/replacing_file_batch.h"
#include "stream/replacing_file_out_stream.h"

namespace {

// The asset's JSON as tinygltf writes it, but without its buffer, which the caller names
// (its length, and beside a .gltf its file) and writes from where it lies: tinygltf would
// copy all of it first, into a .glb behind its JSON or into a .gltf as base64 (twice the
// memory, and the time of a copy). The asset has its buffer back after.
std::string jsonWithoutBuffer(tinygltf::Model& model, const char* path) {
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
    return json;
}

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

void writeGlb(tinygltf::Model& model, RsOutStream& out, const char* path) {
    std::string json = jsonWithoutBuffer(model, path);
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
    out.writeLarge(json.data(), json.size());
    if (data != nullptr) {
        const GlbChunk binChunk{static_cast<uint32_t>(binary + binaryPadding), kGlbBinChunk};
        out.write(&binChunk, sizeof binChunk);
        out.writeLarge(data->data(), binary);
        const unsigned char zeros[3] = {};
        out.writeLarge(zeros, binaryPadding);
    }
}

// The file written whole, not yet in place.
std::unique_ptr<RsReplacingFileOutStream> writtenBinary(tinygltf::Model& model, const char* path) {
    auto file = std::make_unique<RsReplacingFileOutStream>(path);
    writeGlb(model, *file, path);
    return file;
}

// NAME.gltf and NAME.bin, each written like every output file and named only once both are
// on the disk, the buffer first: the JSON that names it is in place only with it. A failure
// leaves the files that were there, both of them, or at worst a new buffer that nothing
// names yet beside the old JSON.
std::vector<std::string> writeSeparate(tinygltf::Model& model, const char* path) {
    nlohmann::json document = nlohmann::json::parse(jsonWithoutBuffer(model, path), nullptr, false);
    if (document.is_discarded()) {
        throwMessage(msg::kGltfWriteFailed, path);
    }

    // Both places are taken before anything is written: either may be refused (an input of
    // the run, a folder at the name).
    const std::string target = path;
    const size_t nameStart = fileNameStart(target);
    std::vector<std::string> written = {target};
    std::unique_ptr<RsReplacingFileOutStream> buffer;
    if (!model.buffers.empty()) {
        // The buffer is named as tinygltf names it beside a .gltf: the JSON file's name
        // without its last extension, ".bin" for ".gltf".
        std::string name = target.substr(nameStart);
        const size_t dot = name.rfind('.');
        if (dot != std::string::npos) {
            name.resize(dot);
        }
        name += ".bin";
        written.push_back(target.substr(0, nameStart) + name);
        buffer = std::make_unique<RsReplacingFileOutStream>(written.back().c_str());
        document["buffers"] = nlohmann::json::array(
            {{{"byteLength", model.buffers.front().data.size()}, {"uri", uriReference(name)}}});
    }
    auto json = std::make_unique<RsReplacingFileOutStream>(path);

    if (buffer) {
        const std::vector<unsigned char>& data = model.buffers.front().data;
        buffer->writeLarge(data.data(), data.size());
    }
    // As tinygltf writes a .gltf: indented by two, with a line end.
    const std::string text = document.dump(2) + "\n";
    json->writeLarge(text.data(), text.size());

    RsReplacingFileBatch batch;
    const std::shared_ptr<RsReplacingFileBatch::Sequence> files = batch.newSequence();
    if (buffer) {
        batch.add(files, std::move(buffer), [] {});
    }
    batch.add(files, std::move(json), [] {});
    batch.commit();
    if (std::exception_ptr failure = files->takeFailure()) {
        std::rethrow_exception(failure);
    }
    return written;
}

}  // namespace

std::string uriReference(const std::string& path) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string uri;
    for (char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
            (byte >= '0' && byte <= '9') || c == '-' || c == '.' || c == '_' || c == '~' ||
            c == '/') {
            uri += c;
        } else {
            uri += '%';
            uri += kHex[byte >> 4];
            uri += kHex[byte & 0xF];
        }
    }
    return uri;
}

RsString gltfPathFor(const RsString& modelPath, GltfLayout layout) {
    return besideModelPath(modelPath, layout == GltfLayout::kBinary ? "glb" : "gltf");
}

std::vector<std::string> writeGltfFile(tinygltf::Model& model, const char* path,
                                       GltfLayout layout) {
    if (layout == GltfLayout::kBinary) {
        writtenBinary(model, path)->commit();
        return {path};
    }
    return writeSeparate(model, path);
}

std::unique_ptr<RsReplacingFileOutStream> writeGltfBeside(RwClumpSection& clump,
                                                          const RsString& modelPath, RsString& path,
                                                          std::vector<std::string>& warnings) {
    path = gltfPathFor(modelPath, GltfLayout::kBinary);
    GltfOptions options;
    options.name = fileStem(modelPath.text());
    ClumpGltf asset(options);
    addClump(clump, asset);
    warnings = asset.warnings();
    return writtenBinary(asset.model(), path.text());
}

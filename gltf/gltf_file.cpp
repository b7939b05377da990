#include "gltf/gltf_file.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <exception>
#include <memory>
#include <nlohmann/json.hpp>
#include <streambuf>
#include <string>
#include <vector>

#include "core/file_names.h"
#include "core/messages.h"
#include "core/rs_failure.h"
#include "gltf/clump_gltf.h"
#include "stream/file_stream.h"
#include "stream/file_system.h"
#include "stream/replacing_file_out_stream.h"

namespace {

// tinygltf writes to a std::ostream; this one hands every byte to our stream, keeping its
// exception for after tinygltf's call (which must not be left by one).
class OutStreamBuffer : public std::streambuf {
  public:
    explicit OutStreamBuffer(RsOutStream& target) : out(target) {}

    void rethrow() const {
        if (failure) {
            std::rethrow_exception(failure);
        }
    }

  protected:
    std::streamsize xsputn(const char* data, std::streamsize count) override {
        if (failure) {
            return 0;
        }
        try {
            std::streamsize done = 0;
            while (done < count) {
                // The stream takes 32-bit counts.
                const auto chunk = static_cast<uint32_t>(
                    std::min<std::streamsize>(count - done, std::streamsize{1} << 30));
                out.write(data + done, chunk);
                done += chunk;
            }
            return count;
        } catch (...) {
            failure = std::current_exception();
            return 0;
        }
    }

    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof())) {
            return traits_type::not_eof(c);
        }
        const char byte = traits_type::to_char_type(c);
        return xsputn(&byte, 1) == 1 ? c : traits_type::eof();
    }

  private:
    RsOutStream& out;
    std::exception_ptr failure;
};

// The file written whole, not yet in place.
std::unique_ptr<RsReplacingFileOutStream> writtenBinary(const tinygltf::Model& model,
                                                        const char* path) {
    auto file = std::make_unique<RsReplacingFileOutStream>(path);
    OutStreamBuffer buffer(*file);
    std::ostream stream(&buffer);
    tinygltf::TinyGLTF writer;
    const bool written = writer.WriteGltfSceneToStream(&model, stream, false, true);
    buffer.rethrow();
    if (!written || !stream) {
        throwMessage(msg::kGltfWriteFailed, path);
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
    return besideModelPath(modelPath, layout == GltfLayout::kBinary ? "glb" : "gltf");
}

void writeGltfFile(const tinygltf::Model& model, const char* path, GltfLayout layout) {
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

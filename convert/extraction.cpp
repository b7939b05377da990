#include "convert/extraction.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/file_names.h"
#include "core/messages.h"
#include "core/rs_failure.h"
#include "mdl/qvr_model_list.h"
#include "rw/clump_section.h"
#include "stream/file_system.h"
#include "stream/input_file.h"
#include "stream/replacing_file_out_stream.h"

namespace {

constexpr uint64_t kMebibyte = 1 << 20;

// A real clump holds about 1.1 times the model data it comes from, and a mesh that a model
// hangs on a few nodes counts once per link. Sixteen times all the data of the file leaves
// room for far more instancing than models use, and 32 MiB on top keeps small files that
// instance small meshes many times working. Beyond that a model is mostly mesh links naming
// the same mesh over and over, a few bytes each, while every link costs a whole geometry
// in memory and on disk.
constexpr uint64_t kClumpAllowanceBase = 32 * kMebibyte;
constexpr uint64_t kClumpAllowancePerDataByte = 16;

uint32_t mebibytesRoundedUp(uint64_t bytes) {
    return static_cast<uint32_t>((bytes + kMebibyte - 1) / kMebibyte);
}

// Fails with "the clump of this model would take %u MB, more than the %u MB allowed for
// this file" before the clump's arrays are built.
void requireReasonableClump(const QvrModel& model, uint32_t dataSize) {
    const uint64_t bytes = clumpBytesFor(model);
    const uint64_t allowed = clumpBytesAllowed(dataSize);
    if (bytes > allowed) {
        throwMessage(msg::kClumpTooLarge, mebibytesRoundedUp(bytes),
                     static_cast<unsigned>(allowed / kMebibyte));
    }
}

// Opens the model list, saying what the input turned out to be when that fails: an empty
// file, or one that is neither compressed nor a model list that can be walked.
void openModelList(std::optional<QvrModelList>& models, RsInStream& input, Checksum checksum) {
    const bool compressed = QvrInStream::startsCompressed(input);
    try {
        models.emplace(input, checksum);
    } catch (const RsFailure&) {
        throw;
    } catch (const RsString& message) {
        if (input.size() == 0) {
            throw RsFailure(message, formatMessage(msg::kEmptyFile));
        }
        if (!compressed) {
            throw RsFailure(message, formatMessage(msg::kNotAModelFile));
        }
        throw;
    }
}

StrayTriangles strayTrianglesOf(const QvrModel& model) {
    StrayTriangles stray;
    std::unordered_set<const QvrMesh*> counted;
    for (const QvrMeshEntry& entry : model.getMeshes()) {
        const QvrMesh& mesh = *entry.mesh;
        if (!counted.insert(&mesh).second) {
            continue;
        }
        const uint64_t triangles = mesh.strayTriangleCount();
        if (triangles != 0) {
            if (stray.meshes++ == 0) {
                stray.vertexCount = mesh.vertexCount();
            }
            stray.triangles += triangles;
        }
    }
    return stray;
}

// The models of one run and the files they went to.
//
// The list may name a model again and again. Each model is converted once; a repeat only
// notes that its file is due to hold it. That differs from what is on disk only when a
// model of the same file name was written in between, and finish() writes such files once
// more, so that every file holds the last model in list order that names it.
class Run {
  public:
    Run(QvrModelList& list, const char* directory, const ExtractionOptions& runOptions)
        : models(list), folder(directory), options(runOptions) {}

    void take(uint32_t offset) {
        auto known = converted.find(offset);
        if (known != converted.end()) {
            files[known->second.key].due = offset;
            return;
        }
        Converted model = convert(offset, false);
        auto [entry, isNew] = files.try_emplace(model.key);
        File& file = entry->second;
        if (isNew) {
            order.push_back(model.key);
        } else if (model.name != converted.at(file.models.front()).name) {
            file.sameName = false;
        }
        file.models.push_back(offset);
        file.onDisk = file.due = offset;
        converted.emplace(offset, std::move(model));
    }

    // After the last model, or after a failure (which the caller then passes on).
    void finish(bool failed) {
        try {
            for (const std::string& key : order) {
                File& file = files.at(key);
                if (file.due != file.onDisk) {
                    convert(file.due, true);
                    file.onDisk = file.due;
                }
            }
        } catch (...) {
            // After a failure the first failure is the one to report.
            if (!failed) {
                reportSharedNames();
                throw;
            }
        }
        reportSharedNames();
    }

  private:
    struct Converted {
        std::string key;  // of its path, as the file system compares paths
        RsString name;
    };
    struct File {
        std::vector<uint32_t> models;  // the different models written to it, in order
        bool sameName = true;
        uint32_t onDisk = 0;  // the model it holds
        uint32_t due = 0;     // the model the list's order says it holds
    };

    // `again` for a model converted before, whose warnings have been given.
    Converted convert(uint32_t offset, bool again) {
        std::shared_ptr<QvrModel> model = models.modelAt(offset);
        RsString name(model->getName());
        requireReasonableClump(*model, models.dataSize());
        StrayTriangles stray = again ? StrayTriangles{} : strayTrianglesOf(*model);
        // The clump copies what it takes, so the model can go before anything is written.
        auto clump = std::make_unique<RwClumpSection>(model->getNodes(), model->getMeshes(),
                                                      model->getAtomicPairs());
        model.reset();
        const RsString path = outputPathFor(folder, name);
        RsReplacingFileOutStream output(path.text());
        clump->write(output);
        output.commit();
        if (options.written) {
            options.written({path, name, again});
        }
        if (stray.triangles != 0 && options.strayTriangles) {
            stray.modelName = name;
            options.strayTriangles(stray);
        }
        if (options.writtenClump) {
            options.writtenClump(path, *clump);
        }
        return {fileSystem::nameKey(path.text()), std::move(name)};
    }

    void reportSharedNames() const {
        if (!options.sharedName) {
            return;
        }
        for (const std::string& key : order) {
            const File& file = files.at(key);
            if (file.models.size() > 1) {
                const RsString& last = converted.at(file.onDisk).name;
                options.sharedName({outputFileNameFor(last), last,
                                    static_cast<uint32_t>(file.models.size()), file.sameName});
            }
        }
    }

    QvrModelList& models;
    const char* folder;
    const ExtractionOptions& options;
    std::unordered_map<uint32_t, Converted> converted;  // by model offset
    std::map<std::string, File> files;                  // by the key of their path
    std::vector<std::string> order;                     // keys, first written first
};

}  // namespace

uint64_t clumpBytesFor(const QvrModel& model) {
    // The least that each frame, geometry and material of a clump takes besides its
    // arrays: its sections' headers and fixed fields.
    constexpr uint64_t perFrame = sizeof(NodeData) + kRwHeaderSize;  // record, extension
    constexpr uint64_t perName = kRwHeaderSize;                      // frame name section
    // The bone hierarchy section, and each of its entries.
    constexpr uint64_t perBone = kRwHeaderSize + sizeof(RwAnimationSection::Head);
    constexpr uint64_t perBoneEntry = sizeof(StaticVector<unsigned int, 3>);
    // Measured on our writer's output.
    constexpr uint64_t perGeometry = 170;  // geometry, its lists and plug-ins, and its atomic
    constexpr uint64_t perMaterial = 128;  // material, texture and their strings
    // Positions, normals and colours; each texture coordinate set.
    constexpr uint64_t perVertex = sizeof(Vertex) + sizeof(Vertex) + sizeof(ColorRGBA);
    constexpr uint64_t perTexCoord = sizeof(FloatVector<2>);
    // A split of the bin mesh: its head and its indices.
    constexpr uint64_t perSplit = sizeof(RwBinMeshSection::SplitHead);
    constexpr uint64_t perSplitIndex = sizeof(uint32_t);
    // A skin: bone indices and weights per vertex, and the inverse bone matrices.
    constexpr uint64_t perSkinnedVertex =
        sizeof(VertexBone<unsigned char>) + sizeof(VertexBone<float>);
    constexpr uint64_t perBoneMatrix = sizeof(StaticVector<float, 16>);

    uint64_t bytes = 0;
    for (const QvrNode& node : model.getNodes()) {
        bytes += perFrame;
        if (node.name.getCount() != 0) {
            bytes += perName + node.name.getCount();
        }
        if (node.boneId >= 0) {
            bytes += perBone + perBoneEntry * node.hierarchy.getCount();
        }
    }
    for (const QvrMeshEntry& entry : model.getMeshes()) {
        const QvrMesh& mesh = *entry.mesh;
        const uint64_t vertices = mesh.vertexCount();
        bytes += perGeometry;
        bytes += perVertex * vertices;
        bytes += perTexCoord * (mesh.texCoords1.getCount() + mesh.texCoords2.getCount());
        // The faces the splits write, and the bin mesh's 32-bit copy of their indices, but
        // for the triangles that name vertices the mesh does not have: both leave them out.
        bytes += sizeof(MeshFace) * uint64_t{mesh.listFaceCount()};
        uint64_t indices = 0;
        for (uint32_t s = 0; s < mesh.materialSplits.getCount(); ++s) {
            indices += mesh.materialSplits.at(s).getCount();
        }
        indices -= 3 * mesh.strayTriangleCount();
        bytes += perSplit * mesh.materialSplits.getCount() + perSplitIndex * indices;
        for (uint32_t m = 0; m < entry.materials->getCount(); ++m) {
            bytes += perMaterial + entry.materials->at(m).textureName.getCount();
        }
        if (entry.hasSkin()) {
            bytes += perSkinnedVertex * vertices + perBoneMatrix * entry.boneMatrices->getCount();
        }
    }
    return bytes;
}

uint64_t clumpBytesAllowed(uint32_t dataSize) {
    return kClumpAllowanceBase + kClumpAllowancePerDataByte * dataSize;
}

void extractModels(const char* inputPath, const char* outputDirectory,
                   const ExtractionOptions& options) {
    RsInputFile input(inputPath);
    extractModels(input, outputDirectory, options);
}

void extractModels(RsInStream& input, const char* outputDirectory,
                   const ExtractionOptions& options) {
    std::optional<QvrModelList> models;
    openModelList(models, input, options.checksum);
    Run run(*models, outputDirectory, options);
    try {
        for (uint32_t offset : models->modelOffsets()) {
            run.take(offset);
        }
    } catch (...) {
        run.finish(true);
        throw;
    }
    run.finish(false);
}

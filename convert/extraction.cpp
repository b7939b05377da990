#include "convert/extraction.h"

#include <exception>
#include <functional>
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
#include "rw/clump_check.h"
#include "rw/clump_section.h"
#include "stream/file_system.h"
#include "stream/input_file.h"
#include "stream/replacing_file_batch.h"
#include "stream/replacing_file_out_stream.h"
#include "stream/run_inputs.h"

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

// What the caller is told of a model's clump: what a game gets wrong with its file.
std::vector<RwFinding> toldFindings(RwClumpSection& clump) {
    std::vector<RwFinding> told;
    for (RwFinding& finding : checkBuiltClump(clump)) {
        if (finding.error || finding.inGame) {
            told.push_back(std::move(finding));
        }
    }
    return told;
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

// What a run knows of its models and files: the models it converted, the file each went to,
// and which model each file holds and which one the list's order says it holds.
//
// The list may name a model again and again. Each model is converted once; a repeat only
// notes that its file is due to hold it. That differs from what is on disk only when a
// model of the same file name was written in between, and the end of the run writes such
// files once more, so that every file holds the last model in list order that names it.
struct Ledger {
    struct Converted {
        std::string key;  // of its path, as the file system compares paths
        RsString name;
        RsString path;
        uint32_t index;  // the model's first place in the list
    };
    struct File {
        std::vector<uint32_t> models;  // the different models written to it, in order
        bool sameName = true;
        uint32_t onDisk = 0;  // the model it holds
        uint32_t due = 0;     // the model the list's order says it holds
    };

    void convertedModel(uint32_t offset, const Converted& model) {
        auto [entry, isNew] = files.try_emplace(model.key);
        File& file = entry->second;
        if (isNew) {
            order.push_back(model.key);
        } else if (model.name != converted.at(file.models.front()).name) {
            file.sameName = false;
        }
        file.models.push_back(offset);
        file.onDisk = file.due = offset;
        converted.emplace(offset, model);
    }
    void repeated(uint32_t offset) { files[converted.at(offset).key].due = offset; }
    void rewritten(const std::string& key, uint32_t offset) { files.at(key).onDisk = offset; }

    // Whether every file but the one of `key` holds the model it is due to hold.
    bool othersHoldTheirModels(const std::string& key) const {
        for (const auto& [fileKey, file] : files) {
            if (fileKey != key && file.due != file.onDisk) {
                return false;
            }
        }
        return true;
    }

    std::vector<SharedFileName> sharedNames() const {
        std::vector<SharedFileName> shared;
        for (const std::string& key : order) {
            const File& file = files.at(key);
            if (file.models.size() > 1) {
                const RsString& last = converted.at(file.onDisk).name;
                shared.push_back({outputFileNameFor(last), last,
                                  static_cast<uint32_t>(file.models.size()), file.sameName});
            }
        }
        return shared;
    }

    std::unordered_map<uint32_t, Converted> converted;  // by model offset
    std::map<std::string, File> files;                  // by the key of their path
    std::vector<std::string> order;                     // keys, first written first
};

// What the caller is told, kept for as long as files of the run wait in a batch: a shared
// batch may put them in place after extractModels() has returned.
struct Reports {
    std::function<void(const WrittenFile& file)> written;
    std::function<void(const SharedFileName& shared)> sharedName;
    std::function<void(const StrayTriangles& stray)> strayTriangles;
    std::function<void(const ModelFindings& found)> findings;
    std::function<void(const RsString& path, const RsString& modelName, RwClumpSection& clump,
                       const BesideFiles& beside)>
        writtenClump;
};

// The models of one run and the files they go to.
//
// Each file joins a batch of files that are put in place together (RsReplacingFileBatch),
// and what the caller is told of it comes once it is in place. The run keeps two ledgers:
// `ledger`, with every model converted so far, which decides what to convert, and `placed`,
// with those whose files are in place. Should a file fail on its way into place, the run
// ends as if that model had failed when it was converted: the models after it are dropped
// with their files, and the run finishes from what is in place.
class Run {
  public:
    Run(QvrModelList& list, const char* directory, const ExtractionOptions& options,
        RsReplacingFileBatch& files)
        : models(list),
          dataSize(list.dataSize()),
          folder(directory),
          version(options.version),
          placeModel(options.placeModel),
          reports(std::make_shared<Reports>(Reports{options.written, options.sharedName,
                                                    options.strayTriangles, options.findings,
                                                    options.writtenClump})),
          batch(files),
          sequence(files.newSequence()),
          placed(std::make_shared<Ledger>()) {}

    // The model at `offset`, at `index` in the list; `last`: no model of the list comes
    // after this one.
    void take(uint32_t offset, uint32_t index, bool last) {
        if (ledger.converted.count(offset) != 0) {
            ledger.repeated(offset);
            batch.add(sequence, [placed = placed, offset] { placed->repeated(offset); });
            return;
        }
        const Ledger::Converted model =
            convert(offset, index, false, last, [placed = placed, offset](const auto& converted) {
                placed->convertedModel(offset, converted);
            });
        ledger.convertedModel(offset, model);
    }

    // After the last model: the files that must hold another model once more, and what the
    // caller is told of files that several models were written to. The batch is left to
    // its owner.
    void finish() {
        try {
            rewriteFiles();
        } catch (...) {
            const std::exception_ptr failure = settle(std::current_exception());
            reportSharedNames();
            batch.commit();
            std::rethrow_exception(failure);
        }
        reportSharedNames();
    }

    // After a failure: puts in place what came before it, finishes the run from there and
    // throws the first failure of the run.
    [[noreturn]] void stop(std::exception_ptr current) {
        const std::exception_ptr failure = settle(current);
        // Files of this kind were written once more after a failure, and a failure among them
        // gives way to the first one.
        try {
            rewriteFiles();
        } catch (...) {
        }
        reportSharedNames();
        batch.commit();
        std::rethrow_exception(failure);
    }

    // For a run with a batch of its own, once finish() has returned: puts everything in
    // place, and fails as stop() does when a file cannot be put there.
    void commit() {
        batch.commit();
        if (std::exception_ptr failure = sequence->takeFailure()) {
            stop(failure);
        }
    }

    // For a run whose batch goes on after it: where failures go that come later.
    void handOver(std::function<void(std::exception_ptr)> failedLater) {
        sequence->failed(std::move(failedLater));
    }

  private:
    // Converts the model at `offset` into its file, which joins the batch; `placedAs` enters
    // it in the ledger of placed files once it is in place and the caller has been told.
    // `again` for a model converted before, whose warnings have been given. With
    // `releasing`, the model file's data is let go once the model is read, when nothing
    // more will be read from it.
    template <typename PlacedAs>
    Ledger::Converted convert(uint32_t offset, uint32_t index, bool again, bool releasing,
                              PlacedAs placedAs) {
        std::shared_ptr<QvrModel> model = models.modelAt(offset);
        RsString name(model->getName());
        requireReasonableClump(*model, dataSize);
        StrayTriangles stray = again ? StrayTriangles{} : strayTrianglesOf(*model);
        // A model written again goes where it went the first time.
        const RsString path = again        ? ledger.converted.at(offset).path
                              : placeModel ? placeModel(outputPathFor(folder, name), name, index)
                                           : outputPathFor(folder, name);
        Ledger::Converted converted{fileSystem::nameKey(path.text()), name, path, index};
        // The last model of the list, after which no file is due to hold another: the
        // inflated data would only wait with the model's arrays for the clump to be built.
        if (releasing && ledger.othersHoldTheirModels(converted.key)) {
            models.releaseData();
        }
        // The clump takes the model's arrays, so the model can go before anything is
        // written.
        auto clump = std::make_unique<RwClumpSection>(model->getNodes(), model->takeMeshes(),
                                                      model->getAtomicPairs());
        model.reset();
        clump->setVersion(version);
        ModelFindings found{name, {}};
        if (reports->findings && !again) {
            found.findings = toldFindings(*clump);
        }
        auto output = std::make_unique<RsReplacingFileOutStream>(path.text());
        const bool replacesAFile = output->replacesAFile();
        clump->write(*output);
        batch.add(sequence, std::move(output),
                  [reports = reports, path, name, again, index, replacesAFile, stray,
                   found = std::move(found)]() mutable {
                      if (reports->written) {
                          reports->written({path, name, again, index, replacesAFile});
                      }
                      if (stray.triangles != 0 && reports->strayTriangles) {
                          stray.modelName = name;
                          reports->strayTriangles(stray);
                      }
                      if (!found.findings.empty()) {
                          reports->findings(found);
                      }
                  });
        if (reports->writtenClump) {
            try {
                reports->writtenClump(path, name, *clump, Beside(batch, sequence));
            } catch (...) {
                // The model fails once its own file is in place and told of.
                batch.add(sequence, [failure = std::current_exception()] {
                    std::rethrow_exception(failure);
                });
                throw;
            }
        }
        clump.reset();
        batch.add(sequence, [placedAs, converted] { placedAs(converted); });
        // A full batch was put in place, and a file of this run may have failed on its way.
        if (std::exception_ptr failure = sequence->takeFailure()) {
            std::rethrow_exception(failure);
        }
        return converted;
    }

    class Beside final : public BesideFiles {
      public:
        Beside(RsReplacingFileBatch& files,
               const std::shared_ptr<RsReplacingFileBatch::Sequence>& run)
            : batch(files), sequence(run) {}
        void add(std::unique_ptr<RsReplacingFileOutStream> file,
                 std::function<void()> then) const override {
            batch.add(sequence, std::move(file), std::move(then));
        }
        void addOptional(std::unique_ptr<RsReplacingFileOutStream> file, std::function<void()> done,
                         std::function<void(std::exception_ptr)> failed) const override {
            batch.add(sequence, std::move(file), std::move(done), std::move(failed));
        }
        void then(std::function<void()> step) const override {
            batch.add(sequence, std::move(step));
        }

      private:
        RsReplacingFileBatch& batch;
        const std::shared_ptr<RsReplacingFileBatch::Sequence>& sequence;
    };

    void rewriteFiles() {
        for (const std::string& key : ledger.order) {
            Ledger::File& file = ledger.files.at(key);
            if (file.due != file.onDisk) {
                const uint32_t due = file.due;
                convert(due, ledger.converted.at(due).index, true, false,
                        [placed = placed, key, due](const auto&) { placed->rewritten(key, due); });
                file.onDisk = due;
            }
        }
    }

    // Puts in place what waits, and returns the first failure of the run: one of a file of
    // this run that was waiting, or else `current`. The run goes on from the files in place,
    // in a sequence of its own.
    std::exception_ptr settle(std::exception_ptr current) {
        batch.commit();
        std::exception_ptr earlier = sequence->takeFailure();
        ledger = *placed;
        sequence = batch.newSequence();
        return earlier ? earlier : current;
    }

    // Once the run's files are in place.
    void reportSharedNames() {
        if (!reports->sharedName) {
            return;
        }
        batch.add(sequence, [reports = reports, shared = ledger.sharedNames()] {
            for (const SharedFileName& each : shared) {
                reports->sharedName(each);
            }
        });
    }

    QvrModelList& models;
    const uint32_t dataSize;
    const char* folder;
    const RwVersion version;
    const std::function<RsString(const RsString&, const RsString&, uint32_t)> placeModel;
    const std::shared_ptr<const Reports> reports;
    RsReplacingFileBatch& batch;
    std::shared_ptr<RsReplacingFileBatch::Sequence> sequence;
    Ledger ledger;
    std::shared_ptr<Ledger> placed;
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
    // A container named like a model it holds is not replaced by that model's file.
    RsRunInputs inputs;
    inputs.add(inputPath);
    RsInputFile input(inputPath);
    extractModels(input, outputDirectory, options);
}

void extractModels(RsInStream& input, const char* outputDirectory,
                   const ExtractionOptions& options) {
    RsReplacingFileBatch ownBatch;
    RsReplacingFileBatch& batch = options.batch != nullptr ? *options.batch : ownBatch;
    std::optional<QvrModelList> models;
    try {
        models.emplace(input, options.checksum);
    } catch (...) {
        // What waits of earlier runs comes before this run's failure.
        batch.commit();
        throw;
    }
    Run run(*models, outputDirectory, options, batch);
    try {
        const std::vector<uint32_t>& offsets = models->modelOffsets();
        for (size_t i = 0; i < offsets.size(); ++i) {
            run.take(offsets[i], static_cast<uint32_t>(i), i + 1 == offsets.size());
        }
    } catch (...) {
        run.stop(std::current_exception());
    }
    run.finish();
    if (&batch == &ownBatch) {
        run.commit();
    } else {
        run.handOver(options.failedLater);
    }
}
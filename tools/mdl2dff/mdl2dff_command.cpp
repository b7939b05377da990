#include "tools/mdl2dff/mdl2dff_command.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

#include "convert/extraction.h"
#include "core/eight_bit_text.h"
#include "core/file_names.h"
#include "core/file_paths.h"
#include "core/messages.h"
#include "gltf/gltf_file.h"
#include "stream/file_system.h"
#include "stream/input_file.h"
#include "stream/replacing_file_batch.h"
#include "stream/run_inputs.h"
#include "tools/common/command_line.h"
#include "tools/common/command_output.h"
#include "tools/common/common_messages.h"
#include "tools/common/input_files.h"
#include "tools/common/output_folders.h"
#include "tools/common/texture_options.h"
#include "tools/mdl2dff/mdl2dff_messages.h"
#include "tools/mdl2dff/model_listing.h"
#include "tools/mdl2dff/preview_loader.h"
#include "txd/dictionary_file.h"

namespace {

// A FOLDER gives its model files.
const InputKind kModelFiles = {".mdl", "converts"};

enum Option {
    kOutput,
    kRecursive,
    kRwVersion,
    kIgnoreChecksum,
    kPreview,
    kGltf,
    kRenameDuplicates,
    kList,
    kJson,
    kDryRun,
};

const ProgramDescription kProgram = {
    "mdl2dff",
    msg::mdl2dff::kUsage,
    msg::mdl2dff::kHelp,
    {
        {kOutput, 'o', "output", msg::common::kNeedsFolder},
        {kRecursive, 'r', "recursive", nullptr},
        {kRwVersion, 0, "rw-version", msg::mdl2dff::kNeedsVersion},
        {kIgnoreChecksum, 0, "ignore-checksum", nullptr},
        {kPreview, 0, "preview", nullptr},
        {kGltf, 0, "gltf", nullptr},
        {kRenameDuplicates, 0, "rename-duplicates", nullptr},
        {kList, 0, "list", nullptr},
        {kJson, 0, "json", nullptr},
        {kDryRun, 'n', "dry-run", nullptr},
        kTexturesRow,
        kTxdPlatformRow,
        kTextureFormatRow,
    },
};

struct Options {
    std::string outputDirectory = ".";
    bool recursive = false;
    bool preview = false;
    bool gltf = false;
    bool renameDuplicates = false;
    bool list = false;
    bool json = false;
    bool dryRun = false;
    RwVersion version;
    Checksum checksum = Checksum::kVerify;
    TextureOptions textures;
    std::vector<std::string> files;
};

// Returns false, with the reason, for options that make no command.
bool takeOptions(const ParsedCommandLine& parsed, Options& options, std::string& problem) {
    for (const GivenOption& option : parsed.options) {
        if (isTextureOption(option)) {
            if (!takeTextureOption(option, options.textures, problem)) {
                return false;
            }
            continue;
        }
        switch (option.id) {
            case kOutput:
                options.outputDirectory = option.value;
                break;
            case kRecursive:
                options.recursive = true;
                break;
            case kRwVersion: {
                const std::optional<RwVersion> version = RwVersion::parse(option.value);
                if (!version) {
                    problem = optionNeeds(option);
                    return false;
                }
                options.version = *version;
                break;
            }
            case kIgnoreChecksum:
                options.checksum = Checksum::kIgnore;
                break;
            case kPreview:
                if (!PreviewLoader::built()) {
                    problem = msg::mdl2dff::kNoPreview.text;
                    return false;
                }
                options.preview = true;
                break;
            case kGltf:
                options.gltf = true;
                break;
            case kRenameDuplicates:
                options.renameDuplicates = true;
                break;
            case kList:
                options.list = true;
                break;
            case kJson:
                options.json = true;
                break;
            case kDryRun:
                options.dryRun = true;
                break;
        }
    }
    options.files = parsed.operands;
    if (options.json && !options.list) {
        problem = msg::mdl2dff::kJsonWithoutList.text;
        return false;
    }
    // A look writes nothing: the options of what is written have no place in it.
    for (const GivenOption& option : parsed.options) {
        const bool writes = option.id == kOutput || option.id == kPreview || option.id == kGltf ||
                            option.id == kRenameDuplicates || option.id == kDryRun ||
                            option.id == kRwVersion || isTextureOption(option);
        if (options.list && writes) {
            problem = formatMessage(msg::mdl2dff::kNotWithList, option.name.c_str()).text();
            return false;
        }
    }
    problem = textureOptionsProblem(options.textures, false);
    return problem.empty();
}

// The warnings of a model file's run, in mdl2dff's words.
class Warnings {
  public:
    explicit Warnings(CommandOutput& shown) : output(shown) {}

    void sharedName(const std::string& file, const SharedFileName& shared) {
        const std::string name = output.shown(shared.lastName.text());
        const std::string fileName = output.shown(shared.fileName.text());
        const RsString text =
            shared.sameName
                ? formatMessage(msg::kModelsShareName, static_cast<unsigned>(shared.models),
                                name.c_str(), fileName.c_str())
                : formatMessage(msg::kModelsShareFileName, static_cast<unsigned>(shared.models),
                                fileName.c_str(), name.c_str());
        output.about(file, text.text());
    }

    // The first finding, with how many more there are.
    void findings(const std::string& file, const ModelFindings& found) {
        const std::string name = output.shown(found.modelName.text());
        const std::string first = output.shown(found.findings.front().text);
        const auto more = static_cast<unsigned>(found.findings.size() - 1);
        const RsString text =
            more == 0
                ? formatMessage(msg::mdl2dff::kModelFinding, name.c_str(), first.c_str())
                : formatMessage(msg::mdl2dff::kModelFindings, name.c_str(), first.c_str(), more);
        output.about(file, text.text());
    }

    void strayTriangles(const std::string& file, const StrayTriangles& stray) {
        const std::string name = output.shown(stray.modelName.text());
        const unsigned triangles =
            static_cast<unsigned>(std::min<uint64_t>(stray.triangles, UINT32_MAX));
        const RsString text =
            stray.meshes == 1
                ? formatMessage(
                      msg::kStrayTriangles, name.c_str(), triangles,
                      triangles == 1 ? msg::mdl2dff::kTriangleNames : msg::mdl2dff::kTrianglesName,
                      static_cast<unsigned>(stray.vertexCount),
                      stray.vertexCount == 1 ? msg::mdl2dff::kVertex : msg::mdl2dff::kVertices)
                : formatMessage(msg::kStrayTrianglesOfMeshes, name.c_str(), triangles,
                                static_cast<unsigned>(stray.meshes));
        output.about(file, text.text());
    }

  private:
    CommandOutput& output;
};

// The counts of the line at the end of a run.
struct Tally {
    unsigned files = 0;
    unsigned models = 0;      // written, each once
    unsigned modelFiles = 0;  // the .dff files they went to, each once
    unsigned failed = 0;
    unsigned gltfNotWritten = 0;          // with --gltf
    unsigned dictionariesNotWritten = 0;  // with --textures
};

// "mdl2dff: 51 files, 123 models written, 2 files failed", and when models replaced each
// other's files, the files that are on the disk: "... 123 models written to 120 files (3
// replaced by a later model of the same name), ...".
std::string summary(const Tally& tally, bool dryRun) {
    const char* verb = dryRun ? msg::mdl2dff::kWouldBeWritten : msg::mdl2dff::kWritten;
    const auto noun = [](unsigned count, const char* one, const char* many) {
        return count == 1 ? one : many;
    };
    using namespace msg::mdl2dff;
    const unsigned replaced = tally.models - std::min(tally.models, tally.modelFiles);
    std::string text =
        replaced == 0
            ? formatMessage(kSummary, tally.files, noun(tally.files, kFile, kFiles), tally.models,
                            noun(tally.models, kModel, kModels), verb, tally.failed,
                            noun(tally.failed, kFile, kFiles))
                  .text()
            : formatMessage(kSummaryReplaced, tally.files, noun(tally.files, kFile, kFiles),
                            tally.models, noun(tally.models, kModel, kModels), verb,
                            tally.modelFiles, noun(tally.modelFiles, kFile, kFiles), replaced,
                            tally.failed, noun(tally.failed, kFile, kFiles))
                  .text();
    if (tally.gltfNotWritten != 0) {
        text += formatMessage(kGltfSummary, tally.gltfNotWritten,
                              noun(tally.gltfNotWritten, kFile, kFiles))
                    .text();
    }
    if (tally.dictionariesNotWritten != 0) {
        text += formatMessage(kDictionarySummary, tally.dictionariesNotWritten,
                              noun(tally.dictionariesNotWritten, kDictionary, kDictionaries))
                    .text();
    }
    return text;
}

// The files written in the whole run, by the key the file system compares their paths by:
// which input wrote each last, so that a model replacing one of another input is told.
class WrittenFiles {
  public:
    struct Writer {
        size_t input;           // its place in the run
        std::string shownFile;  // the input, as printed
        RsString modelName;
    };

    // How many files there are.
    unsigned count() const { return static_cast<unsigned>(writers.size()); }

    // The earlier writer of `path` when another input wrote it; the writer is now `writer`.
    std::optional<Writer> take(const RsString& path, Writer writer) {
        auto [entry, isNew] = writers.try_emplace(fileSystem::nameKey(path.text()), writer);
        if (isNew) {
            return std::nullopt;
        }
        std::optional<Writer> earlier;
        if (entry->second.input != writer.input) {
            earlier = std::move(entry->second);
        }
        entry->second = std::move(writer);
        return earlier;
    }

  private:
    std::unordered_map<std::string, Writer> writers;
};

// The model files of the whole run as --rename-duplicates names them: a model whose file
// another model of the run has taken, in its input or an earlier one, is written as
// NAME~2.dff, or NAME~3.dff when that is taken too, and so on.
class TakenNames {
  public:
    // What a renamed file would have been, and who took that.
    struct Rename {
        RsString wanted;
        WrittenFiles::Writer taker;
    };

    // The path for a model of `writer` whose name makes `path`.
    RsString place(const RsString& path, const WrittenFiles::Writer& writer) {
        const std::string key = fileSystem::nameKey(path.text());
        const auto taken = takers.find(key);
        if (taken == takers.end()) {
            takers.emplace(key, writer);
            return path;
        }
        // Numbers already given for this name are not tried again.
        unsigned& number = nextNumbers.try_emplace(key, 2).first->second;
        for (;; ++number) {
            const RsString candidate = numbered(path, number);
            const std::string candidateKey = fileSystem::nameKey(candidate.text());
            if (takers.emplace(candidateKey, writer).second) {
                renames.emplace(candidateKey, Rename{path, taken->second});
                ++number;
                return candidate;
            }
        }
    }

    // The rename that gave the file at `path` its name; null for a file of its own name.
    const Rename* renameOf(const RsString& path) const {
        const auto found = renames.find(fileSystem::nameKey(path.text()));
        return found == renames.end() ? nullptr : &found->second;
    }

  private:
    // DIR/NAME~N.dff for DIR/NAME.dff.
    static RsString numbered(const RsString& path, unsigned number) {
        std::string text = path.text();
        const size_t extension = text.size() - std::strlen(kModelExtension) - 1;  // at ".dff"
        text.insert(extension, "~" + std::to_string(number));
        return RsString(text.c_str());
    }

    std::unordered_map<std::string, WrittenFiles::Writer> takers;  // by path key
    std::unordered_map<std::string, unsigned> nextNumbers;         // by the wanted path's key
    std::unordered_map<std::string, Rename> renames;               // by the given path's key
};

// The inputs of the command, converted one after another. Their files wait in one batch
// (stream/replacing_file_batch.h), so that the whole run waits for the disk once for many
// files, not once for each; each file's path and warnings are printed once it is in place,
// and every line the run prints of its own comes after those of the files before it.
class Run {
  public:
    Run(const Options& chosen, CommandOutput& shown, PreviewLoader& pictures,
        const DictionaryOptions* textures)
        : options(chosen),
          output(shown),
          modelWarnings(shown),
          preview(pictures),
          dictionaries(textures) {}

    // Converts one input. A picture that cannot be made fails its model like anything else
    // that goes wrong with it.
    void convert(const InputFile& input) {
        ++tally.files;
        const size_t place = tally.files;
        const bool standardInput = input.path == "-";
        const std::string shownFile = output.shownInput(input.path);
        if (!input.problem.empty()) {
            failed(shownFile, output.shown(input.problem));
            return;
        }
        const std::string folder = outputFolderOf(options.outputDirectory, input);
        const std::string folderProblem = prepareOutputFolder(folder, output, !options.dryRun);
        if (!folderProblem.empty()) {
            failed(shownFile, folderProblem);
            return;
        }
        // Called once each file is in place, which may be after this input's turn: they
        // hold what they need of it.
        ExtractionOptions extraction;
        extraction.checksum = options.checksum;
        extraction.version = options.version;
        extraction.batch = &batch;
        if (options.renameDuplicates) {
            extraction.placeModel = [this, place, shownFile](const RsString& path,
                                                             const RsString& modelName, uint32_t) {
                return names.place(path, {place, shownFile, modelName});
            };
        }
        extraction.written = [this, place, shownFile](const WrittenFile& file) {
            if (!file.again) {
                ++tally.models;
            }
            replaced(file, place, shownFile);
            tally.modelFiles = written.count();
            renamed(file, place, shownFile);
            // The empty name gives ".dff" (not so once renamed, "~2.dff").
            const std::string fileName = file.path.text() + fileNameStart(file.path.text());
            if (!file.again && file.modelName.isEmpty() && fileName.front() == '.') {
                output.about(shownFile, formatMessage(msg::mdl2dff::kUnnamedModel, file.index,
                                                      output.shown(fileName).c_str())
                                            .text());
            }
            told(file.path, file.replacesAFile);
            if (options.preview && options.dryRun) {
                // The picture is drawn of the file as written, which a dry run has not.
                const RsString picture = besideModelPath(file.path, "png");
                fileSystem::FileStatus there;
                told(picture, fileSystem::linkStatus(picture.text(), there));
            } else if (options.preview) {
                told(preview.write(file.path), false);
            }
        };
        if (options.gltf || dictionaries != nullptr) {
            // What is made of the clump is made while it is there; each file is put in place,
            // and its path and warnings told, after the model's file. The model's .dff never
            // depends on them: a file that cannot be made or put in place is a warning, in its
            // turn.
            extraction.writtenClump = [this, shownFile](
                                          const RsString& path, const RsString& modelName,
                                          RwClumpSection& clump, const BesideFiles& beside) {
                if (options.gltf) {
                    addBeside(beside, Beside::kGltf, shownFile, modelName,
                              [&](RsString& asset, std::vector<std::string>& warnings) {
                                  return writeGltfBeside(clump, path, asset, warnings);
                              });
                }
                if (dictionaries != nullptr) {
                    addBeside(beside, Beside::kDictionary, shownFile, modelName,
                              [&](RsString& dictionary, std::vector<std::string>& warnings) {
                                  return writeDictionaryBeside(clump, path, *dictionaries,
                                                               dictionary, warnings);
                              });
                }
            };
        }
        extraction.sharedName = [this, shownFile](const SharedFileName& shared) {
            modelWarnings.sharedName(shownFile, shared);
        };
        extraction.strayTriangles = [this, shownFile](const StrayTriangles& stray) {
            modelWarnings.strayTriangles(shownFile, stray);
        };
        extraction.findings = [this, shownFile](const ModelFindings& found) {
            modelWarnings.findings(shownFile, found);
        };
        extraction.failedLater = [this, shownFile](std::exception_ptr failure) {
            try {
                std::rethrow_exception(failure);
            } catch (...) {
                failedNow(shownFile);
            }
        };
        try {
            if (standardInput) {
                RsInputFile stream(stdin);
                extractModels(stream, folder.c_str(), extraction);
            } else {
                extractModels(input.path.c_str(), folder.c_str(), extraction);
            }
        } catch (...) {
            failedNow(shownFile);
        }
    }

    // Puts in place whatever waits; after it the counts are final.
    void finish() { batch.commit(); }

    const Tally& counts() const { return tally; }

  private:
    // What the run says of the input comes after the files before it.
    void failed(const std::string& shownFile, const std::string& text) {
        batch.commit();
        ++tally.failed;
        output.about(shownFile, text);
    }

    // The failure being handled. An empty message still says what happened, as the window's
    // caption does.
    void failedNow(const std::string& shownFile) {
        failed(shownFile, currentFailure(output.utf8(), msg::mdl2dff::kExtractionFailed.text));
    }

    enum class Beside { kGltf, kDictionary };

    // Makes a file of the model's clump (`make` writes it, naming it and saying what it left
    // out) for the model's batch, or says why it could not.
    template <typename Make>
    void addBeside(const BesideFiles& beside, Beside kind, const std::string& shownFile,
                   const RsString& modelName, Make make) {
        const auto failed = [this, kind, shownFile, modelName](std::exception_ptr failure) {
            besideFailed(kind, shownFile, modelName, failure);
        };
        try {
            RsString path;
            std::vector<std::string> warnings;
            std::unique_ptr<RsReplacingFileOutStream> file = make(path, warnings);
            const bool replacesAFile = file->replacesAFile();
            beside.addOptional(
                std::move(file),
                [this, path, warnings, replacesAFile] {
                    for (const std::string& warning : warnings) {
                        output.about(output.shownPath(path.text()), output.shown(warning));
                    }
                    told(path, replacesAFile);
                },
                failed);
        } catch (...) {
            beside.then([failed, failure = std::current_exception()] { failed(failure); });
        }
    }

    // A model's glTF file or dictionary that was not written: "FILE: warning: model "NAME":
    // no glTF file: MESSAGE (CAUSE)".
    void besideFailed(Beside kind, const std::string& shownFile, const RsString& modelName,
                      std::exception_ptr failure) {
        ++(kind == Beside::kGltf ? tally.gltfNotWritten : tally.dictionariesNotWritten);
        std::string reason;
        try {
            std::rethrow_exception(failure);
        } catch (...) {
            reason = currentFailure(output.utf8(), msg::mdl2dff::kExtractionFailed.text);
        }
        const std::string name = output.shown(modelName.text());
        output.about(shownFile, formatMessage(kind == Beside::kGltf ? msg::mdl2dff::kNoGltfFile
                                                                    : msg::mdl2dff::kNoDictionary,
                                              name.c_str(), reason.c_str())
                                    .text());
    }

    // A file in place: its path, or with --dry-run what would have been done with it.
    void told(const RsString& path, bool replacesAFile) {
        if (!options.dryRun) {
            output.written(path.text());
        } else if (!output.quiet()) {
            output.print(formatMessage(replacesAFile ? msg::mdl2dff::kWouldReplace
                                                     : msg::mdl2dff::kWouldWrite,
                                       output.shownPath(path.text()).c_str())
                             .text() +
                         std::string("\n"));
        }
    }

    // Warns when the file has another name than the model's makes (--rename-duplicates).
    void renamed(const WrittenFile& file, size_t place, const std::string& shownFile) {
        const TakenNames::Rename* rename = file.again ? nullptr : names.renameOf(file.path);
        if (rename == nullptr) {
            return;
        }
        const std::string name = output.shown(file.modelName.text());
        const std::string taker = output.shown(rename->taker.modelName.text());
        const std::string wanted = output.shownPath(rename->wanted.text());
        const std::string given = output.shownPath(file.path.text());
        const RsString text =
            rename->taker.input == place
                ? formatMessage(msg::mdl2dff::kRenamed, name.c_str(), taker.c_str(), wanted.c_str(),
                                given.c_str())
                : formatMessage(msg::mdl2dff::kRenamedOther, name.c_str(), taker.c_str(),
                                rename->taker.shownFile.c_str(), wanted.c_str(), given.c_str());
        output.about(shownFile, text.text());
    }

    // Warns when the file was written by another input of the run before.
    void replaced(const WrittenFile& file, size_t place, const std::string& shownFile) {
        const std::optional<WrittenFiles::Writer> earlier =
            written.take(file.path, {place, shownFile, file.modelName});
        if (!earlier) {
            return;
        }
        const std::string name = output.shown(file.modelName.text());
        const std::string path = output.shownPath(file.path.text());
        const RsString text = earlier->modelName == file.modelName
                                  ? formatMessage(msg::mdl2dff::kModelReplaces, name.c_str(),
                                                  earlier->shownFile.c_str(), path.c_str())
                                  : formatMessage(msg::mdl2dff::kModelReplacesOther, name.c_str(),
                                                  output.shown(earlier->modelName.text()).c_str(),
                                                  earlier->shownFile.c_str(), path.c_str());
        output.about(shownFile, text.text());
    }

    const Options& options;
    CommandOutput& output;
    Warnings modelWarnings;
    PreviewLoader& preview;
    const DictionaryOptions* dictionaries;  // null without --textures
    WrittenFiles written;
    TakenNames names;  // with --rename-duplicates
    Tally tally;
    RsReplacingFileBatch batch;
};

// The run, once the options are known.
// --list: what each file holds, nothing written.
int listAll(const Options& options, CommandOutput& output) {
    int status = kMdl2dffSuccess;
    ModelListing listing(output, options.json, options.checksum);
    const RunInputFiles inputs(options.files, kModelFiles, options.recursive, output);
    for (const InputFile& input : inputs.files()) {
        if (!input.problem.empty()) {
            listing.failedFile(input.path, input.problem);
            status = kMdl2dffFailure;
        } else if (!listing.file(input.path)) {
            status = kMdl2dffFailure;
        }
    }
    return listing.finish() ? status : kMdl2dffFailure;
}

// Written nowhere while it lives (--dry-run).
class NothingWritten {
  public:
    explicit NothingWritten(bool dryRun) : active(dryRun) {
        RsReplacingFileOutStream::writeNothing(active);
    }
    NothingWritten(const NothingWritten&) = delete;
    NothingWritten& operator=(const NothingWritten&) = delete;
    ~NothingWritten() { RsReplacingFileOutStream::writeNothing(false); }

  private:
    bool active;
};

int convertAll(const Options& options, CommandOutput& output) {
    if (options.list) {
        return listAll(options, output);
    }
    int status = kMdl2dffSuccess;
    const NothingWritten dryRun(options.dryRun);
    // Asked for before anything is written: a run without its pictures is not the run asked
    // for.
    PreviewLoader preview;
    std::string problem;
    if (options.preview && !preview.load(problem)) {
        output.say(output.shown(problem));
        return kMdl2dffFailure;
    }

    // The pictures' folder is read once, before anything is written; the previews are drawn
    // with its pictures, as dffrender --textures draws them.
    std::optional<DictionaryOptions> dictionaries;
    if (!options.textures.folder.empty()) {
        try {
            dictionaries.emplace(DictionaryOptions{PictureFolder(options.textures.folder),
                                                   options.textures.settingsFor(options.version),
                                                   options.version});
            if (options.preview) {
                preview.useTextures(options.textures.folder);
            }
        } catch (...) {
            output.say(currentFailure(output.utf8(), msg::mdl2dff::kExtractionFailed.text));
            return kMdl2dffFailure;
        }
    }

    // Unlike the window, whose chooser only offers folders that exist, a script names its
    // output folder up front: a missing one is made (but for a dry run, which only looks).
    problem = prepareOutputFolder(options.outputDirectory, output, !options.dryRun);
    if (!problem.empty()) {
        output.say(problem);
        return kMdl2dffFailure;
    }

    // No model replaces a file the run is still to read, or has read.
    const RunInputFiles inputs(options.files, kModelFiles, options.recursive, output);
    Run run(options, output, preview, dictionaries ? &*dictionaries : nullptr);
    output.startProgress(inputs.files().size());
    for (size_t i = 0; i < inputs.files().size(); ++i) {
        output.progress(i, output.shownInput(inputs.files()[i].path));
        run.convert(inputs.files()[i]);
    }
    run.finish();
    output.endProgress();
    if (run.counts().failed != 0) {
        status = kMdl2dffFailure;
    }
    if (!output.quiet()) {
        output.say(summary(run.counts(), options.dryRun));
    }
    if (!output.outputReached()) {
        status = kMdl2dffFailure;
    }
    return status;
}

}  // namespace

int runMdl2dff(const std::vector<std::string>& arguments, std::FILE* out, std::FILE* err,
               bool utf8Terminal) {
    return runProgram(kProgram, arguments, out, err, utf8Terminal, takeOptions, convertAll);
}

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
#include "core/messages.h"
#include "gltf/gltf_file.h"
#include "stream/file_system.h"
#include "stream/input_file.h"
#include "stream/replacing_file_batch.h"
#include "stream/run_inputs.h"
#include "txd/dictionary_file.h"
#include "tools/common/command_line.h"
#include "tools/common/common_messages.h"
#include "tools/common/input_files.h"
#include "tools/common/texture_options.h"
#include "tools/mdl2dff/mdl2dff_messages.h"
#include "tools/mdl2dff/preview_loader.h"

namespace {

// A FOLDER gives its model files.
const InputKind kModelFiles = {".mdl", "converts"};

enum Option { kOutput, kQuiet, kRecursive, kRwVersion, kIgnoreChecksum, kPreview, kGltf };

const ProgramDescription kProgram = {
    "mdl2dff",
    msg::mdl2dff::kUsage,
    msg::mdl2dff::kHelp,
    {
        {kOutput, 'o', "output", msg::mdl2dff::kNeedsFolder},
        {kQuiet, 'q', "quiet", nullptr},
        {kRecursive, 'r', "recursive", nullptr},
        {kRwVersion, 0, "rw-version", msg::mdl2dff::kNeedsVersion},
        {kIgnoreChecksum, 0, "ignore-checksum", nullptr},
        {kPreview, 0, "preview", nullptr},
        {kGltf, 0, "gltf", nullptr},
        kTexturesRow,
        kTxdPlatformRow,
        kTextureFormatRow,
    },
};


struct Options {
    std::string outputDirectory = ".";
    bool quiet = false;
    bool recursive = false;
    bool preview = false;
    bool gltf = false;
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
            case kQuiet:
                options.quiet = true;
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
        }
    }
    options.files = parsed.operands;
    problem = textureOptionsProblem(options.textures, false);
    return problem.empty();
}

// What the command prints: lines for people on standard error and the written paths on
// standard output, each with every control character escaped, so that no name or path can
// send a terminal commands. On a UTF-8 terminal the 8-bit texts of the error lines are
// shown the way the window shows them; the paths on standard output are, escapes aside,
// the bytes the file system took, for scripts.
class Printer {
  public:
    Printer(std::FILE* outStream, std::FILE* errStream, bool utf8)
        : out(outStream), err(errStream), utf8Terminal(utf8) {}

    std::string shown(const char* text) const { return shownText(text, utf8Terminal); }
    bool utf8() const { return utf8Terminal; }

    void path(const RsString& written) {
        std::fprintf(out, "%s\n", escapeControlCharacters(written.text()).c_str());
        // A reader of a pipe sees each file as soon as it is in place.
        errno = 0;
        if (std::fflush(out) != 0 && outError == 0) {
            outError = errno;
        }
    }

    // "mdl2dff: FILE: TEXT", TEXT as given (already shown).
    void problem(const std::string& file, const std::string& text) {
        std::fprintf(err, "mdl2dff: %s: %s\n", file.c_str(), text.c_str());
    }

    void sharedName(const std::string& file, const SharedFileName& shared) {
        const std::string name = shown(shared.lastName.text());
        const std::string fileName = shown(shared.fileName.text());
        const RsString text =
            shared.sameName
                ? formatMessage(msg::kModelsShareName, static_cast<unsigned>(shared.models),
                                name.c_str(), fileName.c_str())
                : formatMessage(msg::kModelsShareFileName, static_cast<unsigned>(shared.models),
                                fileName.c_str(), name.c_str());
        problem(file, text.text());
    }

    // The first finding, with how many more there are.
    void findings(const std::string& file, const ModelFindings& found) {
        const std::string name = shown(found.modelName.text());
        const std::string first = shown(found.findings.front().text.c_str());
        const auto more = static_cast<unsigned>(found.findings.size() - 1);
        const RsString text =
            more == 0 ? formatMessage(msg::mdl2dff::kModelFinding, name.c_str(), first.c_str())
                      : formatMessage(msg::mdl2dff::kModelFindings, name.c_str(), first.c_str(),
                                      more);
        problem(file, text.text());
    }

    void strayTriangles(const std::string& file, const StrayTriangles& stray) {
        const std::string name = shown(stray.modelName.text());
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
        problem(file, text.text());
    }

    // Whether everything printed on standard output reached it; says so when it did not.
    bool outputReached() { return ::outputReached("mdl2dff", out, err, outError); }

  private:
    std::FILE* out;
    std::FILE* err;
    bool utf8Terminal;
    int outError = 0;  // the first reason standard output refused a line
};

// The counts of the line at the end of a run.
struct Tally {
    unsigned files = 0;
    unsigned models = 0;  // written, each once
    unsigned failed = 0;
    unsigned gltfNotWritten = 0;          // with --gltf
    unsigned dictionariesNotWritten = 0;  // with --textures
};

// "mdl2dff: 51 files, 123 models written, 2 files failed".
std::string summary(const Tally& tally) {
    const auto noun = [](unsigned count, const char* one, const char* many) {
        return count == 1 ? one : many;
    };
    using namespace msg::mdl2dff;
    std::string text = formatMessage(kSummary, tally.files, noun(tally.files, kFile, kFiles),
                                     tally.models, noun(tally.models, kModel, kModels),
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

// The inputs of the command, converted one after another. Their files wait in one batch
// (stream/replacing_file_batch.h), so that the whole run waits for the disk once for many
// files, not once for each; each file's path and warnings are printed once it is in place,
// and every line the run prints of its own comes after those of the files before it.
class Run {
  public:
    Run(const Options& chosen, Printer& shown, PreviewLoader& pictures,
        const DictionaryOptions* textures)
        : options(chosen), printer(shown), preview(pictures), dictionaries(textures) {}

    // Converts one input. A picture that cannot be made fails its model like anything else
    // that goes wrong with it.
    void convert(const InputFile& input) {
        ++tally.files;
        const size_t place = tally.files;
        const bool standardInput = input.path == "-";
        const std::string shownFile =
            standardInput ? msg::common::kStandardInput : printer.shown(input.path.c_str());
        if (!input.problem.empty()) {
            failed(shownFile, printer.shown(input.problem.c_str()));
            return;
        }
        const std::string folder = outputFolderOf(options.outputDirectory, input);
        if (!fileSystem::makeFolders(folder.c_str())) {
            const int error = errno;
            failed(shownFile, formatMessage(msg::mdl2dff::kCannotCreateFolder,
                                            printer.shown(folder.c_str()).c_str(),
                                            fileSystem::failureReason(error).c_str())
                                  .text());
            return;
        }
        // Called once each file is in place, which may be after this input's turn: they
        // hold what they need of it.
        ExtractionOptions extraction;
        extraction.checksum = options.checksum;
        extraction.version = options.version;
        extraction.batch = &batch;
        extraction.written = [this, place, shownFile](const WrittenFile& file) {
            if (!file.again) {
                ++tally.models;
            }
            replaced(file, place, shownFile);
            if (!options.quiet) {
                printer.path(file.path);
            }
            if (options.preview) {
                const RsString picture = preview.write(file.path);
                if (!options.quiet) {
                    printer.path(picture);
                }
            }
        };
        if (options.gltf || dictionaries != nullptr) {
            // What is made of the clump is made while it is there; each file is put in place,
            // and its path and warnings told, after the model's file. The model's .dff never
            // depends on them: a file that cannot be made or put in place is a warning, in its
            // turn.
            extraction.writtenClump = [this, shownFile](const RsString& path,
                                                        const RsString& modelName,
                                                        RwClumpSection& clump,
                                                        const BesideFiles& beside) {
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
            printer.sharedName(shownFile, shared);
        };
        extraction.strayTriangles = [this, shownFile](const StrayTriangles& stray) {
            printer.strayTriangles(shownFile, stray);
        };
        extraction.findings = [this, shownFile](const ModelFindings& found) {
            printer.findings(shownFile, found);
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
        printer.problem(shownFile, text);
    }

    // The failure being handled. An empty message still says what happened, as the window's
    // caption does.
    void failedNow(const std::string& shownFile) {
        failed(shownFile, currentFailure(printer.utf8(), msg::mdl2dff::kExtractionFailed.text));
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
            beside.addOptional(
                std::move(file),
                [this, path, warnings] {
                    for (const std::string& warning : warnings) {
                        printer.problem(printer.shown(path.text()), printer.shown(warning.c_str()));
                    }
                    if (!options.quiet) {
                        printer.path(path);
                    }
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
            reason = currentFailure(printer.utf8(), msg::mdl2dff::kExtractionFailed.text);
        }
        const std::string name = printer.shown(modelName.text());
        printer.problem(shownFile,
                        formatMessage(kind == Beside::kGltf ? msg::mdl2dff::kNoGltfFile
                                                            : msg::mdl2dff::kNoDictionary,
                                      name.c_str(), reason.c_str())
                            .text());
    }

    // Warns when the file was written by another input of the run before.
    void replaced(const WrittenFile& file, size_t place, const std::string& shownFile) {
        const std::optional<WrittenFiles::Writer> earlier =
            written.take(file.path, {place, shownFile, file.modelName});
        if (!earlier) {
            return;
        }
        const std::string name = printer.shown(file.modelName.text());
        const std::string path = printer.shown(file.path.text());
        const RsString text = earlier->modelName == file.modelName
                                  ? formatMessage(msg::mdl2dff::kModelReplaces, name.c_str(),
                                                  earlier->shownFile.c_str(), path.c_str())
                                  : formatMessage(msg::mdl2dff::kModelReplacesOther, name.c_str(),
                                                  printer.shown(earlier->modelName.text()).c_str(),
                                                  earlier->shownFile.c_str(), path.c_str());
        printer.problem(shownFile, text.text());
    }

    const Options& options;
    Printer& printer;
    PreviewLoader& preview;
    const DictionaryOptions* dictionaries;  // null without --textures
    WrittenFiles written;
    Tally tally;
    RsReplacingFileBatch batch;
};

}  // namespace

int runMdl2dff(const std::vector<std::string>& arguments, std::FILE* out, std::FILE* err,
               bool utf8Terminal) {
    ParsedCommandLine parsed;
    int status = kMdl2dffSuccess;
    if (!readCommandLine(kProgram, arguments, out, err, parsed, status)) {
        return status;
    }
    Options options;
    std::string problem;
    if (!takeOptions(parsed, options, problem)) {
        return usageError(kProgram, problem, err);
    }
    Printer printer(out, err, utf8Terminal);

    // Asked for before anything is written: a run without its pictures is not the run asked
    // for.
    PreviewLoader preview;
    if (options.preview && !preview.load(problem)) {
        std::fprintf(err, "mdl2dff: %s\n", printer.shown(problem.c_str()).c_str());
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
            std::fprintf(err, "mdl2dff: %s\n",
                         currentFailure(utf8Terminal, msg::mdl2dff::kExtractionFailed.text).c_str());
            return kMdl2dffFailure;
        }
    }

    // Unlike the window, whose chooser only offers folders that exist, a script names its
    // output folder up front: a missing one is made.
    const bool dropped = fileSystem::dropsEndOfName(options.outputDirectory);
    if (dropped || !fileSystem::makeFolders(options.outputDirectory.c_str())) {
        const std::string reason =
            dropped ? msg::common::kNameEndDropped : fileSystem::failureReason(errno);
        const RsString text =
            formatMessage(msg::mdl2dff::kCannotCreateFolder,
                          printer.shown(options.outputDirectory.c_str()).c_str(), reason.c_str());
        std::fprintf(err, "mdl2dff: %s\n", text.text());
        return kMdl2dffFailure;
    }

    const std::vector<InputFile> inputs = collectInputFiles(
        options.files, kModelFiles, options.recursive, [&](const std::string& path, const std::string& text) {
            printer.problem(printer.shown(path.c_str()), text);
        });
    // No model replaces a file the run is still to read, or has read.
    RsRunInputs runInputs;
    holdRunInputs(runInputs, inputs);
    Run run(options, printer, preview, dictionaries ? &*dictionaries : nullptr);
    for (const InputFile& input : inputs) {
        run.convert(input);
    }
    run.finish();
    if (run.counts().failed != 0) {
        status = kMdl2dffFailure;
    }
    if (!options.quiet) {
        std::fprintf(err, "mdl2dff: %s\n", summary(run.counts()).c_str());
    }
    if (!printer.outputReached()) {
        status = kMdl2dffFailure;
    }
    return status;
}

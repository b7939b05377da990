#include "tools/dff2txd/dff2txd_command.h"

#include <exception>
#include <memory>
#include <optional>
#include <utility>

#include "core/file_names.h"
#include "core/file_paths.h"
#include "rw/clump_reading.h"
#include "rw/section_header.h"
#include "rw/section_in_stream.h"
#include "stream/input_file.h"
#include "stream/replacing_file_batch.h"
#include "stream/run_inputs.h"
#include "tools/common/command_line.h"
#include "tools/common/command_output.h"
#include "tools/common/common_messages.h"
#include "tools/common/input_files.h"
#include "tools/common/output_folders.h"
#include "tools/common/output_names.h"
#include "tools/common/texture_options.h"
#include "tools/dff2txd/dff2txd_messages.h"
#include "txd/dictionary_file.h"

namespace {

const InputKind kModelFiles = {".dff", "takes"};

enum Option { kOutput, kRecursive };

const ProgramDescription kProgram = {
    "dff2txd",
    msg::dff2txd::kUsage,
    msg::dff2txd::kHelp,
    {
        {kOutput, 'o', "output", msg::common::kNeedsFolder},
        {kRecursive, 'r', "recursive", nullptr},
        kTexturesRow,
        kTxdPlatformRow,
        kTextureFormatRow,
    },
};

struct Options {
    std::string outputDirectory = ".";
    bool recursive = false;
    TextureOptions textures;
    std::vector<std::string> files;
};

bool takeOptions(const ParsedCommandLine& parsed, Options& options, std::string& problem) {
    for (const GivenOption& option : parsed.options) {
        if (isTextureOption(option)) {
            if (!takeTextureOption(option, options.textures, problem)) {
                return false;
            }
        } else if (option.id == kOutput) {
            options.outputDirectory = option.value;
        } else if (option.id == kRecursive) {
            options.recursive = true;
        }
    }
    options.files = parsed.operands;
    problem = textureOptionsProblem(options.textures, true);
    return problem.empty();
}

// The release of the file's first section, which a dictionary beside it is written for too:
// a game reads both with one library. A stamp of no release that can be written gives ours.
RwVersion versionOf(RsInStream& input) {
    RwSectionHeader header{};
    if (input.size() >= sizeof header) {
        input.read(&header, sizeof header);
        input.seek(0);
    }
    const RwVersion version = RwVersion::ofStamp(header.version);
    const uint32_t library = version.library();
    return library >= RwVersion::kEarliestWritable && library <= RwVersion::kLatestWritable
               ? version
               : RwVersion();
}

class Command {
  public:
    Command(const Options& chosen, PictureFolder folder, CommandOutput& shown)
        : options(chosen), pictures(std::move(folder)), output(shown) {}

    int run() {
        // No dictionary replaces a file the run is still to read, or has read.
        const RunInputFiles inputs(options.files, kModelFiles, options.recursive, output);
        output.startProgress(inputs.files().size());
        for (size_t i = 0; i < inputs.files().size(); ++i) {
            output.progress(i, output.shownPath(inputs.files()[i].path));
            convert(inputs.files()[i]);
        }
        batch.commit();
        output.endProgress();
        if (!output.outputReached()) {
            failed = true;
        }
        return failed ? kDff2txdFailure : kDff2txdSuccess;
    }

  private:
    // The failure being handled, as "dff2txd: FILE: MESSAGE (CAUSE)".
    void failedNow(const std::string& shownFile) {
        output.failed(shownFile, msg::common::kUnreadable.text);
        failed = true;
    }

    void convert(const InputFile& input) {
        const std::string& file = input.path;
        const std::string shownFile = output.shownPath(file);
        if (!input.problem.empty()) {
            output.about(shownFile, output.shown(input.problem));
            failed = true;
            return;
        }
        const std::string folder = outputFolderOf(options.outputDirectory, input);
        const std::string path = joinedPath(folder, outputNameOfModelFile(file, "txd"));
        const std::string folderProblem = prepareOutputFolder(folder, output);
        if (!folderProblem.empty()) {
            output.about(shownFile, folderProblem);
            failed = true;
            return;
        }
        std::vector<std::string> warnings;
        std::unique_ptr<RsReplacingFileOutStream> written;
        try {
            std::vector<std::string> textures;
            RwVersion version;
            {
                RsInputFile model(file.c_str());
                requireRenderWareStream(model);
                version = versionOf(model);
                RwSectionInStream in(model);
                // Only the materials are wanted: the large arrays are skipped unread.
                in.countsOnly = true;
                readClumpGeometries(in, [&textures](uint32_t, RwGeometrySection& geometry) {
                    addTextureNames(geometry, textures);
                });
            }
            const RwTextureDictionarySection dictionary = buildDictionary(
                textures, pictures, options.textures.settingsFor(version), warnings);
            written = writeDictionaryFile(dictionary, path.c_str(), version);
        } catch (...) {
            failedNow(shownFile);
            return;
        }
        // What is said of the file comes once it is in place, after the files before it.
        const std::shared_ptr<RsReplacingFileBatch::Sequence> sequence = batch.newSequence();
        sequence->failed([this, shownFile](std::exception_ptr failure) {
            try {
                std::rethrow_exception(failure);
            } catch (...) {
                failedNow(shownFile);
            }
        });
        batch.add(sequence, std::move(written), [this, file, shownFile, path, warnings] {
            for (const std::string& warning : warnings) {
                output.about(shownFile, output.shown(warning));
            }
            names.claim(path, file, shownFile, output);
            output.written(path);
        });
    }

    const Options& options;
    const PictureFolder pictures;
    CommandOutput& output;
    bool failed = false;
    OutputNames names;
    RsReplacingFileBatch batch;
};

// The run, once the options are known: the pictures' folder is read before anything is
// written.
int convertAll(const Options& options, CommandOutput& output) {
    std::optional<PictureFolder> pictures;
    try {
        pictures.emplace(options.textures.folder);
    } catch (...) {
        output.say(currentFailure(output.utf8(), msg::common::kUnreadable.text));
        return kDff2txdFailure;
    }
    const std::string problem = prepareOutputFolder(options.outputDirectory, output);
    if (!problem.empty()) {
        output.say(problem);
        return kDff2txdFailure;
    }
    return Command(options, std::move(*pictures), output).run();
}

}  // namespace

int runDff2txd(const std::vector<std::string>& arguments, std::FILE* out, std::FILE* err,
               bool utf8Terminal) {
    return runProgram(kProgram, arguments, out, err, utf8Terminal, takeOptions, convertAll);
}

#include "tools/dff2txd/dff2txd_command.h"

#include <cerrno>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <utility>

#include "core/eight_bit_text.h"
#include "rw/clump_reading.h"
#include "rw/section_in_stream.h"
#include "stream/file_system.h"
#include "stream/input_file.h"
#include "stream/replacing_file_batch.h"
#include "tools/common/command_line.h"
#include "tools/common/common_messages.h"
#include "tools/common/input_files.h"
#include "tools/common/output_names.h"
#include "tools/common/texture_options.h"
#include "tools/dff2txd/dff2txd_messages.h"
#include "txd/dictionary_file.h"

namespace {

const InputKind kModelFiles = {".dff", "takes"};

enum Option { kOutput, kQuiet, kRecursive };

const ProgramDescription kProgram = {
    "dff2txd",
    msg::dff2txd::kUsage,
    msg::dff2txd::kHelp,
    {
        {kOutput, 'o', "output", msg::dff2txd::kNeedsFolder},
        {kQuiet, 'q', "quiet", nullptr},
        {kRecursive, 'r', "recursive", nullptr},
        kTexturesRow,
        kTxdPlatformRow,
        kTextureFormatRow,
    },
};

struct Options {
    std::string outputDirectory = ".";
    bool quiet = false;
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
        } else if (option.id == kQuiet) {
            options.quiet = true;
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
    Command(const Options& chosen, PictureFolder folder, std::FILE* outStream, std::FILE* errStream,
            bool utf8)
        : options(chosen),
          pictures(std::move(folder)),
          out(outStream),
          err(errStream),
          utf8Terminal(utf8) {}

    int run() {
        const std::vector<InputFile> inputs = collectInputFiles(
            options.files, kModelFiles, options.recursive,
            [this](const std::string& path, const std::string& text) { problem(path, text); });
        for (const InputFile& input : inputs) {
            convert(input);
        }
        batch.commit();
        if (!outputReached("dff2txd", out, err, outError)) {
            failed = true;
        }
        return failed ? kDff2txdFailure : kDff2txdSuccess;
    }

  private:
    std::string shown(const std::string& text) const {
        return shownText(text.c_str(), utf8Terminal);
    }

    void problem(const std::string& file, const std::string& text) {
        std::fprintf(err, "dff2txd: %s: %s\n", shown(file).c_str(), shown(text).c_str());
    }

    // The failure being handled, as "dff2txd: FILE: MESSAGE (CAUSE)".
    void failedNow(const std::string& file) {
        std::fprintf(err, "dff2txd: %s: %s\n", shown(file).c_str(),
                     currentFailure(utf8Terminal, msg::dff2txd::kUnreadable.text).c_str());
        failed = true;
    }

    void convert(const InputFile& input) {
        const std::string& file = input.path;
        if (!input.problem.empty()) {
            problem(file, input.problem);
            failed = true;
            return;
        }
        const std::string folder = outputFolderOf(options.outputDirectory, input);
        const RsString path((folder + "/" + fileSystem::fileStem(file) + ".txd").c_str());
        std::vector<std::string> warnings;
        std::unique_ptr<RsReplacingFileOutStream> written;
        try {
            if (!fileSystem::makeFolders(folder.c_str())) {
                const int error = errno;
                throw RsString(formatMessage(msg::dff2txd::kCannotCreateFolder,
                                             shown(folder).c_str(),
                                             fileSystem::failureReason(error).c_str()));
            }
            std::vector<std::string> textures;
            RwVersion version;
            {
                RsInputFile model(file.c_str());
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
            written = writeDictionaryFile(dictionary, path.text(), version);
        } catch (...) {
            failedNow(file);
            return;
        }
        // What is said of the file comes once it is in place, after the files before it.
        const std::shared_ptr<RsReplacingFileBatch::Sequence> sequence = batch.newSequence();
        sequence->failed([this, file](std::exception_ptr failure) {
            try {
                std::rethrow_exception(failure);
            } catch (...) {
                failedNow(file);
            }
        });
        batch.add(sequence, std::move(written), [this, file, path, warnings] {
            for (const std::string& warning : warnings) {
                problem(file, warning);
            }
            if (const std::optional<std::string> earlier = names.claim(path.text(), file)) {
                problem(file, formatMessage(msg::common::kReplacesOutput, earlier->c_str(),
                                            path.text())
                                  .text());
            }
            if (!options.quiet) {
                std::fprintf(out, "%s\n", escapeControlCharacters(path.text()).c_str());
                errno = 0;
                if (std::fflush(out) != 0 && outError == 0) {
                    outError = errno;
                }
            }
        });
    }

    const Options& options;
    const PictureFolder pictures;
    std::FILE* out;
    std::FILE* err;
    bool utf8Terminal;
    bool failed = false;
    int outError = 0;  // the first reason standard output refused a line
    OutputNames names;
    RsReplacingFileBatch batch;
};

}  // namespace

int runDff2txd(const std::vector<std::string>& arguments, std::FILE* out, std::FILE* err,
               bool utf8Terminal) {
    ParsedCommandLine parsed;
    int status = kDff2txdSuccess;
    if (!readCommandLine(kProgram, arguments, out, err, parsed, status)) {
        return status;
    }
    Options options;
    std::string problem;
    if (!takeOptions(parsed, options, problem)) {
        return usageError(kProgram, problem, err);
    }
    std::optional<PictureFolder> pictures;
    try {
        pictures.emplace(options.textures.folder);
    } catch (...) {
        std::fprintf(err, "dff2txd: %s\n",
                     currentFailure(utf8Terminal, msg::dff2txd::kUnreadable.text).c_str());
        return kDff2txdFailure;
    }
    const bool dropped = fileSystem::dropsEndOfName(options.outputDirectory);
    if (dropped || !fileSystem::makeFolders(options.outputDirectory.c_str())) {
        const std::string reason =
            dropped ? msg::common::kNameEndDropped : fileSystem::failureReason(errno);
        const RsString text = formatMessage(
            msg::dff2txd::kCannotCreateFolder,
            shownText(options.outputDirectory.c_str(), utf8Terminal).c_str(), reason.c_str());
        std::fprintf(err, "dff2txd: %s\n", text.text());
        return kDff2txdFailure;
    }
    return Command(options, std::move(*pictures), out, err, utf8Terminal).run();
}

#include "tools/dffinfo/dffinfo.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <new>
#include <ostream>
#include <string>
#include <vector>

#include "core/allocation.h"
#include "core/eight_bit_text.h"
#include "core/messages.h"
#include "core/rs_failure.h"
#include "rw/check_messages.h"
#include "stream/input_file.h"
#include "tools/common/command_line.h"
#include "tools/common/file_stream_buffer.h"
#include "tools/common/input_files.h"
#include "tools/dffinfo/dffinfo_format.h"
#include "tools/dffinfo/dffinfo_inspect.h"
#include "tools/dffinfo/dffinfo_messages.h"
#include "tools/dffinfo/dffinfo_report.h"
#include "tools/dffinfo/dffinfo_textures.h"

namespace {

// The file, read where it lies: the section tree is walked from its headers, and the readers
// read what they need of the rest, skipping what the reports do not show.
std::unique_ptr<RsInputFile> openFile(const char* path) {
    auto file = std::make_unique<RsInputFile>(path);
    // Files that a whole-file buffer could not hold were refused as such; they still are.
    if (file->size() > kMaxArrayBytes) {
        throwMessage(msg::kArrayAllocationFailed, static_cast<unsigned>(UINT32_MAX));
    }
    return file;
}

// A FOLDER gives its model files and texture dictionaries, which a modder keeps together.
const InputKind kModelFiles = {".dff", "reads", ".txd"};

enum Option { kJson, kFull, kCheck, kTextures, kRecursive };

const ProgramDescription kProgram = {
    "dffinfo",
    dffmsg::kUsage,
    dffmsg::kHelp,
    {
        {kJson, 0, "json", nullptr},
        {kFull, 0, "full", nullptr},
        {kCheck, 0, "check", nullptr},
        {kTextures, 0, "textures", nullptr},
        {kRecursive, 'r', "recursive", nullptr},
    },
};

struct Options {
    bool json = false;
    bool full = false;
    bool check = false;
    bool textures = false;
    bool recursive = false;
    std::vector<InputFile> inputs;   // the files and folders' files of the command line
    std::vector<const char*> files;  // their paths
};

// Takes the options read; false, with the reason, for options that make no command.
bool takeOptions(const ParsedCommandLine& parsed, Options& options, std::string& problem) {
    for (const GivenOption& option : parsed.options) {
        options.json = options.json || option.id == kJson;
        options.full = options.full || option.id == kFull;
        options.check = options.check || option.id == kCheck;
        options.textures = options.textures || option.id == kTextures;
        options.recursive = options.recursive || option.id == kRecursive;
    }
    // The arrays are for scripts; a text report of them would only scroll by.
    if (options.full && !options.json) {
        problem = dffmsg::kFullWithoutJson.text;
        return false;
    }
    if (options.full && options.textures) {
        problem = dffmsg::kFullWithTextures.text;
        return false;
    }
    return true;
}

class Run {
  public:
    Run(const Options& chosen, std::ostream& stream, std::FILE* messages)
        : options(chosen), out(stream), err(messages) {
        if (options.textures) {
            return;
        }
        if (options.json) {
            report = makeJsonReport(out, options.check, options.full);
        } else if (!options.check) {
            report = makeTextReport(out);
        }
    }

    // Whether the file read (and, when checking, had no error). `index` is its place among
    // the files given; `problem`, when not empty, what is wrong with the input already (a
    // folder that cannot be read).
    bool file(size_t index, const char* path, const std::string& problem) {
        if (!problem.empty()) {
            return failed(path, problem);
        }
        std::unique_ptr<RsInputFile> input;
        DffFileHead head;
        try {
            input = openFile(path);
            head = readFileHead(*input);
        } catch (const RsFailure& failure) {
            return failed(path, failure.text(), failure.cause().text());
        } catch (const RsString& message) {
            return failed(path, message.text());
        }
        if (!isRenderWareStream(head)) {
            return failed(path, said(checkmsg::kNotAStream, head.header.id));
        }
        if (report) {
            report->beginFile(path, head);
        }
        textureNames.beginFile(index);
        RwSectionVisitor* tree = report.get();
        if (options.textures) {
            tree = &textureNames;
        }
        const DffDescription description = inspectDff(*input, tree, options.check);
        const std::string unread = report ? report->endFile(description) : std::string();
        if (options.textures) {
            textureNames.effectTextures(description);
        }
        bool good = description.read && unread.empty();
        if (!good) {
            line(path, options.check ? dffmsg::kError : "",
                 description.read ? unread : description.error);
        }
        if (options.check) {
            for (const RwFinding& finding : description.findings) {
                line(path, finding.error ? dffmsg::kError : dffmsg::kWarning, finding.text);
                good = good && !finding.error;
            }
        }
        return good;
    }

    void finish() {
        if (report) {
            report->finish();
        }
        if (options.textures && options.json) {
            textureNames.printJson(out, options.files);
        } else if (options.textures) {
            textureNames.printText(out, options.files);
        }
    }

  private:
    // The system's reason, when known, follows the message as the command line gives it:
    // "MESSAGE (No such file or directory)".
    bool failed(const char* path, const std::string& message, const std::string& cause = "") {
        if (report) {
            report->failedFile(path, message, cause);
        }
        line(path, options.check ? dffmsg::kError : "",
             cause.empty() ? message : message + " (" + cause + ")");
        return false;
    }

    void line(const char* path, const char* severity, const std::string& text) {
        std::fprintf(err, "dffinfo: %s: %s%s\n", escapeControlCharacters(path).c_str(), severity,
                     escapeControlCharacters(text).c_str());
    }

    const Options& options;
    std::ostream& out;
    std::FILE* err;
    std::unique_ptr<DffReport> report;
    DffTextureNames textureNames;
};

}  // namespace

int runDffinfo(const std::vector<std::string>& arguments, std::FILE* outStream, std::FILE* err,
               bool /*utf8Terminal: names are shown byte for byte*/) {
    ParsedCommandLine parsed;
    int status = kCommandSuccess;
    if (!readCommandLine(kProgram, arguments, outStream, err, parsed, status)) {
        return status;
    }
    Options options;
    std::string problem;
    if (!takeOptions(parsed, options, problem)) {
        return usageError(kProgram, problem, err);
    }

    options.inputs = collectInputFiles(
        parsed.operands, kModelFiles, options.recursive,
        [err](const std::string& path, const std::string& text) {
            std::fprintf(err, "dffinfo: %s: %s\n", escapeControlCharacters(path.c_str()).c_str(),
                         escapeControlCharacters(text.c_str()).c_str());
        });
    for (const InputFile& input : options.inputs) {
        options.files.push_back(input.path.c_str());
    }

    FileStreamBuffer buffer(outStream);
    std::ostream out(&buffer);
    const char* current = "";
    try {
        Run run(options, out, err);
        for (size_t i = 0; i < options.files.size(); ++i) {
            current = options.files[i];
            if (!run.file(i, current, options.inputs[i].problem)) {
                status = kCommandFailure;
            }
            // Each report goes out before the next file's messages; nothing more can reach a
            // full or closed output.
            out.flush();
            if (buffer.failed()) {
                break;
            }
        }
        if (!buffer.failed()) {
            run.finish();
            out.flush();
        }
    } catch (const std::bad_alloc&) {
        // What was printed of this file is cut off where the heap ran out: stop here.
        std::fprintf(err, "dffinfo: %s: %s\n", escapeControlCharacters(current).c_str(),
                     msg::kOutOfMemory.text);
        return kCommandFailure;
    } catch (const RsString& message) {
        // Nothing of a file's own is meant to come here: each file's failures end in its own
        // report. What does ends the run with its message rather than with no word.
        std::fprintf(err, "dffinfo: %s: %s\n", escapeControlCharacters(current).c_str(),
                     escapeControlCharacters(message.text()).c_str());
        return kCommandFailure;
    }
    // A full disk or a closed pipe may show only when the buffered rest goes out: a report
    // that was lost must not end in success.
    if (buffer.failed() || !outputReached(kProgram.name, outStream, err)) {
        if (buffer.failed()) {
            sayOutputFailed(kProgram.name, err, buffer.reason());
        }
        return kCommandFailure;
    }
    return status;
}

#include "tools/common/input_files.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "core/file_paths.h"
#include "core/finding_text.h"
#include "stream/file_system.h"
#include "stream/run_inputs.h"
#include "tools/common/command_output.h"
#include "tools/common/common_messages.h"
#include "tools/common/wildcards.h"

namespace {

using fileSystem::FileKind;

std::string withCause(const char* message, int error) {
    return std::string(message) + " (" + fileSystem::failureReason(error) + ")";
}

bool ofKind(const std::string& name, const InputKind& kind) {
    return hasExtension(name, kind.extension) ||
           (kind.alsoExtension != nullptr && hasExtension(name, kind.alsoExtension));
}

// ".dff", or ".dff or .txd", as the warnings name what a folder lacks.
std::string kindName(const InputKind& kind) {
    return kind.alsoExtension == nullptr
               ? std::string(kind.extension)
               : std::string(kind.extension) + " or " + kind.alsoExtension;
}

// The files of one folder named on the command line, and under -r of its subfolders, depth
// first in name order. A stack of folders still to read keeps deep trees off the call stack.
void collectFolder(const std::string& root, const InputKind& kind, bool recursive,
                   const InputWarning& warn, std::vector<InputFile>& inputs) {
    struct Folder {
        std::string path;
        std::string subfolder;
    };
    std::vector<Folder> pending = {{root, ""}};
    const size_t before = inputs.size();
    bool rootHasSubfolders = false;
    while (!pending.empty()) {
        const Folder folder = std::move(pending.back());
        pending.pop_back();
        std::vector<std::string> names;
        errno = 0;
        if (!fileSystem::listFolder(folder.path.c_str(), names)) {
            inputs.push_back(
                {folder.path, folder.subfolder,
                 withCause(msg::common::kCannotReadFolder.text, errno != 0 ? errno : EIO)});
            continue;
        }
        std::sort(names.begin(), names.end());
        std::vector<Folder> subfolders;
        // Entries the system cannot tell anything of, and the reason of the first.
        uint64_t unseen = 0;
        int unseenReason = 0;
        for (const std::string& name : names) {
            const std::string path = joinedPath(folder.path, name);
            fileSystem::FileStatus entry;
            fileSystem::FileStatus target;
            errno = 0;
            const bool found = fileSystem::linkStatus(path.c_str(), entry);
            const int lookError = errno;
            const bool wanted = ofKind(name, kind);
            if (!found && lookError != ENOENT) {
                // A path too long for the system, or a folder that lists its names but does
                // not let them be looked at: whether it is a folder cannot be told. A file
                // of the kind fails with the reason when it is opened.
                if (unseen++ == 0) {
                    unseenReason = lookError != 0 ? lookError : EIO;
                }
                if (wanted) {
                    inputs.push_back({path, folder.subfolder, ""});
                }
                continue;
            }
            const bool reached = fileSystem::status(path.c_str(), target);
            if (found && entry.kind == FileKind::kFolder) {
                rootHasSubfolders = rootHasSubfolders || folder.subfolder.empty();
                if (recursive) {
                    subfolders.push_back({path, joinedPath(folder.subfolder, name)});
                }
            } else if (found && entry.kind == FileKind::kLink && reached &&
                       target.kind == FileKind::kFolder) {
                if (recursive) {
                    warn(path, msg::common::kLinkNotFollowed.text);
                }
            } else if (!wanted || !found) {
                // Not of the kind, or gone since the folder was listed.
                continue;
            } else if (!reached || target.regular()) {
                // A link that leads nowhere fails as its file is opened, with the reason.
                inputs.push_back({path, folder.subfolder, ""});
            } else {
                warn(path, msg::common::kSkippedNotRegular.text);
            }
        }
        if (unseen != 0) {
            warn(folder.path, formatMessage(msg::common::kEntriesNotLookedAt,
                                            counted(unseen, "entry", "entries").c_str(),
                                            fileSystem::failureReason(unseenReason).c_str())
                                  .text());
        }
        // The first subfolder in name order is read next.
        pending.insert(pending.end(), std::make_move_iterator(subfolders.rbegin()),
                       std::make_move_iterator(subfolders.rend()));
    }
    if (inputs.size() == before) {
        const RsString text = rootHasSubfolders && !recursive
                                  ? formatMessage(msg::common::kNoFilesTryRecursive,
                                                  kindName(kind).c_str(), kind.verb)
                                  : formatMessage(msg::common::kNoFiles, kindName(kind).c_str());
        warn(root, text.text());
    }
}

void collectOperand(const std::string& operand, const InputKind& kind, bool recursive,
                    const InputWarning& warn, std::vector<InputFile>& inputs) {
    fileSystem::FileStatus status;
    if (operand != "-" && fileSystem::status(operand.c_str(), status) &&
        status.kind == FileKind::kFolder) {
        collectFolder(operand, kind, recursive, warn, inputs);
    } else {
        inputs.push_back({operand, "", ""});
    }
}

}  // namespace

std::vector<InputFile> collectInputFiles(const std::vector<std::string>& operands,
                                         const InputKind& kind, bool recursive,
                                         const InputWarning& warn) {
    std::vector<InputFile> inputs;
    for (const std::string& given : operands) {
        // On Windows "game/models" and "game\\models" are one folder, and the paths made of
        // it read as Windows writes them.
        const std::string operand = nativeSeparators(given);
        if (!isWildcardPattern(operand)) {
            collectOperand(operand, kind, recursive, warn, inputs);
            continue;
        }
        const std::vector<std::string> matches = wildcardMatches(operand);
        if (matches.empty()) {
            inputs.push_back({operand, "", msg::common::kNoMatch.text});
        }
        for (const std::string& match : matches) {
            collectOperand(match, kind, recursive, warn, inputs);
        }
    }
    return inputs;
}

void holdRunInputs(RsRunInputs& run, const std::vector<InputFile>& inputs) {
    for (const InputFile& input : inputs) {
        if (input.problem.empty() && input.path != "-") {
            run.add(input.path.c_str());
        }
    }
}

RunInputFiles::RunInputFiles(const std::vector<std::string>& operands, const InputKind& kind,
                             bool recursive, CommandOutput& output)
    : inputs(collectInputFiles(operands, kind, recursive,
                               [&output](const std::string& path, const std::string& text) {
                                   output.about(output.shownPath(path), output.shown(text));
                               })) {
    holdRunInputs(held, inputs);
}

std::string outputFolderOf(const std::string& folder, const InputFile& input) {
    return input.subfolder.empty() ? nativeSeparators(folder)
                                   : joinedPath(nativeSeparators(folder), input.subfolder);
}

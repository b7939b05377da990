/*
 * Turns the operands of a command line into one flat list of inputs, in operand order. Wildcard
 * patterns are expanded first; each match or plain operand then either has its folder read or is
 * added as it stands. Every step appends to the same vector, and a failure becomes an entry with
 * its problem set, so it keeps its place among the good inputs instead of ending the collection.
 * What is merely skipped goes to the warn callback.
 */
#include "tools/mdl2dff/model_inputs.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "stream/file_system.h"
#include "tools/common/common_messages.h"
#include "tools/common/wildcards.h"
#include "tools/mdl2dff/mdl2dff_messages.h"

namespace {

using fileSystem::FileKind;
using Warn = std::function<void(const std::string& path, const std::string& text)>;

// An empty folder yields the bare name, which keeps a first-level subfolder relative: "" and "x"
// give "x", not "/x".
std::string joined(const std::string& folder, const std::string& name) {
    if (folder.empty() || fileSystem::isSeparator(folder.back())) {
        return folder + name;
    }
    return folder + "/" + name;
}

std::string withCause(const char* message, int error) {
    return std::string(message) + " (" + fileSystem::failureReason(error) + ")";
}

// The model files of one folder named on the command line, and under -r of its subfolders,
// depth first in name order. A stack of folders still to read keeps deep trees off the
// call stack.
void collectFolder(const std::string& root, bool recursive, const Warn& warn,
                   std::vector<ModelInput>& inputs) {
    struct Folder {
        std::string path;
        std::string subfolder;
    };
    std::vector<Folder> pending = {{root, ""}};
    // Earlier operands may have filled the list already, so the check at the end compares against
    // this count. An unreadable folder adds an entry too and thus gets no second message about
    // missing models.
    const size_t before = inputs.size();
    bool rootHasSubfolders = false;
    while (!pending.empty()) {
        const Folder folder = std::move(pending.back());
        pending.pop_back();
        std::vector<std::string> names;
        // Cleared so that a value left by an earlier call is not reported as the cause; EIO stands
        // in when the listing fails without setting one.
        errno = 0;
        if (!fileSystem::listFolder(folder.path.c_str(), names)) {
            inputs.push_back(
                {folder.path, folder.subfolder,
                 withCause(msg::mdl2dff::kCannotReadFolder.text, errno != 0 ? errno : EIO)});
            continue;
        }
        std::sort(names.begin(), names.end());
        // Held back until the folder's own files are listed, then pushed in reverse: a and b go on
        // the stack as b, a, so a and everything below it is read before b.
        std::vector<Folder> subfolders;
        for (const std::string& name : names) {
            const std::string path = joined(folder.path, name);
            fileSystem::FileStatus entry;
            fileSystem::FileStatus target;
            // The entry's own kind and the kind of what it leads to are both needed to tell a real
            // folder from a link to one.
            const bool found = fileSystem::linkStatus(path.c_str(), entry);
            const bool reached = fileSystem::status(path.c_str(), target);
            const bool model = hasModelExtension(name);
            // Tested before the extension, so a folder called x.mdl is never taken for a model
            // file.
            if (found && entry.kind == FileKind::kFolder) {
                // Only the root has an empty subfolder, so this records folders directly inside
                // it, for the hint to try -r.
                rootHasSubfolders = rootHasSubfolders || folder.subfolder.empty();
                if (recursive) {
                    subfolders.push_back({path, joined(folder.subfolder, name)});
                }
            } else if (found && entry.kind == FileKind::kLink && reached &&
                       target.kind == FileKind::kFolder) {
                if (recursive) {
                    warn(path, msg::mdl2dff::kLinkNotFollowed.text);
                }
            } else if (!model) {
                continue;
            } else if (!reached || target.regular()) {
                // A link that leads nowhere fails as its file is opened, with the reason.
                inputs.push_back({path, folder.subfolder, ""});
            } else {
                warn(path, msg::mdl2dff::kSkippedNotRegular.text);
            }
        }
        // The first subfolder in name order is read next.
        pending.insert(pending.end(), std::make_move_iterator(subfolders.rbegin()),
                       std::make_move_iterator(subfolders.rend()));
    }
    if (inputs.size() == before) {
        warn(root, rootHasSubfolders && !recursive ? msg::mdl2dff::kNoModelFilesTryRecursive.text
                                                   : msg::mdl2dff::kNoModelFiles.text);
    }
}

void collectOperand(const std::string& operand, bool recursive, const Warn& warn,
                    std::vector<ModelInput>& inputs) {
    fileSystem::FileStatus status;
    // "-" is ruled out before the file system is asked, so a folder of that name cannot replace
    // standard input. A path whose status cannot be read is added unchanged.
    if (operand != "-" && fileSystem::status(operand.c_str(), status) &&
        status.kind == FileKind::kFolder) {
        collectFolder(operand, recursive, warn, inputs);
    } else {
        inputs.push_back({operand, "", ""});
    }
}

}  // namespace

bool hasModelExtension(const std::string& name) {
    static const char extension[] = ".mdl";
    const size_t length = sizeof extension - 1;
    // A name that is only ".mdl" does not count, and shorter ones would make the index below wrap
    // around.
    if (name.size() <= length) {
        return false;
    }
    for (size_t i = 0; i < length; ++i) {
        char c = name[name.size() - length + i];
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
        if (c != extension[i]) {
            return false;
        }
    }
    return true;
}

std::vector<ModelInput> collectModelInputs(const std::vector<std::string>& operands, bool recursive,
                                           const Warn& warn) {
    std::vector<ModelInput> inputs;
    for (const std::string& operand : operands) {
        if (!isWildcardPattern(operand)) {
            collectOperand(operand, recursive, warn, inputs);
            continue;
        }
        const std::vector<std::string> matches = wildcardMatches(operand);
        if (matches.empty()) {
            // The pattern itself becomes the failed input; the loop below then has nothing to do.
            inputs.push_back({operand, "", msg::common::kNoMatch.text});
        }
        for (const std::string& match : matches) {
            collectOperand(match, recursive, warn, inputs);
        }
    }
    return inputs;
}

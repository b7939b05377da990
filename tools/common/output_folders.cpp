#include "tools/common/output_folders.h"

#include <cerrno>

#include "stream/file_system.h"
#include "tools/common/command_output.h"
#include "tools/common/common_messages.h"

std::string prepareOutputFolder(const std::string& folder, const CommandOutput& output, bool make) {
    std::string reason;
    fileSystem::FileStatus there;
    if (fileSystem::dropsEndOfName(folder)) {
        reason = msg::common::kNameEndDropped;
    } else if (!make) {
        if (!fileSystem::status(folder.c_str(), there) ||
            there.kind == fileSystem::FileKind::kFolder) {
            return "";
        }
        reason = fileSystem::failureReason(ENOTDIR);
    } else {
        errno = 0;
        if (fileSystem::makeFolders(folder.c_str())) {
            return "";
        }
        reason = fileSystem::failureReason(errno != 0 ? errno : EIO);
    }
    return formatMessage(msg::common::kCannotCreateFolder, output.shownPath(folder).c_str(),
                         output.shown(reason).c_str())
        .text();
}

#include "txd/picture_folder.h"

#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

#include "core/messages.h"
#include "core/rs_failure.h"
#include "stream/file_system.h"

std::string foldedName(const std::string& name) {
    std::string text = name;
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

PictureFolder::PictureFolder(const std::string& path, std::vector<std::string> extensions)
    : folder(path), tried(std::move(extensions)) {
    std::vector<std::string> names;
    if (!fileSystem::listFolder(path.c_str(), names)) {
        const int reason = errno;
        throw RsFailure(formatMessage(msg::kTextureFolderUnreadable, path.c_str()),
                        RsString(std::strerror(reason)));
    }
    for (const std::string& name : names) {
        byFoldedName[foldedName(name)].insert(name);
    }
}

std::string PictureFolder::find(const std::string& name) const {
    if (name.empty()) {
        return std::string();
    }
    for (const std::string& extension : tried) {
        const std::string wanted = name + extension;
        const auto found = byFoldedName.find(foldedName(wanted));
        if (found == byFoldedName.end()) {
            continue;
        }
        const std::set<std::string>& files = found->second;
        const std::string& file = files.count(wanted) != 0 ? wanted : *files.begin();
        const std::string chosen = folder + "/" + file;
        fileSystem::FileStatus status;
        if (fileSystem::status(chosen.c_str(), status) && status.regular()) {
            return chosen;
        }
    }
    return std::string();
}

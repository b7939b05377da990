#include "stream/input_file.h"

#include <utility>
#include <vector>

#include "core/allocation.h"
#include "core/rs_failure.h"

RsInputFile::RsInputFile(const char* path) : FilteredInStream(bytes) {
    auto opened = std::make_unique<RsFileInStream>(path);
    // A device has no end of its own (/dev/zero, /dev/urandom) or is no model file (a
    // terminal, a disk): it would be read up to the limit before anything could tell.
    fileSystem::FileStatus status;
    if (opened->status(status) && status.kind == fileSystem::FileKind::kDevice) {
        throw RsFailure(
            formatMessage(msg::kOpenFailed, path, kFileKindWords.at(RsFileStream::kBinary).text(),
                          kAccessModeWords.at(RsFileStream::kReading).text()),
            formatMessage(msg::kNotRegularOrPipe));
    }
    take(std::move(opened));
}

// Standard input that is a device would be read up to the bound before anything could tell
// (/dev/zero), or wait for a terminal's keys: it is refused as a device named by its path is.
RsInputFile::RsInputFile(std::FILE* adopted) : FilteredInStream(bytes) {
    fileSystem::useBinaryMode(adopted);
    auto opened = std::make_unique<RsFileInStream>(adopted);
    fileSystem::FileStatus status;
    if (opened->status(status) && status.kind == fileSystem::FileKind::kDevice) {
        throwMessage(msg::kNotRegularOrPipe);
    }
    take(std::move(opened));
}

RsInputFile::~RsInputFile() = default;

void RsInputFile::take(std::unique_ptr<RsFileInStream> opened) {
    fileSystem::FileStatus status;
    if (opened->status(status) && status.regular()) {
        // Offsets count from the start of the file, also when a redirected standard input
        // has been read from before.
        opened->seek(0);
        opened->setSize(status.size > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(status.size));
        file = std::move(opened);
        setInner(*file);
        return;
    }
    std::vector<unsigned char> content;
    opened->readToEnd(content, kMaxArrayBytes);
    bytes = RsMemoryInStream(std::move(content));
}

#include "stream/input_file.h"

#include <utility>
#include <vector>

RsInputFile::RsInputFile(const char* path) : FilteredInStream(bytes) {
    take(std::make_unique<RsFileInStream>(path));
}

RsInputFile::RsInputFile(std::FILE* adopted) : FilteredInStream(bytes) {
    take(std::make_unique<RsFileInStream>(adopted));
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
    opened->readToEnd(content, UINT32_MAX);
    bytes = RsMemoryInStream(std::move(content));
}

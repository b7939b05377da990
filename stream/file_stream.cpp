#include "stream/file_stream.h"

#include <algorithm>
#include <cerrno>
#include <map>

#include "core/rs_failure.h"

const StringArray kAccessModeWords("reading", "writing");
const StringArray kFileKindWords("text", "binary");

namespace {

// A local static is built on first use, so a stream opened during program start still finds a
// finished table.
std::map<std::FILE*, unsigned>& ownerTable() {
    static std::map<std::FILE*, unsigned> table;
    return table;
}

// The C library reports a short transfer without saying why; only a stream in error has
// a reason worth showing (the end of a file is no error of the system).
[[noreturn]] void throwTransferFailure(std::FILE* file, int error, const MessageFormat& message,
                                       uint32_t count) {
    throwSystemFailure(file != nullptr && std::ferror(file) ? error : 0, nullptr, message,
                       static_cast<unsigned>(count));
}

}  // namespace

RsFileStream::RsFileStream(const char* path, Mode mode, Kind kind) : file(nullptr) {
    // The kind character of a text file is the zero character, which ends the mode text.
    char modeText[3];
    int length = std::snprintf(modeText, sizeof modeText, "%c%c", mode == kWriting ? 'w' : 'r',
                               kind == kBinary ? 'b' : '\0');
    if (length <= 0) {
        throwMessage(msg::kFailedToBuildString);
    }
    errno = 0;
    file = mode == kReading ? fileSystem::openForReading(path, modeText)
                            : fileSystem::openForWriting(path, modeText);
    if (file == nullptr) {
        throwOpenFailure(errno, path, mode, kind);
    }
    ownerTable()[file] = 1;
}

void RsFileStream::throwOpenFailure(int error, const char* path, Mode mode, Kind kind) {
    throwFileFailure(error, nullptr, msg::kOpenFailed, path ? path : "",
                     kFileKindWords.at(kind).text(), kAccessModeWords.at(mode).text());
}

RsFileStream::~RsFileStream() {
    releaseHandle();
}

// The member is cleared first, so a second call, such as the destructor's after close(), looks up
// null, finds no entry and does nothing. A handle without an entry counts as success.
bool RsFileStream::releaseHandle() noexcept {
    std::FILE* handle = file;
    file = nullptr;
    auto& table = ownerTable();
    auto entry = table.find(handle);
    if (entry == table.end()) {
        return true;
    }
    if (--entry->second == 0) {
        table.erase(entry);
        return std::fclose(handle) == 0;
    }
    return true;
}

unsigned RsFileStream::ownerCount(std::FILE* handle) {
    auto& table = ownerTable();
    auto entry = table.find(handle);
    return entry == table.end() ? 0 : entry->second;
}

void RsFileInStream::seek(uint32_t offset) {
    if (std::fseek(file, static_cast<long>(offset), SEEK_SET) != 0) {
        throwMessage(msg::kSeekFailed);
    }
}

void RsFileInStream::skip(uint32_t count) {
    if (std::fseek(file, static_cast<long>(count), SEEK_CUR) != 0) {
        throwMessage(msg::kSeekFailed);
    }
}

void RsFileInStream::read(void* buffer, uint32_t count) {
    errno = 0;
    const size_t got = std::fread(buffer, 1, count, file);
    if (got == count && count != 0) {
        return;
    }
    if (count != 0 && !std::ferror(file)) {
        // The end of the file came first: the read began `got` bytes before where it is now.
        const long at = std::ftell(file);
        const uint64_t start = at >= 0 ? static_cast<uint64_t>(at) - got : 0;
        throwPastTheEnd(size(), start + count, msg::kReadFailed, static_cast<unsigned>(count));
    }
    throwTransferFailure(file, errno, msg::kReadFailed, count);
}

bool RsFileInStream::status(fileSystem::FileStatus& status) const {
    return fileSystem::status(file, status);
}

void RsFileInStream::readToEnd(std::vector<unsigned char>& bytes, uint64_t limit) {
    constexpr size_t kPiece = 1 << 16;
    for (;;) {
        // One byte past the limit is all it takes to tell: the buffer never grows beyond.
        const size_t start = bytes.size();
        if (start > limit) {
            throwMessage(msg::kInputTooLarge, static_cast<unsigned>(limit));
        }
        const size_t piece = static_cast<size_t>(std::min<uint64_t>(kPiece, limit + 1 - start));
        bytes.resize(start + piece);
        errno = 0;
        const size_t got = std::fread(bytes.data() + start, 1, piece, file);
        const int error = errno;
        bytes.resize(start + got);
        if (got < piece) {
            if (std::ferror(file)) {
                throwTransferFailure(file, error, msg::kReadFailed, static_cast<uint32_t>(piece));
            }
            return;
        }
    }
}

uint32_t RsFileInStream::tell() const {
    return static_cast<uint32_t>(std::ftell(file));
}

RsFileOutStream::RsFileOutStream(const char* path, Kind kind) : RsFileStream(path, kWriting, kind) {
    // Section trees are written as many small records; a larger buffer keeps that to a
    // few system calls per megabyte.
    std::setvbuf(file, nullptr, _IOFBF, 1 << 16);
}

void RsFileOutStream::write(const void* data, uint32_t count) {
    errno = 0;
    // After close() the handle is null, so a late write fails here without reaching the C library.
    if (file == nullptr || std::fwrite(data, count, 1, file) != 1) {
        throwTransferFailure(file, errno, msg::kWriteFailed, count);
    }
    unflushed += count;
}

void RsFileOutStream::close() {
    if (file == nullptr) {
        return;
    }
    // Saved for the message, because the counter is reset before the outcome is known.
    uint32_t pending = unflushed;
    errno = 0;
    bool flushed = std::fflush(file) == 0;
    int error = errno;
    unflushed = 0;
    // Runs even when the flush failed, so the handle is given up either way.
    bool closed = releaseHandle();
    // The flush's reason wins when both fail; the reason for the close is used only after a good
    // flush.
    if (flushed && !closed) {
        error = errno;
    }
    if (!flushed || !closed) {
        throwSystemFailure(error, nullptr, msg::kWriteFailed, static_cast<unsigned>(pending));
    }
}

#include "stream/replacing_file_out_stream.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <random>
#include <string>

#include "core/file_paths.h"
#include "core/rs_failure.h"
#include "stream/file_stream.h"
#include "stream/file_system.h"
#include "stream/run_inputs.h"

namespace {

using fileSystem::FileKind;

// Six characters for a temporary name. Names are only tried, never trusted: creation is
// exclusive, so a guessed or colliding name costs another try and nothing else.
std::string randomSuffix() {
    static std::mt19937_64 generator = [] {
        uint64_t seed =
            static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
        try {
            seed ^= static_cast<uint64_t>(std::random_device{}()) << 32;
        } catch (...) {
            // No entropy source: the clock alone still varies between runs.
        }
        return std::mt19937_64(seed);
    }();
    static const char alphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::uniform_int_distribution<size_t> pick(0, sizeof alphabet - 2);
    std::string suffix(6, ' ');
    for (char& c : suffix) {
        c = alphabet[pick(generator)];
    }
    return suffix;
}

// The folder of `path`, for a file created in it.
std::string folderOf(const std::string& path) {
    const size_t nameStart = fileNameStart(path);
    return nameStart == 0 ? "." : path.substr(0, nameStart);
}

constexpr int kAttempts = 100;

bool namedTemporariesOnly = false;
bool nothingWritten = false;

}  // namespace

std::string temporaryNameFor(const std::string& path) {
    const size_t nameStart = fileNameStart(path);
    return path.substr(0, nameStart) + "." + path.substr(nameStart) + "." + randomSuffix();
}

void RsReplacingFileOutStream::useNamedTemporaries(bool named) {
    namedTemporariesOnly = named;
}

void RsReplacingFileOutStream::writeNothing(bool nothing) {
    nothingWritten = nothing;
}

RsReplacingFileOutStream::RsReplacingFileOutStream(const char* path, OutputPath kind)
    : shownPath(path), target(path) {
    if (kind == OutputPath::kNamedByUser) {
        if (std::strcmp(path, "-") == 0) {
            file = stdout;
            fileSystem::useBinaryMode(file);
            direct = adopted = true;
            return;
        }
        fileSystem::FileStatus reached;
        if (fileSystem::status(path, reached) &&
            (reached.kind == FileKind::kDevice || reached.kind == FileKind::kPipe)) {
            errno = 0;
            file = fileSystem::openForWriting(path, "wb");
            if (file == nullptr) {
                RsFileStream::throwOpenFailure(errno, path, RsFileStream::kWriting,
                                               RsFileStream::kBinary);
            }
            direct = true;
            return;
        }
        target = RsString(fileSystem::resolveLinks(path).c_str());
    }
    if (RsRunInputs::holds(target.text())) {
        throwMessage(msg::kOutputIsInput, shownPath.text());
    }
    existed = requireReplaceable();
    if (nothingWritten) {
        dry = true;
        return;
    }
    createTemporary();
    // Section trees are written as many small records; a larger buffer keeps that to a
    // few system calls per megabyte.
    std::setvbuf(file, nullptr, _IOFBF, 1 << 16);
}

void RsReplacingFileOutStream::createTemporary() {
    const std::string targetPath = target.text();
    if (!namedTemporariesOnly) {
        file = fileSystem::createUnnamed(folderOf(targetPath).c_str());
        if (file != nullptr) {
            unnamed = true;
            return;
        }
        // A folder that does not exist, or cannot take files, says so as the named file
        // would; any other failure is a file system without unnamed files.
        if (errno == ENOENT || errno == ENOTDIR || errno == EACCES || errno == EROFS ||
            errno == ENOSPC) {
            RsFileStream::throwOpenFailure(errno, target.text(), RsFileStream::kWriting,
                                           RsFileStream::kBinary);
        }
    }
    int error = EEXIST;
    for (int attempt = 0; attempt < kAttempts && file == nullptr && error == EEXIST; ++attempt) {
        const std::string name = temporaryNameFor(targetPath);
        errno = 0;
        removal.make(name.c_str(), [&] {
            file = fileSystem::createTemporary(name.c_str());
            return file != nullptr;
        });
        error = errno;
        if (file != nullptr) {
            temporary = RsString(name.c_str());
        }
    }
    if (file == nullptr) {
        RsFileStream::throwOpenFailure(error, target.text(), RsFileStream::kWriting,
                                       RsFileStream::kBinary);
    }
}

RsReplacingFileOutStream::~RsReplacingFileOutStream() {
    if (file != nullptr && !adopted) {
        std::fclose(file);
    }
    if (!committed && !temporary.isEmpty()) {
        removal.drop([&] { return fileSystem::remove(temporary.text()); });
    }
}

void RsReplacingFileOutStream::write(const void* data, uint32_t count) {
    if (dry) {
        unflushed += count;
        return;
    }
    errno = 0;
    if (file == nullptr || std::fwrite(data, count, 1, file) != 1) {
        failWriting(errno, count);
    }
    unflushed += count;
}

void RsReplacingFileOutStream::commit() {
    complete();
    putInPlace();
    committed = true;
}

void RsReplacingFileOutStream::handOver() {
    if (dry) {
        return;
    }
    if (file == nullptr) {
        failWriting(0, unflushed);
    }
    errno = 0;
    if (direct ? std::fflush(file) != 0 : !fileSystem::startWritingToDisk(file)) {
        failWriting(errno, unflushed);
    }
}

void RsReplacingFileOutStream::complete() {
    if (dry) {
        return;
    }
    if (file == nullptr) {
        failWriting(0, unflushed);
    }
    errno = 0;
    // A device or a pipe holds nothing to write to a disk.
    if (direct ? std::fflush(file) != 0 : !fileSystem::flushToDisk(file)) {
        failWriting(errno, unflushed);
    }
}

bool RsReplacingFileOutStream::completedWithItsFileSystem(std::map<uint64_t, bool>& flushed) {
    // A device or a pipe holds nothing to write to a disk.
    uint64_t id = 0;
    if (file == nullptr || direct || !fileSystem::fileSystemOf(file, id)) {
        return false;
    }
    auto found = flushed.find(id);
    if (found == flushed.end()) {
        found = flushed.emplace(id, fileSystem::flushFileSystemToDisk(file)).first;
    }
    return found->second;
}

void RsReplacingFileOutStream::putInPlace() {
    if (dry) {
        unflushed = 0;
        return;
    }
    if (direct) {
        std::FILE* closing = adopted ? nullptr : file;
        file = nullptr;
        errno = 0;
        if (closing != nullptr && std::fclose(closing) != 0) {
            failWriting(errno, unflushed);
        }
        unflushed = 0;
        return;
    }
    if (unnamed) {
        // Giving the file the target's name fails where anything stands there already.
        const bool occupied = requireReplaceable();
        errno = EEXIST;
        if (occupied || !fileSystem::nameUnnamed(file, target.text())) {
            if (errno != EEXIST) {
                throwFileFailure(errno, nullptr, msg::kRenameFailed, target.text());
            }
            // A name cannot replace a file: the file gets a name of its own beside it, which
            // one rename then puts over the target.
            int error = EEXIST;
            for (int attempt = 0; attempt < kAttempts && error == EEXIST; ++attempt) {
                const std::string name = temporaryNameFor(target.text());
                errno = 0;
                if (removal.make(name.c_str(),
                                 [&] { return fileSystem::nameUnnamed(file, name.c_str()); })) {
                    temporary = RsString(name.c_str());
                    error = 0;
                } else {
                    error = errno;
                }
            }
            if (error != 0) {
                throwFileFailure(error, nullptr, msg::kRenameFailed, target.text());
            }
        }
        if (temporary.isEmpty()) {
            // It has the target's name already, and everything is on the disk: a failing
            // close loses nothing.
            std::fclose(file);
            file = nullptr;
            unflushed = 0;
            return;
        }
    } else {
        requireReplaceable();
    }
    // On Windows the file is renamed through its open handle. Everything is on the disk
    // already: a failing close then loses nothing.
    errno = 0;
    if (!removal.drop(
            [&] { return fileSystem::placeTemporary(file, temporary.text(), target.text()); })) {
        throwFileFailure(errno, nullptr, msg::kRenameFailed, target.text());
    }
    temporary = RsString();
    std::fclose(file);
    file = nullptr;
    unflushed = 0;
}

bool RsReplacingFileOutStream::requireReplaceable() const {
    fileSystem::FileStatus status;
    if (!fileSystem::linkStatus(target.text(), status)) {
        return false;
    }
    if (!status.regular() && status.kind != FileKind::kLink) {
        throwMessage(msg::kNotRegularOutput, shownPath.text());
    }
    return true;
}

void RsReplacingFileOutStream::failWriting(int error, uint32_t count) {
    throwSystemFailure(error, shownPath.text(), msg::kWriteFailed, static_cast<unsigned>(count));
}

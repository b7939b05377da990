#include "stream/replacing_file_out_stream.h"

#include <cerrno>
#include <chrono>
#include <random>
#include <string>

#include "core/rs_failure.h"
#include "stream/file_stream.h"
#include "stream/file_system.h"

namespace {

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
    static const char alphabet[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::uniform_int_distribution<size_t> pick(0, sizeof alphabet - 2);
    std::string suffix(6, ' ');
    for (char& c : suffix) {
        c = alphabet[pick(generator)];
    }
    return suffix;
}

constexpr int kAttempts = 100;

}  // namespace

std::string temporaryNameFor(const std::string& path) {
    const size_t nameStart = fileSystem::fileNameStart(path);
    return path.substr(0, nameStart) + "." + path.substr(nameStart) + "." + randomSuffix();
}

RsReplacingFileOutStream::RsReplacingFileOutStream(const char* path) : target(path) {
    const std::string targetPath = target.text();
    int error = EEXIST;
    for (int attempt = 0; attempt < kAttempts && file == nullptr && error == EEXIST; ++attempt) {
        const std::string name = temporaryNameFor(targetPath);
        errno = 0;
        file = fileSystem::createNew(name.c_str());
        error = errno;
        if (file != nullptr) {
            temporary = RsString(name.c_str());
        }
    }
    if (file == nullptr) {
        RsFileStream::throwOpenFailure(error, target.text(), RsFileStream::kWriting,
                                       RsFileStream::kBinary);
    }
    // Section trees are written as many small records; a larger buffer keeps that to a
    // few system calls per megabyte.
    std::setvbuf(file, nullptr, _IOFBF, 1 << 16);
}

RsReplacingFileOutStream::~RsReplacingFileOutStream() {
    if (file != nullptr) {
        std::fclose(file);
    }
    if (!committed && !temporary.isEmpty()) {
        fileSystem::remove(temporary.text());
    }
}

void RsReplacingFileOutStream::write(const void* data, uint32_t count) {
    errno = 0;
    if (file == nullptr || std::fwrite(data, count, 1, file) != 1) {
        failWriting(errno, count);
    }
    unflushed += count;
}

void RsReplacingFileOutStream::commit() {
    if (file == nullptr) {
        failWriting(0, unflushed);
    }
    errno = 0;
    if (!fileSystem::flushToDisk(file)) {
        failWriting(errno, unflushed);
    }
    std::FILE* closing = file;
    file = nullptr;
    errno = 0;
    if (std::fclose(closing) != 0) {
        failWriting(errno, unflushed);
    }
    unflushed = 0;
    errno = 0;
    if (!fileSystem::replace(temporary.text(), target.text())) {
        throwSystemFailure(errno, nullptr, msg::kRenameFailed, target.text());
    }
    committed = true;
}

void RsReplacingFileOutStream::failWriting(int error, uint32_t count) {
    throwSystemFailure(error, target.text(), msg::kWriteFailed, static_cast<unsigned>(count));
}

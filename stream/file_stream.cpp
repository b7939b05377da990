#include "stream/file_stream.h"

#include <map>

const StringArray accessModeWords("reading", "writing");
const StringArray fileKindWords("text", "binary");

namespace {

std::map<std::FILE*, unsigned>& ownerTable() {
    static std::map<std::FILE*, unsigned> table;
    return table;
}

}  // namespace

RsFileStream::RsFileStream(const char* path, Mode mode, Kind kind) : file(nullptr) {
    // The kind character of a text file is the zero character, which ends the mode text.
    char modeText[3];
    int length = std::snprintf(modeText, sizeof modeText, "%c%c", mode == writing ? 'w' : 'r',
                               kind == binary ? 'b' : '\0');
    if (length <= 0) {
        throwMessage(msg::failedToBuildString);
    }
    file = std::fopen(path, modeText);
    if (file == nullptr) {
        throwMessage(msg::openFailed, path ? path : "", fileKindWords.at(kind).text(),
                     accessModeWords.at(mode).text());
    }
    ownerTable()[file] = 1;
}

RsFileStream::~RsFileStream() {
    releaseHandle();
}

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
        throwMessage(msg::seekFailed);
    }
}

void RsFileInStream::skip(uint32_t count) {
    if (std::fseek(file, static_cast<long>(count), SEEK_CUR) != 0) {
        throwMessage(msg::seekFailed);
    }
}

void RsFileInStream::read(void* buffer, uint32_t count) {
    if (std::fread(buffer, count, 1, file) != 1) {
        throwMessage(msg::readFailed, static_cast<unsigned>(count));
    }
}

uint32_t RsFileInStream::tell() const {
    return static_cast<uint32_t>(std::ftell(file));
}

RsFileOutStream::RsFileOutStream(const char* path, Kind kind) : RsFileStream(path, writing, kind) {
    // Section trees are written as many small records; a larger buffer keeps that to a
    // few system calls per megabyte.
    std::setvbuf(file, nullptr, _IOFBF, 1 << 16);
}

void RsFileOutStream::write(const void* data, uint32_t count) {
    if (file == nullptr || std::fwrite(data, count, 1, file) != 1) {
        throwMessage(msg::writeFailed, static_cast<unsigned>(count));
    }
    unflushed += count;
}

void RsFileOutStream::close() {
    if (file == nullptr) {
        return;
    }
    uint32_t pending = unflushed;
    bool flushed = std::fflush(file) == 0;
    unflushed = 0;
    bool closed = releaseHandle();
    if (!flushed || !closed) {
        throwMessage(msg::writeFailed, static_cast<unsigned>(pending));
    }
}

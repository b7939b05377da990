// File streams over C library file handles.
//
// A process-wide table counts the owners of each open handle; the handle is closed when
// its last owner is destroyed. Handles that were never entered (the standard streams that
// the text writers take over) are never closed.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "core/rs_stream.h"
#include "core/strings.h"
#include "stream/file_system.h"

// Looked up by the mode and kind numbers of RsFileStream; built at program start.
extern const StringArray kAccessModeWords;  // "reading", "writing"
extern const StringArray kFileKindWords;    // "text", "binary"

class RsFileStream {
  public:
    enum Mode : unsigned { kReading = 0, kWriting = 1 };
    enum Kind : unsigned { kText = 0, kBinary = 1 };

    // Opens `path` ("r", "w", "rb" or "wb"); writing truncates or creates the file, and a
    // folder cannot be opened for reading. Fails with "failed to open file %s for %s %s"
    // (path, kind word, mode word), with the system's reason as its cause.
    RsFileStream(const char* path, Mode mode, Kind kind);
    RsFileStream(const RsFileStream&) = delete;
    RsFileStream& operator=(const RsFileStream&) = delete;
    // Never throws; a failing close is ignored.
    virtual ~RsFileStream();

    // Number of owners of an open handle in the table; 0 for a handle never entered.
    static unsigned ownerCount(std::FILE* handle);

    // "failed to open file %s for %s %s" for `path`, with the system's reason for `error`.
    [[noreturn]] static void throwOpenFailure(int error, const char* path, Mode mode, Kind kind);

  protected:
    // Takes over a handle without entering it in the owner table.
    explicit RsFileStream(std::FILE* adopted) noexcept : file(adopted) {}

    // Drops this owner now instead of at destruction; returns false when the handle was
    // the last owner's and closing it failed.
    bool releaseHandle() noexcept;

    std::FILE* file;
};

class RsFileInStream : public RsFileStream, public RsInStream {
  public:
    explicit RsFileInStream(const char* path, Kind kind = kBinary)
        : RsFileStream(path, kReading, kind) {}
    // Reads an open stream that it does not own and never closes (standard input).
    explicit RsFileInStream(std::FILE* adopted) noexcept : RsFileStream(adopted) {}

    // The stream does not measure its file: its owner sets the size after opening.
    void setSize(uint32_t newSize) { streamSize = newSize; }
    // What the handle is open on; false when the system cannot say.
    bool status(fileSystem::FileStatus& status) const;
    // Appends everything from the position to the end of the file to `bytes`, for files
    // whose size is only known once they are read (pipes, devices). Fails like read(), or
    // with "input is larger than %u bytes" once more than `limit` bytes have come.
    void readToEnd(std::vector<unsigned char>& bytes, uint64_t limit);

    void seek(uint32_t offset) override;
    void skip(uint32_t count) override;
    uint32_t size() const override { return streamSize; }
    void read(void* buffer, uint32_t count) override;
    uint32_t tell() const override;

  private:
    uint32_t streamSize = 0;
};

class RsFileOutStream : public RsFileStream, public RsOutStream {
  public:
    explicit RsFileOutStream(const char* path, Kind kind = kBinary);

    void write(const void* data, uint32_t count) override;

    // Flushes what the C library still buffers and closes the file. Written bytes can still
    // be lost at this point (a full disk is often noticed only here), so unlike the
    // destructor this reports it: "failed writing %u Byte to file" with the bytes written
    // since the stream was opened. The stream writes nothing more afterwards.
    void close();

  private:
    uint32_t unflushed = 0;  // bytes accepted by write() and not yet confirmed by a flush
};

// An input file ready for checked reading, whatever kind of file it is.
//
// The readers need the size of their input before they read it. A regular file is read
// where it lies, with the size the system gives for the open handle. Anything else (a
// pipe, standard input, a device) has no size until it has been read, so it is read whole
// into memory first. Either way the positions are 32-bit: a regular file is read up to
// 4 GiB - 1 bytes, and any other input must fit in that many.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "stream/file_stream.h"
#include "stream/filtered_in_stream.h"

class RsInputFile : public FilteredInStream {
  public:
    // Opens `path` for binary reading: "failed to open file %s for binary reading" with
    // the system's reason when it cannot be opened, or is a folder.
    explicit RsInputFile(const char* path);
    // Reads an open stream that it does not own and leaves open (standard input).
    explicit RsInputFile(std::FILE* adopted);
    ~RsInputFile() override;

  private:
    // The bytes of an input that had to be read whole, with the same read failure as a file.
    class Bytes : public RsInStream {
      public:
        std::vector<unsigned char> content;
        uint32_t position = 0;

        void seek(uint32_t offset) override { position = offset; }
        void skip(uint32_t count) override { position += count; }
        uint32_t size() const override { return static_cast<uint32_t>(content.size()); }
        void read(void* buffer, uint32_t count) override;
        uint32_t tell() const override { return position; }
    };

    // Reads in place or whole, as the open file's kind asks.
    void take(std::unique_ptr<RsFileInStream> opened);

    std::unique_ptr<RsFileInStream> file;
    Bytes bytes;
};

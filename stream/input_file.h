// An input file ready for checked reading, whatever kind of file it is.
//
// The readers need the size of their input before they read it. A regular file is read
// where it lies, with the size the system gives for the open handle. A pipe or standard
// input has no size until it has been read, so it is read whole into memory first. A device
// named by its path is refused: it may never end (/dev/zero), and is no model file. Either way the positions are 32-bit: a regular file is read up to
// 4 GiB - 1 bytes, and any other input must fit in that many.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>

#include "stream/file_stream.h"
#include "stream/filtered_in_stream.h"
#include "stream/memory_in_stream.h"

class RsInputFile : public FilteredInStream {
  public:
    // Opens `path` for binary reading: "failed to open file %s for binary reading" with
    // the system's reason when it cannot be opened, or is a folder, or with "not a regular
    // file or pipe" when it is a device.
    explicit RsInputFile(const char* path);
    // Reads an open stream that it does not own and leaves open (standard input).
    explicit RsInputFile(std::FILE* adopted);
    ~RsInputFile() override;

  private:
    // Reads in place or whole, as the open file's kind asks.
    void take(std::unique_ptr<RsFileInStream> opened);

    std::unique_ptr<RsFileInStream> file;
    // An input that had to be read whole.
    RsMemoryInStream bytes;
};

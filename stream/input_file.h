// An input file ready for checked reading, whatever kind of file it is.
//
// The readers need the size of their input before they read it. A regular file is read
// where it lies, with the size the system gives for the open handle. A pipe has no size
// until it has been read, so it is read whole into memory first, up to the bound the
// programs keep for what they hold of a file: 2 GiB - 1 bytes (kMaxArrayBytes), below the
// 4 GiB - 1 that a model container can declare; a pipe that passes it is refused as soon as
// it does. A device is refused before any read, named by its path or given as standard
// input alike: it may never end (/dev/zero), and is no model file. A regular file is read up
// to 4 GiB - 1 bytes, as its positions are 32-bit.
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
    // Reads an open stream that it does not own and leaves open (standard input): "not a
    // regular file or pipe" when it is a device (a terminal, /dev/null, /dev/zero).
    explicit RsInputFile(std::FILE* adopted);
    ~RsInputFile() override;

  private:
    // Reads in place or whole, as the open file's kind asks.
    void take(std::unique_ptr<RsFileInStream> opened);

    std::unique_ptr<RsFileInStream> file;
    // An input that had to be read whole.
    RsMemoryInStream bytes;
};

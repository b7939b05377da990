// An output file that appears whole or not at all.
//
// The bytes go to a new temporary file beside the target, ".NAME.XXXXXX" in the same
// folder, created exclusively so that nothing already there (a link above all) is written
// through. commit() puts the complete file in place with one rename, which replaces the
// target itself, never what a link at the target points to. Until then the target is
// untouched: a run that fails, or a disk that fills, leaves the old file or none, never
// a part of a new one.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "core/rs_stream.h"
#include "core/rs_string.h"

// ".NAME.XXXXXX" in the folder of `path`, XXXXXX random: a name to try for what becomes
// `path` once complete. Hidden from a plain listing, and telling at a glance which file it
// would have become.
std::string temporaryNameFor(const std::string& path);

class RsReplacingFileOutStream : public RsOutStream {
  public:
    // Creates the temporary file for `path`. Fails with "failed to open file %s for binary
    // writing" (with `path`), caused by the system's reason.
    explicit RsReplacingFileOutStream(const char* path);
    RsReplacingFileOutStream(const RsReplacingFileOutStream&) = delete;
    RsReplacingFileOutStream& operator=(const RsReplacingFileOutStream&) = delete;
    // Removes the temporary file unless commit() has put it in place. Never throws.
    ~RsReplacingFileOutStream();

    // "failed writing %u Byte to file" when the system refuses the bytes, caused by the
    // path and the system's reason.
    void write(const void* data, uint32_t count) override;

    // Writes everything to the disk, closes the file and renames it to the target. Fails
    // like write() (with the bytes not yet confirmed), or with "failed to rename the written
    // file to %s"; the temporary file is removed then and the target left as it was.
    void commit();

  private:
    [[noreturn]] void failWriting(int error, uint32_t count);

    RsString target;
    RsString temporary;
    std::FILE* file = nullptr;
    uint32_t unflushed = 0;  // bytes accepted by write() and not yet confirmed on disk
    bool committed = false;
};

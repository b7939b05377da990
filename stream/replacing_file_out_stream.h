// An output file that appears whole or not at all.
//
// The bytes go to a temporary file beside the target. On Linux it has no name at all
// (O_TMPFILE): nothing of it is left however the process ends, kill -9 included. Where the
// file system cannot make such a file, and on Windows, it is ".NAME.XXXXXX" in the same
// folder, created exclusively so that nothing already there (a link above all) is written
// through. On Linux and the other POSIX systems the signals that end a program remove it
// first (stream/interrupt_removal.h); on Windows it is hidden and marked for deletion until
// it is renamed into place, so that it goes with the process however that ends. commit()
// puts the complete file in place: it gives the unnamed file the target's name, or renames
// the named one over the target; either replaces the target itself, never what a link at the
// target points to. An unnamed file that replaces a file gets a hidden name first, held for
// removal like a named one, and one rename puts it over the target. Until then the target is
// untouched: a run that fails, or a disk that fills, leaves the old file or none, never a
// part of a new one. A run that writes many files hands them to a batch instead
// (RsReplacingFileBatch), which waits for the disk once for all of them.
//
// What may stand at the target depends on who named it:
//   - a name the program made itself in its output folder (NAME.dff, NAME.png) replaces a
//     file or a link; anything else there (a folder, a device, a FIFO, a socket) fails with
//     "PATH exists and is not a regular file" and is left as it is;
//   - a path the user named follows its links, and the file they lead to is replaced the same
//     safe way in its own folder; a device or a FIFO there is opened and written directly, as
//     any Unix tool writes to /dev/null, /dev/stdout or a pipe; "-" is standard output.
// A file that is an input of the run (stream/run_inputs.h) is never replaced.
#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>

#include "core/rs_stream.h"
#include "core/rs_string.h"
#include "stream/interrupt_removal.h"

class RsReplacingFileBatch;

// ".NAME.XXXXXX" in the folder of `path`, XXXXXX random: a name to try for what becomes
// `path` once complete. Hidden from a plain listing, and telling at a glance which file it
// would have become.
std::string temporaryNameFor(const std::string& path);

enum class OutputPath {
    kMadeByProgram,  // NAME.dff in the output folder
    kNamedByUser,    // dffrender -o FILE
};

class RsReplacingFileOutStream : public RsOutStream {
  public:
    // Creates the temporary file for `path`, or opens the device or FIFO a user named. Fails
    // with "failed to open file %s for binary writing" (with `path`), caused by the system's
    // reason, with "%s exists and is not a regular file", or with "%s is an input of this
    // run; not replaced".
    explicit RsReplacingFileOutStream(const char* path,
                                      OutputPath kind = OutputPath::kMadeByProgram);
    RsReplacingFileOutStream(const RsReplacingFileOutStream&) = delete;
    RsReplacingFileOutStream& operator=(const RsReplacingFileOutStream&) = delete;
    // Removes the temporary file unless commit() has put it in place. Never throws.
    ~RsReplacingFileOutStream();

    // "failed writing %u Byte to file" when the system refuses the bytes, caused by the
    // path and the system's reason.
    void write(const void* data, uint32_t count) override;

    // complete() and then putInPlace(): the whole step from the written bytes to the file at
    // its name. Fails like write() (with the bytes not yet confirmed), or with "failed to
    // rename the written file to %s", or when something other than a file now stands at
    // the target; the temporary file is removed then and the target left as it was.
    void commit();

    // For tests, and file systems that misreport: temporary files get names, as where the
    // system cannot make them without (see above). For the files created afterwards.
    static void useNamedTemporaries(bool named);

    // For a run that says what it would write (mdl2dff --dry-run): the files of the program's
    // own names created afterwards are written nowhere. Each checks its target as ever (an
    // input of the run, something other than a file there), takes its bytes and counts them,
    // and is put in place without a thing on the disk changing.
    static void writeNothing(bool nothing);

    // Whether a file stood at the target when this one was created: the file it replaces.
    bool replacesAFile() const { return existed; }

  private:
    // The steps of commit() that a batch takes apart, to wait for the disk once for many
    // files: handOver() when the file is written, complete() and putInPlace() later.
    friend class RsReplacingFileBatch;

    // Passes everything written to the system and starts its way to the disk; fails like
    // write() when the system refuses the bytes.
    void handOver();
    // Writes everything to the disk: what a name is given to is complete, even if the
    // machine stops right after.
    void complete();
    // Whether one wait for the disk of the file system the file lies on has covered the
    // file: made here for the first file of its file system, and found in `flushed` for the
    // others (file systems by whether that wait succeeded). False where there is no such
    // wait, or it failed: complete() is then the file's own.
    bool completedWithItsFileSystem(std::map<uint64_t, bool>& flushed);
    // Gives the complete file its name at the target, replacing what is there.
    void putInPlace();
    // Creates the temporary file, unnamed where it can.
    void createTemporary();
    // Fails unless what is at the target may be replaced by a file; returns whether anything
    // is there.
    bool requireReplaceable() const;
    [[noreturn]] void failWriting(int error, uint32_t count);

    RsString shownPath;  // as given, for messages
    RsString target;     // the file to replace: `shownPath` with its links followed, for a user
    RsString temporary;  // the name of a named temporary file
    InterruptRemoval removal;  // of the temporary file's name
    std::FILE* file = nullptr;
    bool direct = false;     // writing to a device, a FIFO or standard output as it is
    bool adopted = false;    // standard output, which stays open
    bool unnamed = false;    // the temporary file has no name
    uint32_t unflushed = 0;  // bytes accepted by write() and not yet confirmed on disk
    bool committed = false;
    bool existed = false;  // a file or a link stood at the target
    bool dry = false;      // written nowhere (writeNothing)
};

// The output files of a run, put in place together.
//
// A file put in place alone waits for the disk once (RsReplacingFileOutStream::commit()):
// for a thousand small files that wait is most of the run. A batch takes each file as soon
// as it is written and hands it to the system; commit() then waits for the disk once for
// all of them (once for each file system they lie on, where the system can; else once for
// each file), and gives them their names in the order they came. Every file is still put in
// place whole or not at all, and a file has its name only once all of it is on the disk.
// Until then it is a temporary file as ever: without a name where the system makes such
// files (nothing is left however the process ends), else hidden beside its target and
// removed by an interrupt.
//
// What a run does once a file is in place (print its path, count it) is an entry of the
// batch too, run in order after the files before it. Entries belong to a sequence, usually
// the models of one input: the first entry of a sequence that fails (its file cannot be made
// durable or named, or what runs after it throws) ends the sequence there. Its later files
// are removed unnamed and its later entries dropped, as if the sequence had stopped at that
// file; the entries of other sequences go on.
//
// What waits is bounded: at most kMostFiles files (each an open file), kMostBytes bytes of
// them and kMostEntries entries, beyond which add() commits. Entries run on the calling
// thread, inside add() or commit().
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <memory>

#include "stream/replacing_file_out_stream.h"

class RsReplacingFileBatch {
  public:
    // Entries that stop at the first failure among them.
    class Sequence {
      public:
        // The first failure of the sequence, held until takeFailure(); or, once failed() has
        // been given a handler, handed to it as it happens. Null while none happened.
        std::exception_ptr takeFailure();
        bool hasFailed() const { return stopped; }
        // Where failures go from now on: for a sequence whose owner no longer waits for it.
        // A failure held already goes there at once.
        void failed(std::function<void(std::exception_ptr)> handler);

      private:
        friend class RsReplacingFileBatch;
        void fail(std::exception_ptr failure);

        bool stopped = false;
        std::exception_ptr failure;
        std::function<void(std::exception_ptr)> handler;
    };

    // 64 open files stay far below every system's limit (Windows' C library allows 512
    // streams); 64 MiB of them keeps the space they take before they are named modest.
    static constexpr uint32_t kMostFiles = 64;
    static constexpr uint64_t kMostBytes = uint64_t{64} << 20;
    // Steps wait behind the files too: a list that names one model again and again adds a
    // step for each repeat.
    static constexpr size_t kMostEntries = 4096;

    explicit RsReplacingFileBatch(uint32_t mostFiles = kMostFiles, uint64_t mostBytes = kMostBytes);
    RsReplacingFileBatch(const RsReplacingFileBatch&) = delete;
    RsReplacingFileBatch& operator=(const RsReplacingFileBatch&) = delete;
    // Removes the files that still wait, unnamed, and drops every entry. Never throws.
    ~RsReplacingFileBatch();

    std::shared_ptr<Sequence> newSequence() const { return std::make_shared<Sequence>(); }

    // Takes a completely written file (nothing may be written to it any more) for the next
    // commit; `placed` runs once it has its name. Fails like the file's write() when the
    // system refuses its bytes, before anything is taken. Commits when the batch is full.
    void add(const std::shared_ptr<Sequence>& sequence,
             std::unique_ptr<RsReplacingFileOutStream> file, std::function<void()> placed);
    // The same for a file that the sequence does without: when it cannot be made durable or
    // named (or `placed` throws), `failed` is told why, and the sequence goes on.
    void add(const std::shared_ptr<Sequence>& sequence,
             std::unique_ptr<RsReplacingFileOutStream> file, std::function<void()> placed,
             std::function<void(std::exception_ptr)> failed);
    // Runs `step` in order: after every file added before it is in place.
    void add(const std::shared_ptr<Sequence>& sequence, std::function<void()> step);

    // Waits for the disk once for every file that waits, then puts them in place and runs
    // the entries in order. Failures go to their sequences, never out of here.
    void commit();

    // Whether anything waits.
    bool empty() const { return entries.empty(); }

  private:
    struct Entry {
        std::shared_ptr<Sequence> sequence;
        std::unique_ptr<RsReplacingFileOutStream> file;  // null for a step
        std::function<void()> action;                    // after the file is in place
        bool completed = false;                          // waited for
        std::exception_ptr durable;                      // why it is not on the disk
        // Set for a file the sequence does without: where its failure goes instead.
        std::function<void(std::exception_ptr)> failed;
    };

    void commitWhenFull();
    // Waits for the disk for the entry's file, holding what fails. With `flushed`, one wait
    // for its file system does, made for the first file there and remembered for the others
    // (file systems by whether that wait covered them).
    static void completeFile(Entry& entry, std::map<uint64_t, bool>* flushed);
    // Hands the failure of an entry to where it goes: its own handler, else its sequence.
    static void fail(Entry& entry, std::exception_ptr failure);

    uint32_t mostFiles;
    uint64_t mostBytes;
    std::deque<Entry> entries;
    uint32_t files = 0;  // among the entries
    uint64_t bytes = 0;  // of those files
    bool committing = false;
};

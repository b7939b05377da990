#include "stream/replacing_file_batch.h"

#include <utility>

std::exception_ptr RsReplacingFileBatch::Sequence::takeFailure() {
    return std::exchange(failure, nullptr);
}

void RsReplacingFileBatch::Sequence::failed(std::function<void(std::exception_ptr)> to) {
    handler = std::move(to);
    if (handler && failure) {
        handler(takeFailure());
    }
}

void RsReplacingFileBatch::Sequence::fail(std::exception_ptr why) {
    if (stopped) {
        return;
    }
    stopped = true;
    failure = std::move(why);
    if (handler) {
        handler(takeFailure());
    }
}

RsReplacingFileBatch::RsReplacingFileBatch(uint32_t fileBound, uint64_t byteBound)
    : mostFiles(fileBound), mostBytes(byteBound) {}

// The files' own destructors remove them.
RsReplacingFileBatch::~RsReplacingFileBatch() = default;

void RsReplacingFileBatch::add(const std::shared_ptr<Sequence>& sequence,
                               std::unique_ptr<RsReplacingFileOutStream> file,
                               std::function<void()> placed) {
    add(sequence, std::move(file), std::move(placed), nullptr);
}

void RsReplacingFileBatch::add(const std::shared_ptr<Sequence>& sequence,
                               std::unique_ptr<RsReplacingFileOutStream> file,
                               std::function<void()> placed,
                               std::function<void(std::exception_ptr)> failed) {
    file->handOver();
    const uint64_t size = file->unflushed;
    entries.push_back(
        {sequence, std::move(file), std::move(placed), false, nullptr, std::move(failed)});
    ++files;
    bytes += size;
    commitWhenFull();
}

void RsReplacingFileBatch::add(const std::shared_ptr<Sequence>& sequence,
                               std::function<void()> step) {
    // Nothing to wait for: the step's turn has come.
    if (entries.empty() && !committing) {
        if (!sequence->hasFailed()) {
            try {
                step();
            } catch (...) {
                sequence->fail(std::current_exception());
            }
        }
        return;
    }
    entries.push_back({sequence, nullptr, std::move(step), false, nullptr, nullptr});
    commitWhenFull();
}

void RsReplacingFileBatch::commitWhenFull() {
    if (files >= mostFiles || bytes >= mostBytes || entries.size() >= kMostEntries) {
        commit();
    }
}

void RsReplacingFileBatch::commit() {
    if (committing) {
        return;
    }
    struct Committing {
        bool& flag;
        explicit Committing(bool& committing) : flag(committing) { flag = true; }
        ~Committing() { flag = false; }
    } guard(committing);

    // The files were handed to the system as they came; this waits for the disk to hold
    // them. A file of a sequence that has stopped is never named, so it need not be waited
    // for.
    std::map<uint64_t, bool> flushed;
    for (Entry& entry : entries) {
        if (entry.file && !entry.sequence->hasFailed()) {
            completeFile(entry, &flushed);
        }
    }
    files = 0;
    bytes = 0;
    // Each entry leaves the queue before it runs, so that one that fails leaves the others
    // as they were.
    while (!entries.empty()) {
        Entry entry = std::move(entries.front());
        entries.pop_front();
        if (entry.sequence->hasFailed()) {
            continue;
        }
        try {
            if (entry.file) {
                // One added while this commit runs has not been waited for yet, and came
                // after the waits for the file systems.
                if (!entry.completed) {
                    completeFile(entry, nullptr);
                }
                if (entry.durable) {
                    std::rethrow_exception(entry.durable);
                }
                entry.file->putInPlace();
                entry.file->committed = true;
                entry.file.reset();
            }
            if (entry.action) {
                entry.action();
            }
        } catch (...) {
            fail(entry, std::current_exception());
        }
    }
}

void RsReplacingFileBatch::fail(Entry& entry, std::exception_ptr failure) {
    // The file goes unnamed either way.
    entry.file.reset();
    if (!entry.failed) {
        entry.sequence->fail(std::move(failure));
        return;
    }
    try {
        entry.failed(std::move(failure));
    } catch (...) {
        entry.sequence->fail(std::current_exception());
    }
}

void RsReplacingFileBatch::completeFile(Entry& entry, std::map<uint64_t, bool>* flushed) {
    entry.completed = true;
    try {
        if (flushed == nullptr || !entry.file->completedWithItsFileSystem(*flushed)) {
            entry.file->complete();
        }
    } catch (...) {
        entry.durable = std::current_exception();
    }
}

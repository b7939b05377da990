// FileStreamBuffer: a C++ stream's buffer over a C stream (standard output), for programs
// that print through std::ostream. It hands the C library blocks of 64 KB, and keeps the
// system's reason for the first write that failed: by the time the program looks, errno has
// long been reused.
#pragma once

#include <cstdio>
#include <functional>
#include <streambuf>

class FileStreamBuffer final : public std::streambuf {
  public:
    // `beforeWriting`, when given, runs each time before a block goes to the C library.
    explicit FileStreamBuffer(std::FILE* file, std::function<void()> beforeWriting = {});
    FileStreamBuffer(const FileStreamBuffer&) = delete;
    FileStreamBuffer& operator=(const FileStreamBuffer&) = delete;

    // Whether a write or flush failed, and the errno value it failed with (0 when unknown).
    bool failed() const { return failure; }
    int reason() const { return why; }

  protected:
    int_type overflow(int_type c) override;
    // Hands the block to the C library and flushes it.
    int sync() override;

  private:
    // Hands what is in the block to the C library; false once anything failed.
    bool drain();
    void fail(int error);

    std::FILE* file;
    std::function<void()> beforeWriting;
    bool failure = false;
    int why = 0;
    char block[1 << 16];
};

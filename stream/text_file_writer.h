// Text writers over C library file streams, and the two process-wide writers on standard
// output and standard error. Those two take over the standard handles without entering
// them in the owner table, so destroying them at exit leaves the handles open.
#pragma once

#include <cstdio>

#include "core/text_writer.h"
#include "stream/file_stream.h"

class TextFileWriter : public RsFileStream, public TextWriter {
  public:
    explicit TextFileWriter(const char* path) : RsFileStream(path, kWriting, kText) {}

    __attribute__((format(printf, 2, 3))) void print(const char* format, ...) override;

  protected:
    explicit TextFileWriter(std::FILE* adopted) noexcept : RsFileStream(adopted) {}
};

class StdWriter : public TextFileWriter {
  public:
    explicit StdWriter(std::FILE* standardStream) noexcept : TextFileWriter(standardStream) {}
};

extern StdWriter stdOutWriter;
extern StdWriter stdErrWriter;

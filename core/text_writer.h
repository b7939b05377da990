// A printf-style text sink. The file-backed writers live with the file streams.
#pragma once

class TextWriter {
  public:
    // Writes the formatted text; fails with "failed to print text to file".
    __attribute__((format(printf, 2, 3))) virtual void print(const char* format, ...) = 0;

  protected:
    TextWriter() = default;
    ~TextWriter() = default;
};

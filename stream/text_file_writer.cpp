/*
 * Formats text straight into the writer's C stream and turns a negative vfprintf result into a
 * thrown message.
 */
#include "stream/text_file_writer.h"

#include <cstdarg>

StdWriter stdOutWriter(stdout);
StdWriter stdErrWriter(stderr);

void TextFileWriter::print(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    int result = std::vfprintf(file, format, arguments);
    va_end(arguments);
    if (result < 0) {
        throwMessage(msg::kPrintFailed);
    }
}

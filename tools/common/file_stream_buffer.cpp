/*
 * Collects what a std::ostream prints in a block and hands it to a C stream when the block is full
 * or the stream is flushed. After the first failure its reason is kept and later output is
 * dropped. Nothing is flushed on destruction, so flush before asking failed() and before the
 * buffer goes.
 */
#include "tools/common/file_stream_buffer.h"

#include <cerrno>

FileStreamBuffer::FileStreamBuffer(std::FILE* stream) : file(stream) {
    setp(block, block + sizeof block);
}

FileStreamBuffer::int_type FileStreamBuffer::overflow(int_type c) {
    if (!drain()) {
        return traits_type::eof();
    }
    // An eof only asks for the block to be emptied; not_eof below then returns another value,
    // since eof would mean failure.
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
    }
    return traits_type::not_eof(c);
}

int FileStreamBuffer::sync() {
    if (drain()) {
        errno = 0;
        if (std::fflush(file) != 0) {
            fail(errno);
        }
    }
    return failure ? -1 : 0;
}

bool FileStreamBuffer::drain() {
    const size_t count = static_cast<size_t>(pptr() - pbase());
    errno = 0;
    if (!failure && count != 0 && std::fwrite(pbase(), 1, count, file) != count) {
        fail(errno);
    }
    setp(block, block + sizeof block);
    return !failure;
}

void FileStreamBuffer::fail(int error) {
    if (!failure) {
        failure = true;
        why = error;
    }
}

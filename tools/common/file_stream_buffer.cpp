#include "tools/common/file_stream_buffer.h"

#include <cerrno>
#include <utility>

#include "tools/common/console_text.h"

FileStreamBuffer::FileStreamBuffer(std::FILE* stream, std::function<void()> before)
    : file(stream), beforeWriting(std::move(before)) {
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
    if (!failure && count != 0 && beforeWriting) {
        beforeWriting();
    }
    errno = 0;
    if (!failure && count != 0 && !writeText(file, pbase(), count)) {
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

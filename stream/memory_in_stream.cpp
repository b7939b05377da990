#include "stream/memory_in_stream.h"

#include <cstring>

void RsMemoryInStream::read(void* buffer, uint32_t count) {
    if (count == 0) {
        throwMessage(msg::kReadFailed, static_cast<unsigned>(count));
    }
    if (position > content.size() || content.size() - position < count) {
        throwPastTheEnd(content.size(), uint64_t{position} + count, msg::kReadFailed,
                        static_cast<unsigned>(count));
    }
    std::memcpy(buffer, content.data() + position, count);
    position += count;
}

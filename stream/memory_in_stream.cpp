/*
 * Serves reads from memory, whole or not at all.
 */
#include "stream/memory_in_stream.h"

#include <cstring>

void RsMemoryInStream::read(void* buffer, uint32_t count) {
    // Testing the position first keeps the subtraction from wrapping after a seek past the end.
    if (count == 0 || position > content.size() || content.size() - position < count) {
        throwMessage(msg::kReadFailed, static_cast<unsigned>(count));
    }
    std::memcpy(buffer, content.data() + position, count);
    position += count;
}

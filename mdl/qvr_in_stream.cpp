#include "mdl/qvr_in_stream.h"

#include <cstring>

#include "core/allocation.h"
#include "stream/inflator.h"

const uint32_t qvrCompressedSignature = 0x5156525A;  // "ZRVQ"

namespace {

// RFC 1950: the check bits make CMF*256 + FLG a multiple of 31; method 8 is deflate with a
// window of at most 2^15 (CINFO <= 7); a preset dictionary (FDICT) is never used here.
bool isZlibHeader(uint8_t cmf, uint8_t flg) {
    return (cmf * 256u + flg) % 31 == 0 && (cmf & 0x0F) == 8 && cmf <= 0x7F && (flg & 0x20) == 0;
}

}  // namespace

QvrInStream::QvrInStream(RsInStream& file) : FilteredInStream(file) {
    file.read(&signature, sizeof signature);
    if (signature != qvrCompressedSignature) {
        return;
    }
    compressed = true;
    inflateFile(file);
}

QvrInStream::~QvrInStream() = default;

void QvrInStream::inflateFile(RsInStream& file) {
    uint32_t uncompressedSize = file.readUInt32();
    buffer = std::make_unique<InflatorStream>(uncompressedSize);

    uint8_t header[2];
    file.read(header, sizeof header);
    if (!isZlibHeader(header[0], header[1])) {
        throwMessage(msg::notDeflated);
    }

    uint32_t position = file.tell();
    uint32_t remaining = file.size() > position ? file.size() - position : 0;
    unsigned char* input = nullptr;
    if (remaining != 0) {
        input = allocateArray<unsigned char>(remaining);
        if (input == nullptr) {
            throwMessage(msg::inflatorBufferAllocationFailed, static_cast<unsigned>(remaining));
        }
        try {
            file.read(input, remaining);
        } catch (...) {
            delete[] input;
            throw;
        }
    }
    Inflator inflator(input, remaining);
    inflator.inflate(*buffer);

    // A final block that ends early leaves the rest of the buffer defined: zeros.
    uint32_t written = buffer->tell();
    if (written < buffer->size()) {
        std::memset(buffer->getData() + written, 0, buffer->size() - written);
    }

    setInner(*buffer);
    seekChecked(0);
    read(&signature, sizeof signature);
}

void QvrInStream::checkSignature(uint32_t expected, const char* formatName) {
    if (signature != expected) {
        throwMessage(msg::notValidQuelvorFormat, formatName);
    }
}

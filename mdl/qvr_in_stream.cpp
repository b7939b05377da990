#include "mdl/qvr_in_stream.h"

#include <utility>

#include "core/allocation.h"
#include "core/model_signature.h"
#include "mdl/byte_record.h"
#include "stream/inflator.h"

namespace {

uint32_t readWord(RsInStream& in) {
    uint8_t bytes[4];
    in.read(bytes, sizeof bytes);
    return le::u32(bytes);
}

// RFC 1950, 2.2: the check bits make CMF*256 + FLG a multiple of 31; method 8 is deflate,
// with a window of at most 2^15 bytes (CINFO at most 7); a preset dictionary (FDICT) is
// never used by model files. The level bits of FLG say nothing the decoder needs.
bool isZlibHeader(unsigned cmf, unsigned flg) {
    return (cmf * 256 + flg) % 31 == 0 && (cmf & 0x0F) == 8 && cmf <= 0x7F && (flg & 0x20) == 0;
}

}  // namespace

const uint32_t kQvrCompressedSignature = kCompressedModelSignature;

QvrInStream::QvrInStream(RsInStream& file, Checksum checksum) : FilteredInStream(file) {
    try {
        signature = readWord(file);
    } catch (...) {
        // A plain file of 1 to 3 bytes has no room for anything of a model file; an empty
        // one stays the empty file that its facts tell.
        if (file.size() != 0) {
            rethrowAs(InputDamage::kNotAModelFile);
        }
        throw;
    }
    if (signature != kQvrCompressedSignature) {
        return;
    }
    compressed = true;
    inflateFile(file, checksum);
}

QvrInStream::~QvrInStream() = default;

void QvrInStream::inflateFile(RsInStream& file, Checksum checksum) {
    uint32_t uncompressedSize = readWord(file);
    buffer = std::make_unique<InflatorStream>(uncompressedSize);

    unsigned char header[2];
    file.read(header, sizeof header);
    if (!isZlibHeader(header[0], header[1])) {
        throw RsFailure(formatMessage(msg::kNotDeflated),
                        InputDamage{InputDamage::kCompressedDamaged, 0, 0});
    }

    // Everything behind the header, in one read; a size set below the position read so
    // far leaves nothing to inflate.
    uint32_t position = file.tell();
    uint32_t total = file.size();
    uint32_t remaining = total > position ? total - position : 0;
    std::unique_ptr<unsigned char[]> input;
    if (remaining != 0) {
        input.reset(allocateArray<unsigned char>(remaining));
        if (!input) {
            throwMessage(msg::kInflatorBufferAllocationFailed, static_cast<unsigned>(remaining));
        }
        file.read(input.get(), remaining);
    }

    Inflator inflator(std::move(input), remaining);
    try {
        inflator.inflate(*buffer, checksum);
    } catch (const InflatorInputEnded& ended) {
        throw RsFailure(RsString(ended), InputDamage{InputDamage::kCompressedEndsEarly,
                                                     buffer->size(), buffer->tell()});
    } catch (...) {
        // A checksum that disagrees says so itself; anything else the decoder refuses is
        // data no compressor makes.
        rethrowAs(InputDamage::kCompressedDamaged);
    }

    setInner(*buffer);
    try {
        seekChecked(0);
        signature = readWord(*this);
    } catch (...) {
        rethrowAs(InputDamage::kModelDataDamaged);
    }
}

void QvrInStream::releaseData() {
    if (buffer) {
        buffer->resize(0);
    }
}

void QvrInStream::checkSignature(uint32_t expected, const char* formatName) {
    if (signature != expected) {
        throwMessage(msg::kNotValidQuelvorFormat, formatName);
    }
}

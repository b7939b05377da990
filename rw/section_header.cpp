#include "rw/section_header.h"

#include "core/model_signature.h"
#include "core/rs_failure.h"
#include "rw/check_messages.h"

void requireRenderWareStream(RsInStream& file) {
    file.seek(0);
    RwSectionHeader first;
    if (file.size() < sizeof first) {
        return;
    }
    file.read(&first, sizeof first);
    file.seek(0);
    if (rwSectionKind(first.id) != nullptr) {
        return;
    }
    RsString message = formatMessage(checkmsg::kNotAStream, static_cast<unsigned>(first.id));
    if (first.id == kCompressedModelSignature) {
        throw RsFailure(std::move(message), InputDamage{InputDamage::kModelContainer, 0, 0});
    }
    throw message;
}

void throwSectionTooLarge(int64_t bytes) {
    // Unclamped, 2^32 would narrow to 0.
    const int64_t shown = bytes > int64_t{UINT32_MAX} ? int64_t{UINT32_MAX} : bytes;
    throwMessage(msg::kWriteFailed, static_cast<unsigned>(shown));
}

#include "tools/common/failure_causes.h"

#include "core/rs_failure.h"
#include "tools/common/common_messages.h"

namespace {

std::string number(uint64_t value) {
    return std::to_string(value);
}

std::string worded(const InputDamage& damage) {
    namespace cause = msg::common::cause;
    switch (damage.kind) {
        case InputDamage::kNone:
            return "";
        case InputDamage::kPastTheEnd:
            if (damage.size == 0) {
                return cause::kEmptyFile.text;
            }
            return formatMessage(cause::kCutShort, number(damage.size).c_str(),
                                 number(damage.needed).c_str())
                .text();
        case InputDamage::kNotAModelFile:
            return cause::kNotAModelFile.text;
        case InputDamage::kCompressedEndsEarly:
            return formatMessage(cause::kCompressedEndsEarly, number(damage.needed).c_str(),
                                 number(damage.size).c_str())
                .text();
        case InputDamage::kCompressedDamaged:
            return cause::kCompressedDamaged.text;
        case InputDamage::kChecksum:
            return cause::kChecksum.text;
        case InputDamage::kModelDataDamaged:
            if (damage.needed == 0) {
                return cause::kModelDataDamaged.text;
            }
            return formatMessage(cause::kModelDataPastItsEnd, number(damage.size).c_str(),
                                 number(damage.needed).c_str())
                .text();
        case InputDamage::kModelContainer:
            return cause::kModelContainer.text;
    }
    return "";
}

}  // namespace

std::string failureCause(const RsFailure& failure) {
    if (!failure.cause().isEmpty()) {
        return failure.cause().text();
    }
    return worded(failure.damage());
}

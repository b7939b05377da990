#include "core/rs_failure.h"

void rethrowAs(InputDamage::Kind kind) {
    try {
        throw;
    } catch (const RsFailure& failure) {
        const InputDamage& facts = failure.damage();
        if (!failure.cause().isEmpty() ||
            (facts.kind != InputDamage::kNone && facts.kind != InputDamage::kPastTheEnd)) {
            throw;
        }
        throw RsFailure(RsString(failure), InputDamage{kind, facts.size, facts.needed});
    } catch (const RsString& message) {
        throw RsFailure(message, InputDamage{kind, 0, 0});
    }
}

bool handlingPastTheEnd() {
    try {
        throw;
    } catch (const RsFailure& failure) {
        return failure.cause().isEmpty() && failure.damage().kind == InputDamage::kPastTheEnd;
    } catch (...) {
        return false;
    }
}

// The causes the programs give after a failure's message, "MESSAGE (CAUSE)", in the user's
// words: the system's reason that a failure carries, or what the input turned out to be, as
// the readers found it (InputDamage, core/rs_failure.h). The words of each kind are one row
// of the table in common_messages.h, the same in every program.
#pragma once

#include <string>

class RsFailure;

// The cause of `failure`, not yet shown (shownText): empty when it has none.
std::string failureCause(const RsFailure& failure);

// The number forms and names that dffinfo's two reports share, beside the words they share
// with the findings of the checks (core/finding_text.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/finding_text.h"
#include "rw/section_walk.h"

// A float for people: at most 6 significant digits.
std::string number(float value);

// The library version a header stamp stands for (RwVersion), as "3.6.0.3 build 0xffff",
// or the stamp in hex when it is in the old unpacked form.
std::string describeStamp(uint32_t stamp);

// The names of the geometry format flags that are set, in bit order; bits without a name are
// given in hex.
std::vector<std::string> formatFlagNames(uint16_t flags);

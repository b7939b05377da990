/*
 * Sorts a program's arguments into options and operands by a table of rows, and words what is
 * wrong with them. parseOptions goes from left to right and stops at the first problem. For an
 * unknown option it asks nearestOption for a name one typing slip away, to suggest in the message.
 * What the user typed is escaped before it goes into a message, while the parsed values keep their
 * bytes.
 */
#include "tools/common/options.h"

#include <algorithm>

#include "core/eight_bit_text.h"
#include "tools/common/common_messages.h"

namespace {

std::string longForm(const OptionRow& row) {
    return row.longName != nullptr ? std::string("--") + row.longName : std::string();
}

std::string shortForm(const OptionRow& row) {
    return row.shortName != 0 ? std::string{'-', row.shortName} : std::string();
}

// Whether `a` becomes `b` by one character added, dropped or changed, or by two neighbours
// swapped (the typing slips of a name typed from memory).
bool oneEditApart(const std::string& a, const std::string& b) {
    if (a == b) {
        return false;
    }
    const std::string& shorter = a.size() <= b.size() ? a : b;
    const std::string& longer = a.size() <= b.size() ? b : a;
    if (longer.size() - shorter.size() > 1) {
        return false;
    }
    // The first place where the two differ, or the end of the shorter one; what follows decides
    // which kind of edit it was.
    size_t first = 0;
    while (first < shorter.size() && shorter[first] == longer[first]) {
        ++first;
    }
    if (shorter.size() != longer.size()) {
        // One character more in the longer text: "--quit" and "--quiet" part at 5, and "t" from 5
        // equals "t" from 6.
        return shorter.compare(first, std::string::npos, longer, first + 1, std::string::npos) == 0;
    }
    // Equally long but different texts must part before their end, so first + 1 is at most the
    // size, which compare accepts; a larger start would throw.
    if (a.compare(first + 1, std::string::npos, b, first + 1, std::string::npos) == 0) {
        return true;  // one changed
    }
    // Two neighbours swapped: "--help" and "--hepl" part at 4, where "lp" faces "pl", and nothing
    // is left after them. The size check also keeps first + 2 within the text.
    return first + 1 < a.size() && a[first] == b[first + 1] && a[first + 1] == b[first] &&
           a.compare(first + 2, std::string::npos, b, first + 2, std::string::npos) == 0;
}

std::string unknownOption(const std::string& typed, const std::vector<OptionRow>& table) {
    const std::string shown = escapeControlCharacters(typed);
    const std::string near = nearestOption(typed, table);
    const RsString text =
        near.empty() ? formatMessage(msg::common::kUnknownOption, shown.c_str())
                     : formatMessage(msg::common::kUnknownOptionNear, shown.c_str(), near.c_str());
    return text.text();
}

}  // namespace

std::string nearestOption(const std::string& typed, const std::vector<OptionRow>& table) {
    // A dash and one letter is a single change away from every other short option, so a suggestion
    // would mean nothing.
    if (typed.size() <= 2) {
        return "";
    }
    std::string found;
    for (const OptionRow& row : table) {
        for (const std::string& name : {longForm(row), shortForm(row)}) {
            // The length leaves out short forms, and the empty text of a row that lacks one of its
            // forms.
            if (name.size() > 2 && oneEditApart(typed, name)) {
                // Two different names equally near give no suggestion at all, rather than
                // whichever comes first in the table.
                if (!found.empty() && found != name) {
                    return "";
                }
                found = name;
            }
        }
    }
    return found;
}

std::string optionNeeds(const GivenOption& option) {
    return formatMessage(msg::common::kOptionNeeds, escapeControlCharacters(option.name).c_str(),
                         option.needs)
        .text();
}

bool parseOptions(const std::vector<std::string>& arguments, const std::vector<OptionRow>& table,
                  ParsedCommandLine& parsed, std::string& problem) {
    bool optionsEnded = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // An empty argument and a lone "-" count as operands. The size check also makes
        // argument[1] below a real character.
        if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
            parsed.operands.push_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        // The option's name and, when written into the same argument, its value: "--name=V",
        // or "-oV" for an option with a value.
        const bool isLong = argument[1] == '-';
        std::string name = argument;
        std::string attached;
        bool hasAttached = false;
        const OptionRow* row = nullptr;
        if (isLong) {
            // Only the first equals sign divides, so "--name=a=b" has the value "a=b".
            const size_t equals = argument.find('=');
            if (equals != std::string::npos) {
                name = argument.substr(0, equals);
                attached = argument.substr(equals + 1);
                hasAttached = true;
            }
            const auto found = std::find_if(table.begin(), table.end(), [&](const OptionRow& s) {
                return s.longName != nullptr && name == longForm(s);
            });
            row = found != table.end() ? &*found : nullptr;
        } else {
            const auto found = std::find_if(table.begin(), table.end(), [&](const OptionRow& s) {
                // Letters are not grouped: an argument longer than two characters fits only an
                // option that takes a value. With -q taking none, "-qx" is unknown as a whole.
                return s.shortName == argument[1] && (argument.size() == 2 || s.needs != nullptr);
            });
            row = found != table.end() ? &*found : nullptr;
            if (row != nullptr && argument.size() > 2) {
                name = argument.substr(0, 2);
                attached = argument.substr(2);
                hasAttached = true;
            }
        }
        if (row == nullptr) {
            problem = unknownOption(name, table);
            return false;
        }
        GivenOption given{row->id, name, "", row->needs};
        if (row->needs == nullptr) {
            // Even "--name=" is refused here, since an attached value counts although it is empty.
            if (hasAttached) {
                problem = formatMessage(msg::common::kOptionTakesNoValue,
                                        escapeControlCharacters(name).c_str())
                              .text();
                return false;
            }
        } else {
            // The next argument is taken whatever it looks like, so in "-o -- a" the value is "--"
            // and options do not end there. Advancing i keeps it from being read again as an
            // argument.
            if (!hasAttached && i + 1 < arguments.size()) {
                attached = arguments[++i];
                hasAttached = true;
            }
            // No program has a use for an empty value, and an empty folder would be the root.
            if (!hasAttached || attached.empty()) {
                problem = optionNeeds(given);
                return false;
            }
            given.value = attached;
        }
        // Repeated options are all kept, in the order given; choosing between them is left to the
        // caller.
        parsed.options.push_back(std::move(given));
    }
    return true;
}

#include "tools/common/output_names.h"

#include <utility>

#include "stream/file_system.h"
#include "tools/common/command_output.h"
#include "tools/common/common_messages.h"

void OutputNames::claim(const std::string& path, const std::string& input,
                        const std::string& shownFile, CommandOutput& output) {
    auto [entry, isNew] = writers.try_emplace(fileSystem::nameKey(path), input);
    if (isNew || entry->second == input) {
        return;
    }
    const std::string earlier = std::exchange(entry->second, input);
    output.about(shownFile,
                 formatMessage(msg::common::kReplacesOutput, output.shownPath(earlier).c_str(),
                               output.shownPath(path).c_str())
                     .text());
}

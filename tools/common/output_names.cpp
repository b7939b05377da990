#include "tools/common/output_names.h"

#include <utility>

#include "stream/file_system.h"

std::optional<std::string> OutputNames::claim(const std::string& path, const std::string& input) {
    auto [entry, isNew] = writers.try_emplace(fileSystem::nameKey(path), input);
    if (isNew || entry->second == input) {
        return std::nullopt;
    }
    std::optional<std::string> earlier = std::move(entry->second);
    entry->second = input;
    return earlier;
}

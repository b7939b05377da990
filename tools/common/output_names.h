// The output files of a run, by the key the file system compares their paths by
// (fileSystem::nameKey): which input wrote each, so that an input whose output replaces that
// of an earlier input is told. On Linux "a/x.dff" and "b/x.dff" write one x.glb into one
// folder; on Windows "X.dff" and "x.dff" do too.
#pragma once

#include <optional>
#include <string>
#include <unordered_map>

class OutputNames {
  public:
    // The input that wrote `path` before, when it was another; `input` is now its writer.
    std::optional<std::string> claim(const std::string& path, const std::string& input);

  private:
    std::unordered_map<std::string, std::string> writers;  // path key: the input, as shown
};

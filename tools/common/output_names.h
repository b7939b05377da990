// The output files of a run, by the key the file system compares their paths by
// (fileSystem::nameKey): which input wrote each, so that an input whose output replaces that
// of an earlier input is told. On Linux "a/x.dff" and "b/x.dff" write one x.glb into one
// folder; on Windows "X.dff" and "x.dff" do too.
#pragma once

#include <string>
#include <unordered_map>

class CommandOutput;

class OutputNames {
  public:
    // Makes `input` the writer of `path`. When another input of the run wrote it before, says
    // so about `shownFile` (the input as the lines name it): "... replaces ...".
    void claim(const std::string& path, const std::string& input, const std::string& shownFile,
               CommandOutput& output);

  private:
    std::unordered_map<std::string, std::string> writers;  // path key: the input, as shown
};

// Helpers for the dffinfo tests: files in memory, the reports of their bytes, and runs of the
// whole program.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "rw/clump_section.h"
#include "stream/buffer_stream.h"
#include "tests/rw/section_bytes.h"
#include "tests/tools/common/command_runs.h"
#include "tools/dffinfo/dffinfo_description.h"
#include "tools/dffinfo/dffinfo_inspect.h"

std::unique_ptr<BufferStream> bufferOf(const Bytes& bytes);
// The description of a file whose bytes are gone when it returns: its findings and
// summaries, but not its frames, which readFrames would read from those bytes.
DffDescription inspectBytes(const Bytes& bytes, RwSectionVisitor* tree = nullptr);

// The report of one file of these bytes, named `name`, as the program prints it: with the
// arrays read and checked, or (without `check`) only counted.
std::string textReport(const Bytes& bytes, const std::string& name, bool check = true);
std::string jsonReport(const Bytes& bytes, const std::string& name, bool findings = false,
                       bool check = true);

// runDffinfo with these arguments, its output streams captured.
CommandOutcome runTool(const std::vector<std::string>& arguments);

// Models converted by the extraction run, for comparing what it writes with what it writes
// for other files.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fixtures/model_file_builder.h"
#include "rw/rw_version.h"
#include "stream/inflator.h"
#include "tests/support/test_support.h"

// One file that the extraction run wrote: its name in the output folder, and its bytes.
struct FileOfTheRun {
    std::string name;
    Bytes bytes;

    bool operator==(const FileOfTheRun& other) const {
        return name == other.name && bytes == other.bytes;
    }
};

// The files that the extraction run writes for a model file held in memory, into `folder`,
// in the order written; nothing when the run fails. What earlier runs left in the folder
// does not count.
std::optional<std::vector<FileOfTheRun>> filesOfTheRun(const Bytes& file, const std::string& folder,
                                                       Checksum checksum = Checksum::kVerify);

// The content of the frame list of a model without nodes: its one frame, an identity root.
Bytes identityFrameListContent();

// The .dff file that the extraction run writes for a model file of this one model, read
// back; the test fails, and this is empty, unless the run writes exactly one file.
Bytes convertedByTheRun(const fixture::Model& model, RwVersion version = RwVersion());

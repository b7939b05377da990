// Models converted without the extraction run, for comparing with what it writes, and by
// the run itself.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "fixtures/model_file_builder.h"
#include "stream/inflator.h"
#include "tests/support/test_support.h"

// Every model of a model file converted in memory, one clump after the other, or nothing
// when reading or converting fails. Clumps beyond the run's bound count as failures.
std::optional<Bytes> convertInMemory(const Bytes& file, Checksum checksum = Checksum::kVerify);

// The .dff bytes that a model converts to, made without the extraction run.
Bytes expectedDff(const fixture::Model& model);

// The content of the frame list of a model without nodes: its one frame, an identity root.
Bytes identityFrameListContent();

// The .dff file that the extraction run writes for a model file of this one model, read
// back; the test fails, and this is empty, unless the run writes exactly one file.
Bytes convertedByTheRun(const fixture::Model& model);

// The reference model (fixtures/reference_model.h at size 10: 1,003,520 vertices on 20
// atomics) converted once, as reference.dff in a folder of its own, for the benchmarks that
// read, draw or convert it further.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/bench_support.h"
#include "convert/extraction.h"
#include "core/rs_string.h"
#include "fixtures/bytes_file.h"
#include "fixtures/model_file_builder.h"
#include "fixtures/reference_model.h"

class ReferenceDff {
  public:
    // The folder is $TMPDIR/PREFIX-XXXXXX. Aborts when the model cannot be written or
    // converted.
    explicit ReferenceDff(const char* prefix) : folder(makeTempFolder(prefix)) {
        modelPath = folder + "/reference.mdl";
        dffPath = folder + "/reference.dff";
        if (!fixture::writeBytes(
                modelPath, fixture::buildModelFile(fixture::referenceModel(10)).compressed())) {
            std::perror(modelPath.c_str());
            std::abort();
        }
        try {
            extractModels(modelPath.c_str(), folder.c_str());
        } catch (const RsString& failure) {
            std::fprintf(stderr, "conversion failed: %s\n", failure.text() ? failure.text() : "");
            std::abort();
        }
    }
    // Removes the two files and the folder: what else a benchmark writes there, it removes
    // before.
    ~ReferenceDff() {
        std::remove(dffPath.c_str());
        std::remove(modelPath.c_str());
        rmdir(folder.c_str());
    }
    ReferenceDff(const ReferenceDff&) = delete;
    ReferenceDff& operator=(const ReferenceDff&) = delete;

    std::string folder;
    std::string modelPath;
    std::string dffPath;
};

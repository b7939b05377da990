// The extraction run: every model of one model file becomes a .dff file named after it in
// an output folder. The window's "extract" button and the mdl2dff converter both run it.
//
// The first failure ends the run with its RsString (an RsFailure when a cause is known);
// files written for earlier models stay. Each file is written beside its place and put in
// place whole, so a failure never leaves a part of a file, and never touches the file the
// failing model would have replaced.
#pragma once

#include <cstdint>
#include <functional>

#include "core/file_names.h"
#include "core/rs_string.h"
#include "stream/inflator.h"

class QvrModel;
class RsInStream;
class RwClumpSection;

// A file the run has written and put in place.
struct WrittenFile {
    const RsString& path;
    const RsString& modelName;
    // Whether the model was written before in this run: the list names it again after a
    // model of the same file name, and the file is made to hold it once more.
    bool again;
};

// Different models of one run that were written to the same file, which holds the last.
// Names meet as the file system compares them (fileSystem::nameKey): on Windows "Qh" and
// "qh" write one file.
struct SharedFileName {
    RsString fileName;  // "NAME.dff", without the folder
    RsString lastName;  // the name of the model that the file holds
    uint32_t models;    // how many different models were written to it
    bool sameName;      // whether they all have that name ("a/b" and "a\b" do not)
};

// The triangles of one model that name vertices their mesh does not have, and that its
// clump leaves out (convert/clump_assembly.cpp). A mesh that several links name counts once.
struct StrayTriangles {
    RsString modelName;
    uint64_t triangles = 0;    // left out, over all the model's meshes
    uint32_t meshes = 0;       // the meshes that had any
    uint32_t vertexCount = 0;  // of the first such mesh
};

struct ExtractionOptions {
    // The window always checks compressed data; the command line can be told not to.
    Checksum checksum = Checksum::kVerify;
    // After each output file has been written and put in place.
    std::function<void(const WrittenFile& file)> written;
    // At the end of the run, after a failure too, once per file that several different
    // models were written to.
    std::function<void(const SharedFileName& shared)> sharedName;
    // Once per model whose meshes hold triangles that name vertices past their own, after
    // its file has been written.
    std::function<void(const StrayTriangles& stray)> strayTriangles;
    // Last of all for each output file, with the clump that it holds, which goes once the
    // call returns: for what else is made of it.
    std::function<void(const RsString& path, RwClumpSection& clump)> writtenClump;
};

// Converts every model of `inputPath` into "<outputDirectory>/<name>.dff", in list order.
// Paths are 8-bit texts as the file system takes them.
//
// A model that the list names again is converted once: its file already holds it, unless
// a model of the same file name came in between, in which case the file is written again
// at the end of the run so that it holds what the list's order says.
void extractModels(const char* inputPath, const char* outputDirectory,
                   const ExtractionOptions& options = {});
// The same from an open input, such as standard input read whole.
void extractModels(RsInStream& input, const char* outputDirectory,
                   const ExtractionOptions& options = {});

// The bytes of the clump that a model makes, at least: its arrays and the least that its
// sections take besides them, every mesh counted once per link. Known before any of it
// is built.
uint64_t clumpBytesFor(const QvrModel& model);

// The largest clump a model of a file of `dataSize` uncompressed bytes may make.
uint64_t clumpBytesAllowed(uint32_t dataSize);

// The extraction run: every model of one model file becomes a .dff file named after it in
// an output folder. The window's "extract" button and the mdl2dff converter both run it.
//
// The first failure ends the run with its RsString (an RsFailure when a cause is known);
// files written for earlier models stay. Each file is written beside its place and put in
// place whole, so a failure never leaves a part of a file, and never touches the file the
// failing model would have replaced. The files are put in place in batches
// (stream/replacing_file_batch.h), so that the disk is waited for once for many of them;
// what the caller is told of a file comes once it is in place, in the order of the models.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "core/file_names.h"
#include "core/rs_string.h"
#include "rw/finding.h"
#include "rw/rw_version.h"
#include "stream/inflator.h"

class QvrModel;
class RsInStream;
class RsReplacingFileBatch;
class RsReplacingFileOutStream;
class RwClumpSection;

// A file the run has written and put in place.
struct WrittenFile {
    const RsString& path;
    const RsString& modelName;
    // Whether the model was written before in this run: the list names it again after a
    // model of the same file name, and the file is made to hold it once more.
    bool again;
    uint32_t index;  // the model's first place in the list, from 0
    // Whether a file stood at the path before this one (RsReplacingFileOutStream).
    bool replacesAFile;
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

// What dffinfo --check would find in a model's file that a game gets wrong: its errors, and
// its warnings of what goes wrong in the game itself (RwFinding::inGame), in the check's
// order. What only the check's section walk sees, the writer makes right.
struct ModelFindings {
    RsString modelName;
    std::vector<RwFinding> findings;
};

// Where the files that are made of a model's clump join the run (ExtractionOptions::
// writtenClump): each is put in place after the model's own file and those added before it,
// and `placed` runs then.
class BesideFiles {
  public:
    virtual void add(std::unique_ptr<RsReplacingFileOutStream> file,
                     std::function<void()> placed) const = 0;
    // A file the model does without: when it cannot be put in place, `failed` is told why,
    // in its turn, and the model and the run go on.
    virtual void addOptional(std::unique_ptr<RsReplacingFileOutStream> file,
                             std::function<void()> placed,
                             std::function<void(std::exception_ptr)> failed) const = 0;
    // Runs `step` in the same order, after the files added before it are in place.
    virtual void then(std::function<void()> step) const = 0;

  protected:
    BesideFiles() = default;
    BesideFiles(const BesideFiles&) = default;
    BesideFiles& operator=(const BesideFiles&) = default;
    ~BesideFiles() = default;
};

struct ExtractionOptions {
    // The window always checks compressed data; the command line can be told not to.
    Checksum checksum = Checksum::kVerify;
    // The RenderWare release the files are written for; the window's is 3.6.0.3.
    RwVersion version;
    // Where a model goes that the run has not written before, as soon as it is read: given
    // the path its name makes, the model's name and its place in the list, the path to write
    // (mdl2dff --rename-duplicates gives a model whose file is taken another name). Without
    // it, the path its name makes.
    std::function<RsString(const RsString& path, const RsString& modelName, uint32_t index)>
        placeModel;
    // After each output file has been written and put in place.
    std::function<void(const WrittenFile& file)> written;
    // At the end of the run, after a failure too, once per file that several different
    // models were written to.
    std::function<void(const SharedFileName& shared)> sharedName;
    // Once per model whose meshes hold triangles that name vertices past their own, after
    // its file has been written.
    std::function<void(const StrayTriangles& stray)> strayTriangles;
    // Once per model with findings, after its file has been written; the models are checked
    // only when this is set.
    std::function<void(const ModelFindings& found)> findings;

    // Last of all for each model, once its file is written and before its clump goes, with
    // the model's name and that clump: for what else is made of it. Files made of it join
    // the run through `beside`, to be put in place after the model's own; what is said of
    // them belongs in what runs once they are. A failure fails the model, after its own file
    // is in place.
    std::function<void(const RsString& path, const RsString& modelName, RwClumpSection& clump,
                       const BesideFiles& beside)>
        writtenClump;

    // A batch that the run's files join, shared with the caller's other runs, so that many
    // runs wait for the disk once (mdl2dff's inputs). The run may then return with files
    // still waiting: they are put in place, and the calls above made for them, at a later
    // commit of the batch, which the caller makes before it says anything of its own.
    // Without a batch the run puts everything in place before it returns.
    RsReplacingFileBatch* batch = nullptr;
    // With a batch: a failure that comes after the run has returned, when one of its files
    // cannot be put in place. The run's files before it stay in place, and those after it
    // are not written, as if the model had failed when it was converted.
    std::function<void(std::exception_ptr failure)> failedLater;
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

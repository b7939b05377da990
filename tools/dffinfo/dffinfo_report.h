// The two reports dffinfo prints: readable text, or JSON for scripts. Both are printed while
// the files are looked at: a file's section tree as it is walked (the report is the walk's
// visitor), the rest once its clump has been read.
//
// Text shows names with quotedText() (dffinfo_format.h). JSON strings give each byte of a
// name or path as the character of the same number (U+0000 to U+00FF, escaped as \u00NN
// outside printable ASCII), so that encoding a string as Latin-1 gives the stored bytes back.
#pragma once

#include <memory>
#include <ostream>
#include <string>

#include "tools/dffinfo/dffinfo_description.h"
#include "tools/dffinfo/dffinfo_inspect.h"

class DffReport : public RwSectionVisitor {
  public:
    virtual ~DffReport() = default;

    // Before the tree of a file that is a RenderWare stream.
    virtual void beginFile(const std::string& path, const DffFileHead& head) = 0;
    // After its tree, with what the inspection found. Returns why the parts that the report
    // reads again (the frames, and the arrays of --full) could not be read, empty when they
    // could: the report of the file ends there, and the next file's follows as ever.
    virtual std::string endFile(const DffDescription& description) = 0;
    // A file that could not be loaded, or that is no RenderWare stream; `cause` is the
    // system's reason when there is one ("No such file or directory"), else empty.
    virtual void failedFile(const std::string& path, const std::string& message,
                            const std::string& cause) = 0;
    // After the last file.
    virtual void finish() = 0;
};

// The section tree, then (when the clump read) frames, geometries, atomics, lights and the
// clump's opaque data; a blank line between files. Files that fail print nothing here.
std::unique_ptr<DffReport> makeTextReport(std::ostream& out);

// One array with an object per file; with `findings`, each object lists what --check found,
// and with `arrays` each geometry its arrays, read again from the file a geometry at a time
// and written an element at a time.
std::unique_ptr<DffReport> makeJsonReport(std::ostream& out, bool findings, bool arrays = false);

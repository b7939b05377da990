// Writing a texture dictionary to disk, the way every output file is written: it appears
// whole or not at all, and what it replaces stays until then.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/rs_string.h"
#include "rw/clump_section.h"
#include "stream/replacing_file_out_stream.h"
#include "txd/dictionary_builder.h"
#include "txd/dictionary_version.h"

// DIR/NAME.txd for DIR/NAME.dff (any other path gets the extension added).
RsString txdPathFor(const RsString& modelPath);

// Writes the dictionary to a file that becomes `path` once put in place, which is the
// caller's: its commit(), or a batch of files. Fails with the messages of file writing.
std::unique_ptr<RsReplacingFileOutStream> writeDictionaryFile(
    const RwTextureDictionarySection& dictionary, const char* path,
    RwVersion version = RwVersion());

// What a model's dictionary is made of: the pictures, the platform and format, the release.
struct DictionaryOptions {
    PictureFolder pictures;
    DictionarySettings settings;
    RwVersion version;
};

// The dictionary of a clump that has just been written to DIR/NAME.dff, for DIR/NAME.txd
// beside it (mdl2dff --textures): written whole, and returned for the caller to put in
// place, with `path` set to DIR/NAME.txd and what buildDictionary() says in `warnings`.
std::unique_ptr<RsReplacingFileOutStream> writeDictionaryBeside(RwClumpSection& clump,
                                                                const RsString& modelPath,
                                                                const DictionaryOptions& options,
                                                                RsString& path,
                                                                std::vector<std::string>& warnings);

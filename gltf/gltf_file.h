// Writing a glTF asset to disk, the way every output file is written: each file appears
// whole or not at all, and what it replaces stays until then.
//
//   kBinary    NAME.glb: the JSON and the binary buffer in one file, pictures inside
//   kSeparate  NAME.gltf (the JSON) and NAME.bin (the buffer) beside it; pictures are
//              named by URIs relative to the folder
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/rs_string.h"
#include "stream/replacing_file_out_stream.h"

class RwClumpSection;

namespace tinygltf {
class Model;
}

enum class GltfLayout { kBinary, kSeparate };

// A relative path as a URI reference, for the files a .gltf names beside it: every byte
// outside the unreserved characters and '/' percent-encoded, so that spaces, '#', '%' and
// non-ASCII names survive every reader.
std::string uriReference(const std::string& path);

// DIR/NAME.glb or DIR/NAME.gltf for DIR/NAME.dff (any other path gets the extension added).
RsString gltfPathFor(const RsString& modelPath, GltfLayout layout);

// Writes the asset to `path` (NAME.glb, or NAME.gltf with NAME.bin beside it: ".bin" for
// ".gltf", as tinygltf names it), each file whole or not at all and the two named only once
// both are on the disk. Fails with the messages of file writing, or "failed to write the glTF
// file %s". The buffer is written from where it lies, never copied: the asset lends it to
// the file while it is written, and has it back after. Returns the paths of the files
// written: `path`, then the .bin of a .gltf that has one.
std::vector<std::string> writeGltfFile(tinygltf::Model& model, const char* path, GltfLayout layout);

// The asset of a clump that has just been written to DIR/NAME.dff, for DIR/NAME.glb beside
// it (mdl2dff --gltf): written whole, and returned for the caller to put in place (its
// commit(), or a batch of files), with `path` set to DIR/NAME.glb and the asset's warnings
// in `warnings`.
std::unique_ptr<RsReplacingFileOutStream> writeGltfBeside(RwClumpSection& clump,
                                                          const RsString& modelPath, RsString& path,
                                                          std::vector<std::string>& warnings);

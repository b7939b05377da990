// mdl2dff --list: a look at what model files hold before anything is converted. Each model
// of each file, in list order, with its place in the list, its name byte for byte, the file
// name mdl2dff would give it, its meshes, vertices and triangles as its clump would have
// them, whether it is skinned and the textures its materials name:
//
//   models/Hero.mdl: 2 models
//     0 "hero" hero.dff: 2 meshes, 1240 vertices, 2002 triangles, skinned; textures "body", "head"
//     1 "hero" (model 0 again)
//
// or, with --json, one array of {file, models: [{index, name, file, meshes, vertices,
// triangles, skinned, textures}]} on standard output at the end. Names are shown as dffinfo
// shows them: printable ASCII as it is and every other byte as \xNN, in JSON each byte as
// the character of its number. A file or a model that does not read is said on standard
// error as any failure is ("mdl2dff: FILE: model 3: MESSAGE (CAUSE)"), and the others are
// listed all the same. Nothing is written.
#pragma once

#include <memory>
#include <string>

#include "stream/inflator.h"

class CommandOutput;

class ModelListing {
  public:
    ModelListing(CommandOutput& output, bool json, Checksum checksum);
    ModelListing(const ModelListing&) = delete;
    ModelListing& operator=(const ModelListing&) = delete;
    ~ModelListing();

    // Lists the models of the file at `path` ("-" for standard input); false when the file,
    // or any model of it, does not read (said).
    bool file(const std::string& path);
    // A file that is a failure already (a folder that cannot be read): its `problem`.
    void failedFile(const std::string& path, const std::string& problem);

    // Prints the JSON array. False when standard output did not take everything (said).
    bool finish();

  private:
    class Json;

    CommandOutput& output;
    Checksum checksum;
    std::unique_ptr<Json> json;  // null for text
};

// What every program says alike, exactly as the user reads it: about its arguments, and
// about its standard output. The messages of the libraries are in core/messages.h, those of
// each program beside it in the program's folder.
#pragma once

#include "core/messages.h"

namespace msg::common {

// Usage errors, each followed by the program's usage text.
inline constexpr MessageFormat kUnknownOption{"unknown option '%s'", 64};
inline constexpr MessageFormat kUnknownOptionNear{"unknown option '%s' (did you mean '%s'?)", 96};
inline constexpr MessageFormat kOptionNeeds{"%s needs %s", 128};
inline constexpr MessageFormat kOptionTakesNoValue{"%s takes no value", 64};
inline constexpr MessageFormat kNoInputFile{"no input file", 0};
// On Windows, an argument with a double quote in it: "-o "out\" models" gives one argument,
// out" models, since a backslash before a quote keeps the quote.
inline constexpr MessageFormat kQuoteInArgument{
    "the argument '%s' holds a double quote, which no Windows name can: a backslash just before "
    "a closing quote keeps the quote and runs on into what follows; end a quoted folder "
    "without its backslash (\"out\") or with two (\"out\\\\\")",
    320};

// What the value of an option that names a folder must be, in "-o needs a folder": -o of the
// programs that write into one, --textures.
inline constexpr char kNeedsFolder[] = "a folder";

// The options of the programs that write texture dictionaries (tools/common/texture_options.h):
// what their values must be, in "--txd-platform needs d3d8 or d3d9", and the usage errors of
// options that need --textures.
inline constexpr char kNeedsTxdPlatform[] = "d3d8 or d3d9";
inline constexpr char kNeedsTextureFormat[] = "dxt or 8888";
inline constexpr MessageFormat kNoTextureFolder{"no texture folder (--textures DIR)", 0};
inline constexpr MessageFormat kTxdPlatformWithoutTextures{"--txd-platform needs --textures DIR",
                                                           0};
inline constexpr MessageFormat kTextureFormatWithoutTextures{
    "--texture-format needs --textures DIR", 0};

// The programs that show models with their textures (dffrender, dff2gltf): the pictures of
// a folder, or the textures of one dictionary.
inline constexpr char kNeedsDictionary[] = "a texture dictionary (.txd)";
inline constexpr MessageFormat kTexturesAndTxd{"--textures and --txd do not go together", 0};

// Windows makes an output folder "fresh " as "fresh": the run would write elsewhere than it
// was told.
inline constexpr char kNameEndDropped[] = "Windows drops the space or dot at the end of a name";

// On Windows, where the shell leaves wildcards to the program.
inline constexpr MessageFormat kNoMatch{"no file matches this pattern", 0};

// Folders and -r (tools/common/input_files.h): what is skipped, with the folder or entry.
inline constexpr MessageFormat kSkippedNotRegular{"warning: not a regular file, skipped", 0};
inline constexpr MessageFormat kLinkNotFollowed{"warning: a link to a folder, not followed", 0};
// The extension of the files, and what -r does with them ("converts").
inline constexpr MessageFormat kNoFiles{"warning: no %s file in this folder", 64};
inline constexpr MessageFormat kNoFilesTryRecursive{
    "warning: no %s file in this folder; -r also %s those of its subfolders", 128};
inline constexpr MessageFormat kCannotReadFolder{"failed to read the folder", 0};
// Entries of a listed folder that the system cannot look at: their paths are too long for
// it, or the folder gives its names but no more. "2 entries", the reason of the first.
inline constexpr MessageFormat kEntriesNotLookedAt{
    "warning: %s of this folder cannot be looked at, and what they hold is not read (%s)", 160};
// Two inputs of a run whose outputs have one name: the later input's replaces the earlier's.
inline constexpr MessageFormat kReplacesOutput{"warning: replaces what %s wrote to %s", 256};

// Output folders (tools/common/output_folders.h): the folder and the system's reason.
inline constexpr MessageFormat kCannotCreateFolder{"cannot create %s: %s", 256};

// For a failure without a message of its own, in "PROGRAM: FILE: the model does not read".
inline constexpr MessageFormat kUnreadable{"the model does not read", 0};

// The standard output, in "PROGRAM: standard output: failed to print text to file (REASON)".
inline constexpr char kStandardOutput[] = "standard output";
// A file argument of "-", in "PROGRAM: standard input: MESSAGE".
inline constexpr char kStandardInput[] = "standard input";

// What an input that did not read turned out to be, after the message: "failed reading 5616
// Byte from file (file cut short: it has 8400 bytes, and its data needs 14016)". One row for
// each kind of InputDamage (core/rs_failure.h), worded by tools/common/failure_causes.h.
namespace cause {
// A read past the end of a file of no bytes at all.
inline constexpr MessageFormat kEmptyFile{"file is empty", 0};
// A read past the end of the file: its size, and the end that the read would have reached.
inline constexpr MessageFormat kCutShort{"file cut short: it has %s bytes, and its data needs %s",
                                         96};
inline constexpr MessageFormat kNotAModelFile{"not a model file", 0};
// The bytes decoded before the compressed data ended, and the size it declares.
inline constexpr MessageFormat kCompressedEndsEarly{
    "file cut short: its compressed data ends after %s of the %s bytes it unpacks to", 128};
inline constexpr MessageFormat kCompressedDamaged{"damaged compressed data", 0};
inline constexpr MessageFormat kChecksum{"--ignore-checksum converts it anyway", 0};
inline constexpr MessageFormat kModelDataDamaged{"damaged model data", 0};
// Model data that points past its own end: the size the file declares, and what it needs.
inline constexpr MessageFormat kModelDataPastItsEnd{
    "damaged model data: it unpacks to %s bytes, and its data needs %s", 128};
// A model container where a RenderWare file was expected.
inline constexpr MessageFormat kModelContainer{
    "a compressed Quelvor model file, which mdl2dff converts", 0};
}  // namespace cause

}  // namespace msg::common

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

// The options of the programs that write texture dictionaries (tools/common/texture_options.h):
// what their values must be, in "--txd-platform needs d3d8 or d3d9", and the usage errors of
// options that need --textures.
inline constexpr char kNeedsTextureFolder[] = "a folder";
inline constexpr char kNeedsTxdPlatform[] = "d3d8 or d3d9";
inline constexpr char kNeedsTextureFormat[] = "dxt or 8888";
inline constexpr MessageFormat kNoTextureFolder{"no texture folder (--textures DIR)", 0};
inline constexpr MessageFormat kTxdPlatformWithoutTextures{
    "--txd-platform needs --textures DIR", 0};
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
    "warning: %s of this folder cannot be looked at, and what they hold is not read (%s)",
    160};
// Two inputs of a run whose outputs have one name: the later input's replaces the earlier's.
inline constexpr MessageFormat kReplacesOutput{"warning: replaces what %s wrote to %s", 256};

// The standard output, in "PROGRAM: standard output: failed to print text to file (REASON)".
inline constexpr char kStandardOutput[] = "standard output";
// A file argument of "-", in "PROGRAM: standard input: MESSAGE".
inline constexpr char kStandardInput[] = "standard input";

}  // namespace msg::common

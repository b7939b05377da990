// What mdl2dff says, exactly as the user reads it. What every program says alike is in
// tools/common/common_messages.h, the messages of the libraries in core/messages.h.
#pragma once

#include "core/messages.h"

namespace msg::mdl2dff {

inline constexpr char kUsage[] =
    "usage: mdl2dff [-o DIR] [-q] [-r] [-n] [--rw-version V] [--ignore-checksum]\n"
    "               [--rename-duplicates] [--preview] [--gltf] [--textures DIR\n"
    "               [--txd-platform d3d8|d3d9] [--texture-format dxt|8888]]\n"
    "               FILE.mdl|FOLDER...\n"
    "       mdl2dff --list [--json] [-r] [--ignore-checksum] FILE.mdl|FOLDER...\n";

inline constexpr char kHelp[] =
    "usage: mdl2dff [-o DIR] [-q] [-r] [-n] [--rw-version V] [--ignore-checksum]\n"
    "               [--rename-duplicates] [--preview] [--gltf] [--textures DIR\n"
    "               [--txd-platform d3d8|d3d9] [--texture-format dxt|8888]]\n"
    "               FILE.mdl|FOLDER...\n"
    "       mdl2dff --list [--json] [-r] [--ignore-checksum] FILE.mdl|FOLDER...\n"
    "Converts every model of each Quelvor model file into DIR/NAME.dff, or with\n"
    "--list shows what each holds. A FOLDER gives its *.mdl files, in name order.\n"
    "A FILE of - is standard input.\n"
    "\n"
    "  -o, --output DIR   write the .dff files into DIR (default: the current folder)\n"
    "  -q, --quiet        print neither the paths of the written files, nor the\n"
    "                     progress of a long run, nor the counts at the end\n"
    "  -r, --recursive    also convert the *.mdl files below each FOLDER, each into\n"
    "                     the same subfolder of DIR\n"
    "  -n, --dry-run      convert everything in memory and say which files would be\n"
    "                     written and which replaced, writing nothing\n"
    "  --rw-version V     write for RenderWare V: 3.3.0.2, 3.4.0.3, 3.5.0.0, 3.6.0.3\n"
    "                     (the default) or another 3.x.y.z from 3.1.0.1 to 3.7.0.2\n"
    "  --ignore-checksum  convert compressed files whose checksum says they are damaged\n"
    "  --rename-duplicates\n"
    "                     write a model whose file name another model of the run has\n"
    "                     taken as NAME~2.dff (NAME~3.dff, ...) instead of replacing\n"
    "  --preview          also write a picture of each model, DIR/NAME.png\n"
    "  --gltf             also write each model as glTF 2.0, DIR/NAME.glb\n"
    "  --textures DIR     also write the texture dictionary of each model, DIR/NAME.txd,\n"
    "                     of the pictures in DIR its materials name (NAME.png, .tga,\n"
    "                     .bmp, .jpg, .jpeg, any case)\n"
    "  --txd-platform P   d3d8 or d3d9 (default: d3d8 for a RenderWare version before\n"
    "                     3.5, d3d9 from 3.5 on)\n"
    "  --texture-format F dxt (DXT1, or DXT5 with alpha; the default) or 8888\n"
    "  --list             write nothing: print each file's models, with their places,\n"
    "                     names, file names, meshes, vertices, triangles, skins and\n"
    "                     textures\n"
    "  --json             with --list, print them as JSON\n"
    "  -h, --help         show this help\n"
    "  --version          show the version\n"
    "\n"
    "Exit status: 0 when every file converted (or was listed), 1 when any failed,\n"
    "2 for bad arguments.\n";

inline constexpr char kNeedsVersion[] =
    "a RenderWare version: 3.3.0.2, 3.4.0.3, 3.5.0.0, 3.6.0.3 or another 3.x.y.z from 3.1.0.1 "
    "to 3.7.0.2";

inline constexpr MessageFormat kNoPreview{
    "--preview is not available: this mdl2dff was built without pictures", 0};
// The picture module of --preview: missing (with the loader's reason) or another one.
inline constexpr MessageFormat kPreviewModuleMissing{
    "--preview is not available: the picture module cannot be loaded (%s)", 512};
inline constexpr MessageFormat kNotPreviewModule{
    "--preview is not available: %s is not the picture module of this mdl2dff", 512};
// A failure without a message of its own gets the window's caption.
inline constexpr MessageFormat kExtractionFailed{"extraction failed", 0};

// --json is for --list; --list writes nothing, so no option of writing goes with it.
inline constexpr MessageFormat kJsonWithoutList{"--json goes with --list", 0};
inline constexpr MessageFormat kNotWithList{"%s does not go with --list, which writes nothing", 64};

// --list: a model, its place, name, file name and counts ("2 meshes"); the words that follow
// for a skinned model and for its textures; a place that names an earlier model again; a
// model that does not read, with its failure.
inline constexpr MessageFormat kListedModel{"  %u %s %s: %s, %s, %s", 128};
inline constexpr char kListedSkinned[] = ", skinned";
inline constexpr MessageFormat kListedTextures{"; %s %s", 64};
inline constexpr MessageFormat kListedAgain{"  %u (model %u again)", 64};
inline constexpr MessageFormat kListedModelFailed{"model %u: %s", 64};

// Batches: models of several files, and the line at the end of a run.
inline constexpr MessageFormat kModelReplaces{"warning: model \"%s\" replaces the one of %s in %s",
                                              256};
inline constexpr MessageFormat kModelReplacesOther{
    "warning: model \"%s\" replaces \"%s\" of %s in %s", 256};
inline constexpr MessageFormat kSummary{"%u %s, %u %s %s, %u %s failed", 128};
// When models replaced the files of others: the files on the disk, and how many were replaced.
inline constexpr MessageFormat kSummaryReplaced{
    "%u %s, %u %s %s to %u %s (%u replaced by a later model of the same name), %u %s failed", 224};
// The words of the counts, for a run and for a dry run.
inline constexpr char kWritten[] = "written";
inline constexpr char kWouldBeWritten[] = "would be written";
// --dry-run: a file that would be written, where nothing stands or where a file stands.
inline constexpr MessageFormat kWouldWrite{"would write %s", 64};
inline constexpr MessageFormat kWouldReplace{"would replace %s", 64};
// A model without a name gets the file name ".dff", which the file managers of Linux and
// macOS do not show: its place in the list, and the file name.
inline constexpr MessageFormat kUnnamedModel{
    "warning: model %u has no name: written as %s, which Linux and macOS hide", 128};
// --rename-duplicates: the model, the one whose file it would replace (of another input),
// the file it would replace, and the name it was written as.
inline constexpr MessageFormat kRenamed{
    "warning: model \"%s\" would replace \"%s\" in %s; written as %s", 256};
inline constexpr MessageFormat kRenamedOther{
    "warning: model \"%s\" would replace \"%s\" of %s in %s; written as %s", 320};
// With --gltf, after the counts, when some model got no glTF file.
inline constexpr MessageFormat kGltfSummary{"; %u glTF %s not written", 64};
// A model whose glTF file cannot be made keeps its .dff: the reason, with its cause.
inline constexpr MessageFormat kNoGltfFile{"warning: model \"%s\": no glTF file: %s", 256};
// The same for the texture dictionary of --textures.
inline constexpr MessageFormat kDictionarySummary{"; %u texture %s not written", 64};
inline constexpr MessageFormat kNoDictionary{"warning: model \"%s\": no texture dictionary: %s",
                                             256};
inline constexpr char kDictionary[] = "dictionary";
inline constexpr char kDictionaries[] = "dictionaries";
inline constexpr char kFile[] = "file";
inline constexpr char kFiles[] = "files";
inline constexpr char kModel[] = "model";
inline constexpr char kModels[] = "models";

// What dffinfo --check would find in a model's file that a game gets wrong: the first
// finding, and how many more there are.
inline constexpr MessageFormat kModelFinding{"warning: model \"%s\": %s", 64};
inline constexpr MessageFormat kModelFindings{
    "warning: model \"%s\": %s (and %u more that dffinfo --check finds)", 128};

// The words of msg::kStrayTriangles, in one and many.
inline constexpr char kTriangleNames[] = "triangle names";
inline constexpr char kTrianglesName[] = "triangles name";
inline constexpr char kVertex[] = "vertex";
inline constexpr char kVertices[] = "vertices";

}  // namespace msg::mdl2dff

// The options of the programs that write texture dictionaries (mdl2dff --textures, dff2txd),
// read alike by both:
//
//   --textures DIR             the folder of the textures' pictures
//   --txd-platform d3d8|d3d9   the platform of the dictionaries (default: the one of the
//                              RenderWare version the files are written for)
//   --texture-format dxt|8888  DXT1, or DXT5 for pictures with alpha (the default), or
//                              uncompressed 8888
//
// and those of the programs that draw or hold textures (dffrender, dff2gltf): --textures DIR
// or --txd FILE (TextureSource, below).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "tools/common/command_line.h"
#include "tools/common/command_output.h"
#include "tools/common/common_messages.h"
#include "tools/common/options.h"
#include "txd/dictionary_builder.h"

// Their ids among a program's own (which are 0 and up, far below these).
inline constexpr int kTexturesOption = 1000;
inline constexpr int kTxdPlatformOption = 1001;
inline constexpr int kTextureFormatOption = 1002;

// The three rows for a program's option table.
inline constexpr OptionRow kTexturesRow{kTexturesOption, 0, "textures", msg::common::kNeedsFolder};
inline constexpr OptionRow kTxdPlatformRow{kTxdPlatformOption, 0, "txd-platform",
                                           msg::common::kNeedsTxdPlatform};
inline constexpr OptionRow kTextureFormatRow{kTextureFormatOption, 0, "texture-format",
                                             msg::common::kNeedsTextureFormat};

struct TextureOptions {
    std::string folder;  // empty: no dictionaries
    std::optional<TexturePlatform> platform;
    std::optional<TextureEncoding> encoding;

    // The settings for files written for `version`: the platform asked for, or the
    // release's.
    DictionarySettings settingsFor(RwVersion version) const;
};

// Whether `option` is one of the three.
bool isTextureOption(const GivenOption& option);

// Takes one of the three options. False, with the reason in `problem`, for a value that the
// option does not take ("--txd-platform needs d3d8 or d3d9").
bool takeTextureOption(const GivenOption& option, TextureOptions& options, std::string& problem);

// What is wrong with the options taken, "" when nothing: without --textures, the other two
// have nothing to work on, and a program that makes nothing else needs it.
std::string textureOptionsProblem(const TextureOptions& options, bool texturesRequired);

// Where the textures that a program draws or holds come from (dffrender, dff2gltf):
//
//   --textures DIR   the pictures of a folder (the row above)
//   --txd FILE       the textures of a dictionary
inline constexpr int kTxdOption = 1003;
inline constexpr OptionRow kTxdRow{kTxdOption, 0, "txd", msg::common::kNeedsDictionary};

struct TextureSource {
    std::string folder;      // --textures
    std::string dictionary;  // --txd

    // Takes --textures or --txd; false for any other option.
    bool take(const GivenOption& option);
    // What is wrong with the two, "" when nothing: which of two pictures of one name a
    // material would get is no choice to make for the user.
    std::string problem() const;

    // Reads the source into `textures` (RenderTextures, TexturePictures: whatever has
    // ofFolder() and ofDictionary()), once for the run; false when it does not read, said
    // through `output`: a dictionary as a file that fails (`emptyMessage` for a failure
    // without text of its own), a folder by its message, which names it.
    template <typename Textures>
    bool read(Textures& textures, CommandOutput& output, const char* emptyMessage) const;
};

template <typename Textures>
bool TextureSource::read(Textures& textures, CommandOutput& output,
                         const char* emptyMessage) const {
    try {
        if (!folder.empty()) {
            textures = Textures::ofFolder(folder);
        } else if (!dictionary.empty()) {
            textures = Textures::ofDictionary(dictionary);
        }
    } catch (...) {
        if (dictionary.empty()) {
            output.say(currentFailure(output.utf8(), ""));
        } else {
            output.failed(output.shownPath(dictionary), emptyMessage);
        }
        return false;
    }
    return true;
}

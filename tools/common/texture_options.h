// The options of the programs that write texture dictionaries (mdl2dff --textures, dff2txd),
// read alike by both:
//
//   --textures DIR             the folder of the textures' pictures
//   --txd-platform d3d8|d3d9   the platform of the dictionaries (default: the one of the
//                              RenderWare version the files are written for)
//   --texture-format dxt|8888  DXT1, or DXT5 for pictures with alpha (the default), or
//                              uncompressed 8888
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "tools/common/common_messages.h"
#include "tools/common/options.h"
#include "txd/dictionary_builder.h"

// Their ids among a program's own (which are 0 and up, far below these).
inline constexpr int kTexturesOption = 1000;
inline constexpr int kTxdPlatformOption = 1001;
inline constexpr int kTextureFormatOption = 1002;

// The three rows for a program's option table.
inline constexpr OptionRow kTexturesRow{kTexturesOption, 0, "textures",
                                        msg::common::kNeedsTextureFolder};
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

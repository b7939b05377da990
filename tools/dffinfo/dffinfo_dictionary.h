// The textures of a texture dictionary as dffinfo's reports show them: in the text report a
// line each, in the JSON report an object each, and in the lists of --textures a line or an
// object with the file that holds them.
#pragma once

#include <string>

#include "tools/dffinfo/dffinfo_json_stream.h"
#include "txd/texture_dictionary_section.h"

// "Direct3D 9", "PlayStation 2", or "platform 0x%X" for an id nobody uses.
std::string platformText(uint32_t platform);

// `"NAME": Direct3D 9, DXT1, 128 x 128, 8 levels, alpha, mask "MASK"`, as --textures
// lists the textures of a dictionary; the report adds the fields as stored.
std::string textureSummary(const RwTextureNativeSection& texture);
std::string textureDetails(const RwTextureNativeSection& texture);

// Every field as read, and the size of each level.
JsonStream::Json textureJson(const RwTextureNativeSection& texture);

// RwTextureDictionarySection: a texture dictionary, the .txd file beside a model that holds
// the textures its materials name (section id 0x16).
//
//   {0x16, 12 + 4 + textures + 12}
//     {1, 4}  Struct:
//               0  2  texture count
//               2  2  device id: 1 Direct3D 8, 2 Direct3D 9 (0 in older files: any)
//     {0x15, ...}  one texture native per texture (texture_native_section.h)
//     {3, 0}  extension: no plug-ins
//
// A file is exactly one dictionary section. Engines look a texture up by its name, so the
// order of the textures is only the writer's.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/rs_stream.h"
#include "rw/section_ids.h"
#include "rw/section_in_stream.h"
#include "txd/dictionary_version.h"
#include "txd/texture_native_section.h"

// The Struct, as stored.
struct TextureDictionaryRecord {
    uint16_t textureCount;
    uint16_t deviceId;
};
static_assert(sizeof(TextureDictionaryRecord) == 4);

// Something in a dictionary that could not be read, where reading went on past it: a texture
// native whose content does not read as its platform's, or a section that is no texture
// among them. Or where it stopped: a section whose size runs past the dictionary.
struct TextureDictionaryProblem {
    uint32_t offset = 0;  // of the section concerned
    // The texture native's place among the dictionary's sections that are texture
    // natives, or -1 for another section.
    int64_t texture = -1;
    uint32_t sectionId = 0;
    std::string message;
};

class RwTextureDictionarySection {
  public:
    static constexpr uint32_t kSectionId = kRwTextureDictionaryId;
    static constexpr uint32_t kStructSize = sizeof(TextureDictionaryRecord);
    // The Struct's count field holds no more.
    static constexpr size_t kMostTextures = UINT16_MAX;

    // The whole section's size, 64-bit.
    uint64_t totalSize() const;

    // Writes the dictionary for `version`, whose stamp every header carries, the count being
    // that of `textures`. More than kMostTextures textures, or a section past 2^31 - 1 bytes,
    // fail with the write message before anything is written.
    void write(RsOutStream& out, RwVersion version = RwVersion()) const;

    // Reads a dictionary at the stream's position, which stands at its header; a stream that
    // holds no dictionary there fails with the messages of section reading. Past its Struct
    // the read never fails: a texture native that does not read is a problem, and reading
    // goes on behind it; a section that would run past the dictionary's end is the last
    // problem, and reading stops there with the textures before it kept. With
    // `in.countsOnly`, levels are kept by their sizes alone.
    void read(RwSectionInStream& in);

    uint16_t deviceId = kTxdDeviceDirect3D9;
    std::vector<RwTextureNativeSection> textures;

    // As read: the stamp of the header, the Struct's content size and count, and what did
    // not read.
    uint32_t stamp = 0;
    uint32_t structSize = kStructSize;
    uint16_t storedCount = 0;
    std::vector<TextureDictionaryProblem> problems;
};

// Reads the dictionary that is the whole of `path` (its one top-level section), as read()
// does. Fails with the messages of file opening and section reading, section ids in hex as
// the programs show them.
void readTextureDictionaryFile(const char* path, RwTextureDictionarySection& dictionary,
                               bool countsOnly = false);

// RwTextureSection: the texture of a material (section id 6), and RwTexture, the material's
// optional holder of one.
//
//   {6, 56 + m}
//     {1, 4}  Struct:
//               0  uint8   filter mode (RenderWare filter mode number, 0 to 6)
//               1  uint8   addressing: U mode in the low four bits, V mode in the high four
//               2  uint16  mip levels: 1 when the texture uses mip levels, else 0
//     {2, m}  the name (string section, m = n + 1 rounded up to a multiple of 4)
//     {2, k}  the mask name (string section), empty (four zero bytes) unless read otherwise
//     {3, 0}  extension: textures carry no plug-ins
#pragma once

#include <cstdint>

#include "core/container.h"
#include "rw/optional_section.h"
#include "rw/section.h"
#include "rw/section_in_stream.h"
#include "rw/string_section.h"

class RwTextureSection final : public RwExtendableContainerSection<kRwTextureId> {
  public:
    // The Struct, as stored.
    struct StructRecord {
        uint8_t filterMode;
        uint8_t addressing;
        uint16_t mipLevels;
    };
    static_assert(sizeof(StructRecord) == 4);
    static constexpr int32_t kStructSize = sizeof(StructRecord);

    // A texture without a name, with the same modes as a named one.
    RwTextureSection() = default;
    // A null or empty name gives a name section of four zero bytes.
    explicit RwTextureSection(const char* text) : name(text) {}
    // The characters before the first zero among `length`.
    RwTextureSection(const char* characters, uint32_t length) : name(characters, length) {}

    int32_t getStructSize() override { return kStructSize; }
    void writeStruct(RsOutStream& out) override;
    PtrArray<RwContent> getChildren() override { return {&name, &maskName}; }
    PtrArray<RwContent> getExtensions() override { return {}; }

    uint8_t filterMode = 6;     // linear filtering between mip levels
    uint8_t addressing = 0x11;  // wrap in U and in V
    uint16_t mipLevels = 1;
    RwStringSection name;
    RwStringSection maskName;
};

// A material reads its texture itself, so the holder has no RwOptional part.
class RwTexture : public RwOptionalContent<RwTextureSection> {
  public:
    // Replaces the held texture by one read from the stream, which stands at a texture
    // section's header. Modes beyond what the writer knows are brought back into its range:
    // a filter mode above 6 becomes 6, mip levels above 1 become 1, and any addressing with
    // bit 0 set becomes wrap in U and V (0x11). The extension is skipped. A name whose size is
    // not a multiple of 4 fails with "%u is incorect size for RWString"; a mask name of such a
    // size, or a texture without one, leaves the mask name empty.
    void read(RwSectionInStream& in);
};

// RwVersion: the RenderWare library version that a section is written for, or was read with,
// as the stamp that every section header carries.
//
// RenderWare numbers its releases 0x3XYZZ (3.6.0.3 is 0x36003) and stamps headers with a
// "library id". Up to 3.1.0.0 that is the version shifted right by 8 (0x310); from 3.1.0.1
// on it packs the version with a build number:
//
//   bits 31..22  the version's bits 17..8 less 3.0: X and Y (0x3XY00 - 0x30000, shifted)
//   bits 21..16  the version's low six bits: Z, which is therefore at most 63
//   bits 15..0   the build; 0xFFFF for a stream that no particular build wrote
//
// so 3.3.0.2 is 0x0C02FFFF, 3.4.0.3 0x1003FFFF and 3.6.0.3 0x1803FFFF. A game's library
// refuses sections stamped newer than itself, and readers pick the layout of each
// version-dependent record by the stamp of the section that holds it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class RwVersion {
  public:
    // The build that streams not written by a particular RenderWare build carry.
    static constexpr uint32_t kAnyBuild = 0xFFFF;
    // The releases a stream can be written for: the packed stamps, up to the last release.
    static constexpr uint32_t kEarliestWritable = 0x31001;
    static constexpr uint32_t kLatestWritable = 0x37002;
    // What the window, and mdl2dff unless told otherwise, write.
    static constexpr uint32_t kDefault = 0x36003;

    // 3.6.0.3, build 0xFFFF.
    constexpr RwVersion() = default;

    // The version a header's stamp stands for, kept as it is.
    static constexpr RwVersion ofStamp(uint32_t stamp) { return RwVersion(stamp); }
    // The stamp RenderWare packs for release `library` (0x3XYZZ) and `build`.
    static constexpr RwVersion of(uint32_t library, uint32_t build = kAnyBuild) {
        if (library <= 0x31000) {
            return RwVersion(library >> 8);
        }
        return RwVersion(((library - 0x30000) & 0x3FF00) << 14 | (library & 0x3F) << 16 |
                         (build & 0xFFFF));
    }

    // A release as users write it, "3.X.Y.Z" in decimal, from 3.1.0.1 to 3.7.0.2; nothing for
    // any other text, or a release whose stamp cannot hold it (Z above 63).
    static std::optional<RwVersion> parse(std::string_view text);

    // The stamp as headers carry it.
    constexpr uint32_t stamp() const { return packed; }
    // The release as RenderWare numbers it, 0x3XYZZ.
    constexpr uint32_t library() const {
        if ((packed & 0xFFFF0000u) == 0) {
            return packed << 8;
        }
        return (((packed >> 14) & 0x3FF00) + 0x30000) | ((packed >> 16) & 0x3F);
    }
    // "3.6.0.3".
    std::string text() const;

    friend constexpr bool operator==(RwVersion a, RwVersion b) { return a.packed == b.packed; }
    friend constexpr bool operator!=(RwVersion a, RwVersion b) { return a.packed != b.packed; }

  private:
    explicit constexpr RwVersion(uint32_t stamp) : packed(stamp) {}

    uint32_t packed = 0x1803FFFF;
};

static_assert(RwVersion().stamp() == RwVersion::of(RwVersion::kDefault).stamp());
static_assert(RwVersion::of(0x33002).stamp() == 0x0C02FFFF);
static_assert(RwVersion::of(0x34003).stamp() == 0x1003FFFF);
static_assert(RwVersion::ofStamp(0x310).library() == 0x31000);

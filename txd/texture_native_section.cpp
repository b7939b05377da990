#include "txd/texture_native_section.h"

#include <algorithm>
#include <cstring>

#include "core/messages.h"
#include "txd/dictionary_version.h"

namespace {

// What remains of the section that ends at `end`.
uint32_t leftBefore(const RwSectionInStream& in, uint32_t end) {
    const uint32_t position = in.tell();
    return position < end ? end - position : 0;
}

// Fails as a read past the end would, when `count` bytes are not all before `end`: a count
// from the file is checked before anything is sized by it.
void requireBefore(const RwSectionInStream& in, uint32_t end, uint64_t count) {
    if (count > leftBefore(in, end)) {
        throwMessage(msg::kReadFailed,
                     static_cast<unsigned>(std::min<uint64_t>(count, UINT32_MAX)));
    }
}

}  // namespace

void RwTextureNativeSection::setName(char (&field)[32], const std::string& text) {
    std::memset(field, 0, sizeof field);
    std::memcpy(field, text.data(), std::min(text.size(), sizeof field));
}

std::string RwTextureNativeSection::nameOf(const char (&field)[32]) {
    const char* end = std::find(field, field + sizeof field, '\0');
    return std::string(field, end);
}

TexelFormat RwTextureNativeSection::texelFormat() const {
    if (record.platform == kTxdPlatformDirect3D8) {
        switch (record.compressionOrFlags) {
            case 0:
                break;
            case 1:
                return TexelFormat::kDxt1;
            case 2:
                return TexelFormat::kDxt2;
            case 3:
                return TexelFormat::kDxt3;
            case 4:
                return TexelFormat::kDxt4;
            case 5:
                return TexelFormat::kDxt5;
            default:
                return TexelFormat::kUnknown;
        }
    } else if (record.platform == kTxdPlatformDirect3D9) {
        switch (record.alphaOrFormat) {
            case d3dformat::kDxt1:
                return TexelFormat::kDxt1;
            case d3dformat::kDxt2:
                return TexelFormat::kDxt2;
            case d3dformat::kDxt3:
                return TexelFormat::kDxt3;
            case d3dformat::kDxt4:
                return TexelFormat::kDxt4;
            case d3dformat::kDxt5:
                return TexelFormat::kDxt5;
            default:
                break;
        }
        if ((record.compressionOrFlags & d3d9flag::kCompressed) != 0) {
            return TexelFormat::kUnknown;  // a compressed format of no FourCC we know
        }
    } else {
        return TexelFormat::kUnknown;
    }
    if ((record.rasterFormat & raster::kPal8) != 0) {
        return TexelFormat::kPal8;
    }
    if ((record.rasterFormat & raster::kPal4) != 0) {
        return TexelFormat::kPal4;
    }
    // Direct3D 9 makes the texture of its own format word; the raster format only names
    // what that word does not.
    if (record.platform == kTxdPlatformDirect3D9) {
        switch (record.alphaOrFormat) {
            case d3dformat::kA8R8G8B8:
                return TexelFormat::k8888;
            case d3dformat::kX8R8G8B8:
                return TexelFormat::k888;
            case d3dformat::kR5G6B5:
                return TexelFormat::k565;
            case d3dformat::kX1R5G5B5:
                return TexelFormat::k555;
            case d3dformat::kA1R5G5B5:
                return TexelFormat::k1555;
            case d3dformat::kA4R4G4B4:
                return TexelFormat::k4444;
            case d3dformat::kL8:
                return TexelFormat::kLum8;
            default:
                break;
        }
    }
    switch (record.rasterFormat & raster::kPixelMask) {
        case raster::k1555:
            return TexelFormat::k1555;
        case raster::k565:
            return TexelFormat::k565;
        case raster::k4444:
            return TexelFormat::k4444;
        case raster::kLum8:
            return TexelFormat::kLum8;
        case raster::k8888:
            return TexelFormat::k8888;
        case raster::k888:
            return TexelFormat::k888;
        case raster::k555:
            return TexelFormat::k555;
        default:
            return TexelFormat::kUnknown;
    }
}

bool RwTextureNativeSection::hasAlpha() const {
    if (record.platform == kTxdPlatformDirect3D9) {
        return (record.compressionOrFlags & d3d9flag::kAlpha) != 0;
    }
    return record.alphaOrFormat != 0;
}

bool RwTextureNativeSection::isCube() const {
    return record.platform == kTxdPlatformDirect3D9 &&
           (record.compressionOrFlags & d3d9flag::kCube) != 0;
}

uint64_t RwTextureNativeSection::structSize() const {
    uint64_t size = kRecordSize + palette.size();
    for (const TextureLevel& level : levels) {
        size += 4 + uint64_t{level.size};
    }
    return size;
}

uint64_t RwTextureNativeSection::totalSize() const {
    return uint64_t{kRwHeaderSize} * 3 + structSize();
}

void RwTextureNativeSection::write(RsOutStream& out, RwVersion version) const {
    const uint64_t content = structSize();
    writeTxdHeader(out, kSectionId, content + 2 * kRwHeaderSize, version);
    writeTxdHeader(out, kRwStructId, content, version);
    out.write(&record, sizeof record);
    out.writeIfAny(palette.data(), static_cast<uint32_t>(palette.size()));
    for (const TextureLevel& level : levels) {
        if (level.bytes.size() != level.size) {
            throwMessage(msg::kNullPointer);
        }
        out.writeUInt32(level.size);
        out.writeIfAny(level.bytes.data(), level.size);
    }
    writeTxdHeader(out, kRwExtensionId, 0, version);
}

// ---- Reading ------------------------------------------------------------------------------

void RwTextureNativeSection::read(RwSectionInStream& in) {
    in.beginSection(kSectionId);
    stamp = in.sectionHeader.version;
    in.beginSection(kRwStructId);
    storedStructSize = in.sectionHeader.size;
    const uint32_t structEnd = in.sectionEnd;
    requireBefore(in, structEnd, kRecordSize);
    in.read(&record, sizeof record);

    const TexelFormat format = texelFormat();
    palette.clear();
    const uint32_t paletteBytes = paletteEntries(format, record.depth) * 4;
    requireBefore(in, structEnd, paletteBytes);
    if (paletteBytes != 0) {
        palette.resize(paletteBytes);
        in.read(palette.data(), paletteBytes);
    }

    levels.clear();
    const uint32_t blocks = uint32_t{record.levelCount} * (isCube() ? 6 : 1);
    // Each level takes its size word at least: a count the Struct cannot hold sizes nothing.
    requireBefore(in, structEnd, uint64_t{blocks} * 4);
    levels.resize(blocks);
    for (TextureLevel& level : levels) {
        requireBefore(in, structEnd, 4);
        level.size = in.readUInt32();
        requireBefore(in, structEnd, level.size);
        if (in.countsOnly) {
            in.skipChecked(level.size);
        } else if (level.size != 0) {
            level.bytes.resize(level.size);
            in.read(level.bytes.data(), level.size);
        }
    }
    in.endSection();  // the Struct, with whatever it holds behind the levels
    in.endSection();  // the texture native, with its extension
}

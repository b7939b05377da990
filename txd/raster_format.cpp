#include "txd/raster_format.h"

#include <algorithm>

uint32_t platformId(TexturePlatform platform) {
    return platform == TexturePlatform::kDirect3D8 ? kTxdPlatformDirect3D8 : kTxdPlatformDirect3D9;
}

uint16_t deviceId(TexturePlatform platform) {
    return platform == TexturePlatform::kDirect3D8 ? kTxdDeviceDirect3D8 : kTxdDeviceDirect3D9;
}

const char* platformName(TexturePlatform platform) {
    return platform == TexturePlatform::kDirect3D8 ? "d3d8" : "d3d9";
}

const char* platformIdName(uint32_t id) {
    switch (id) {
        case 2:
            return "OpenGL";
        case 4:
            return "PlayStation 2";  // the old id; newer streams say "PS2\0"
        case 5:
            return "Xbox";
        case kTxdPlatformDirect3D8:
            return "Direct3D 8";
        case kTxdPlatformDirect3D9:
            return "Direct3D 9";
        case d3dformat::fourCC('P', 'S', '2', '\0'):
            return "PlayStation 2";
        default:
            return nullptr;
    }
}

const char* texelFormatName(TexelFormat format) {
    switch (format) {
        case TexelFormat::k8888:
            return "8888";
        case TexelFormat::k888:
            return "888";
        case TexelFormat::k565:
            return "565";
        case TexelFormat::k1555:
            return "1555";
        case TexelFormat::k555:
            return "555";
        case TexelFormat::k4444:
            return "4444";
        case TexelFormat::kLum8:
            return "LUM8";
        case TexelFormat::kDxt1:
            return "DXT1";
        case TexelFormat::kDxt2:
            return "DXT2";
        case TexelFormat::kDxt3:
            return "DXT3";
        case TexelFormat::kDxt4:
            return "DXT4";
        case TexelFormat::kDxt5:
            return "DXT5";
        case TexelFormat::kPal8:
            return "PAL8";
        case TexelFormat::kPal4:
            return "PAL4";
        case TexelFormat::kUnknown:
            break;
    }
    return "unknown";
}

bool isDxt(TexelFormat format) {
    return format == TexelFormat::kDxt1 || format == TexelFormat::kDxt2 ||
           format == TexelFormat::kDxt3 || format == TexelFormat::kDxt4 ||
           format == TexelFormat::kDxt5;
}

bool isPalettized(TexelFormat format) {
    return format == TexelFormat::kPal8 || format == TexelFormat::kPal4;
}

uint64_t levelSize(TexelFormat format, uint32_t width, uint32_t height, uint8_t depth) {
    const uint64_t pixels = uint64_t{width} * height;
    const uint64_t blocks =
        uint64_t{std::max(1u, (width + 3) / 4)} * std::max(1u, (height + 3) / 4);
    switch (format) {
        case TexelFormat::k8888:
            return pixels * 4;
        case TexelFormat::k888:
            return pixels * (depth == 24 ? 3 : 4);
        case TexelFormat::k565:
        case TexelFormat::k1555:
        case TexelFormat::k555:
        case TexelFormat::k4444:
            return pixels * 2;
        case TexelFormat::kLum8:
            return pixels;
        case TexelFormat::kDxt1:
            return blocks * 8;
        case TexelFormat::kDxt2:
        case TexelFormat::kDxt3:
        case TexelFormat::kDxt4:
        case TexelFormat::kDxt5:
            return blocks * 16;
        case TexelFormat::kPal8:
            return pixels;
        case TexelFormat::kPal4:
            return depth == 4 ? (pixels + 1) / 2 : pixels;
        case TexelFormat::kUnknown:
            break;
    }
    return 0;
}

uint32_t levelSide(uint32_t side, uint32_t level) {
    return level >= 32 ? 1 : std::max(1u, side >> level);
}

uint32_t fullLevelCount(uint32_t width, uint32_t height) {
    uint32_t levels = 1;
    for (uint32_t side = std::max(width, height); side > 1; side >>= 1) {
        ++levels;
    }
    return levels;
}

uint32_t paletteEntries(TexelFormat format, uint8_t depth) {
    if (format == TexelFormat::kPal8) {
        return 256;
    }
    if (format == TexelFormat::kPal4) {
        return depth == 4 ? 16 : 32;
    }
    return 0;
}

bool isPowerOfTwo(uint32_t value) {
    return value != 0 && (value & (value - 1)) == 0;
}

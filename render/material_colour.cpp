#include "render/material_colour.h"

#include <cmath>

#include "rw/material_section.h"

namespace {

// FNV-1a: short, well spread, and the same everywhere, so that a texture keeps its colour.
uint32_t nameHash(const DataContainer<char>& name) {
    uint32_t hash = 2166136261u;
    for (uint32_t i = 0; i < name.getCount(); ++i) {
        auto byte = static_cast<unsigned char>(name.getData()[i]);
        if (byte == 0) {
            break;
        }
        if (byte >= 'A' && byte <= 'Z') {
            byte = static_cast<unsigned char>(byte - 'A' + 'a');
        }
        hash = (hash ^ byte) * 16777619u;
    }
    return hash;
}

// Hue in degrees, saturation and value from 0 to 1.
RenderColour fromHsv(float hue, float saturation, float value) {
    const float chroma = value * saturation;
    const float sector = hue / 60.0f;
    const float second = chroma * (1.0f - std::fabs(std::fmod(sector, 2.0f) - 1.0f));
    const float base = value - chroma;
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    switch (static_cast<int>(sector) % 6) {
        case 0:
            r = chroma, g = second;
            break;
        case 1:
            r = second, g = chroma;
            break;
        case 2:
            g = chroma, b = second;
            break;
        case 3:
            g = second, b = chroma;
            break;
        case 4:
            r = second, b = chroma;
            break;
        default:
            r = chroma, b = second;
            break;
    }
    return {r + base, g + base, b + base};
}

}  // namespace

RenderColour textureColour(const DataContainer<char>& name) {
    // 24 hues 15 degrees apart, each in a lighter and a deeper shade: 48 colours, all soft
    // enough that the light still shows the shape, and far enough apart to tell parts apart.
    constexpr uint32_t kHues = 24;
    const uint32_t hash = nameHash(name);
    const float hue = static_cast<float>(hash % kHues) * (360.0f / kHues);
    const bool deeper = (hash / kHues) % 2 != 0;
    return deeper ? fromHsv(hue, 0.42f, 0.80f) : fromHsv(hue, 0.28f, 0.92f);
}

RenderColour materialColour(const RwMaterialSection* material) {
    if (material == nullptr) {
        return kNoMaterialColour;
    }
    RenderColour colour{material->colour.red / 255.0f, material->colour.green / 255.0f,
                        material->colour.blue / 255.0f};
    if (material->texture.isPresent()) {
        const RenderColour texture = textureColour(material->texture->name);
        colour = {colour.red * texture.red, colour.green * texture.green,
                  colour.blue * texture.blue};
    }
    return colour;
}
